// The list screen (dialog 101): one list page of the board, paging, the highlighted row.
#pragma once

#include <windows.h>

// The list screen's dialog procedure. Returns TRUE for WM_INITDIALOG, so the
// dialog manager focuses the list box, and FALSE for every other message.
INT_PTR CALLBACK ListDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// List box 1007's subclass procedure: Enter opens the highlighted post, and then
// every message, that key included, goes on to the list box's own procedure. Its
// answer to WM_GETDLGCODE also asks for Enter, so a dialog manager hands the key
// to the list box.
LRESULT CALLBACK ListBoxSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Sets selectedRow to list box 1007's selection and, when a row is highlighted,
// runs the post screen under owner until it closes.
void OpenSelectedPost(HWND owner);
