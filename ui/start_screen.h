// The start screen (dialog 131): the board ID box and the way into a board.
#pragma once

#include <windows.h>

// The start screen's dialog procedure. Returns FALSE for every message.
INT_PTR CALLBACK StartDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Board ID box IDC_BOARD_ID's subclass procedure: Enter opens the board, and then every
// message, that key included, goes on to the box's own procedure (on the desktop,
// every message but that key: see kBoardIdBoxTakesEnter). Its answer to
// WM_GETDLGCODE also asks for Enter, so a dialog manager hands the key to the box.
LRESULT CALLBACK StartEditSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Reads box IDC_BOARD_ID of the start screen (at most 99 characters) into boardId and
// runs the list screen under owner until it closes.
void OpenBoard(HWND owner);

// Keeps boardId, the board ID the command line gives, for the start screen to
// open as soon as it runs: as far as box IDC_BOARD_ID is read. Null or empty: none.
void TakeOpeningBoard(const WCHAR* boardId);

// Copies narrow (code page 949 text) into boardId, cut at a character boundary
// to the 51 bytes the field holds: a two-byte character that would straddle the
// limit is left out with everything after it. Never writes past the field.
void StoreBoardId(const char* narrow);

// Stores typed (wide text, as a user typed it) as the board ID the way the start
// screen takes its box: the first 99 units, as box IDC_BOARD_ID is read, made narrow and
// stored by StoreBoardId. The start screen and --dump both store through it.
void StoreTypedBoardId(const WCHAR* typed);
