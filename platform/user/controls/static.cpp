// The static control: a text, left-aligned, centred or right-aligned by style
// (SS_LEFT, SS_CENTER, SS_RIGHT); the alignment is the drawer's to apply. It never
// takes the focus by Tab and asks nothing of the dialog manager's keys.
#include "platform/user/window.h"

LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}
