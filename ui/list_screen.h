// The list screen (dialog 101): one list page of the board, paging, the highlighted row.
#pragma once

#include <windows.h>

#include "board/fetch.h"

struct ListPage;

// The list request: agent "HTTPTEST", progress in status line IDC_LIST_STATUS (the opening
// text, the start of the download before sending, "완료" at the end, or "다운로드
// 실패" when the transfer failed), the screen cleared once connected.
extern const FetchProfile ListFetchProfile;

// Loads page pageNumber of board boardId onto the list screen: builds its path,
// fetches it (the rows start over and the list empties once connected), reads it
// and shows it. When the fetch could not connect, returns at once, leaving the
// previous list as it was.
void LoadListPage();

// Shows a list page read: its title as the caption and in static IDC_LIST_TITLE (or, with
// no title, the failure message in IDC_LIST_TITLE alone), then each row stored in the row
// tables from index rowCount and its title added to list box IDC_LIST_ROWS, the count
// growing once both are written.
void ShowListPage(const ListPage& list);

// The list screen's dialog procedure. Returns TRUE for WM_INITDIALOG, so the
// dialog manager focuses the list box, and FALSE for every other message.
INT_PTR CALLBACK ListDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// List box IDC_LIST_ROWS's subclass procedure: Enter opens the highlighted post, and then
// every message, that key included, goes on to the list box's own procedure. Its
// answer to WM_GETDLGCODE also asks for Enter, so a dialog manager hands the key
// to the list box.
LRESULT CALLBACK ListBoxSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Sets selectedRow to list box IDC_LIST_ROWS's selection and, when a row is highlighted,
// runs the post screen under owner until it closes.
void OpenSelectedPost(HWND owner);
