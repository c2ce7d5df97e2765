// The one way the program's narrow text (code page 949) reaches a control.
#pragma once

#include <windows.h>

// Makes text (narrow) the whole text of window, through wide (room for
// strlen(text) + 1 units, as WidenText).
void SetNarrowText(HWND window, const char* text, WCHAR* wide);
