// The post screen (dialog 130): one post as plain text.
#pragma once

#include <windows.h>

// The post screen's dialog procedure. Returns FALSE for every message.
INT_PTR CALLBACK PostDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
