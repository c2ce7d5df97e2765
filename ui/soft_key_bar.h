// The soft-key menu bar each screen builds when it opens and destroys when it closes.
#pragma once

#include <windows.h>

// Builds the soft-key bar of dialog from menu resource menuId. Returns the bar's
// window, or null when the shell could not make it (the screen then has no soft keys).
HWND CreateSoftKeyBar(HWND dialog, UINT menuId);

// Destroys a bar made by CreateSoftKeyBar; a null bar is left alone.
void DestroySoftKeyBar(HWND bar);
