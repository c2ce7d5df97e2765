// The edit control: single-line or multi-line, by style.
#include "platform/user/window.h"

LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}
