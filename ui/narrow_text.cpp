// Narrow text into a control (narrow_text.h).
#include "ui/narrow_text.h"

#include "board/convert.h"

void SetNarrowText(HWND window, const char* text, WCHAR* wide) {
    SetWindowTextW(window, WidenText(text, wide));
}
