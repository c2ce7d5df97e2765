// Finding the program's screens and reading their controls from another process.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// The visible top-level window of process processId that has a control controlId,
// or null.
HWND FindScreen(DWORD processId, int controlId);

// The same among the screens shown or not (one not shown yet, under another).
HWND FindAnyScreen(DWORD processId, int controlId);

// How many top-level windows of process processId have a control controlId.
int CountScreens(DWORD processId, int controlId);

// The text of window (WM_GETTEXT); empty when the window does not answer in time.
std::wstring Text(HWND window);

// The text of control id of dialog.
std::wstring ControlText(HWND dialog, int id);

// Sends message to window and waits for its answer (at most a few seconds); -1
// when it did not come.
LRESULT Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Entry row of list box listBox (LB_GETTEXT).
std::wstring RowText(HWND listBox, int row);

// Waits until condition holds, polling, for at most milliseconds; false when it never did.
bool WaitUntil(const std::function<bool()>& condition, DWORD milliseconds);

// One line per top-level window of process processId: handle, owner, class,
// caption, visible / enabled, and which of the screens' key controls it has.
std::string DescribeScreens(DWORD processId);
