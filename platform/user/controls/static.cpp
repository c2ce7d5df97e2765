// The static control: a text, left-aligned, centred or right-aligned by style.
#include "platform/user/window.h"

LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}
