// Numbers of the program's resources, controls and commands.
#pragma once

// Dialog templates.
#define IDD_START 131
#define IDD_LIST 101
#define IDD_POST 130

// Soft-key menus.
#define IDM_START 132
#define IDM_LIST 102
#define IDM_POST 133

// Icon group.
#define IDI_APPLICATION_ICON 101

// Start screen controls.
#define IDC_BOARD_ID 1025
#define IDC_START_BUTTON 1022

// List screen controls.
#define IDC_LIST_TITLE 1028
#define IDC_LIST_ROWS 1007
#define IDC_ROW_NUMBER 1008
#define IDC_ROW_AUTHOR 1009
#define IDC_PREVIOUS_PAGE 1015
#define IDC_PAGE_NUMBER 1014
#define IDC_NEXT_PAGE 1016
#define IDC_LIST_STATUS 1027
#define IDC_FIRST_PAGE_BUTTON 1020
#define IDC_REFRESH_BUTTON 1021

// Post screen controls.
#define IDC_POST_TEXT 1011
#define IDC_BACK_BUTTON 1018

// Soft-key and menu commands.
#define IDM_LEAVE 32775
#define IDM_OPEN_BOARD 32776
#define IDM_FIRST_PAGE 32777
#define IDM_REFRESH 32778
#define IDM_NEXT_PAGE 32785

// Timers.
#define IDT_POST_LOAD 1
#define IDT_LIST_LOAD 2
