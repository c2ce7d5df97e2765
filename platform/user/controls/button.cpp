// The push button, plain or default by style (BS_PUSHBUTTON, BS_DEFPUSHBUTTON).
// A click (BM_CLICK, a tap released on it, Space) sends WM_COMMAND BN_CLICKED to
// its parent; a disabled button does not click.
#include "platform/user/front_end.h"
#include "platform/user/window.h"

namespace {

struct ButtonState {
    bool pushed = false;  // held down by a tap not yet released
};

// Makes the state at first use; the window owns it until WM_NCDESTROY deletes it.
ButtonState& StateOf(HWND window) {
    if (window->controlState == nullptr) window->controlState = new ButtonState();
    return *static_cast<ButtonState*>(window->controlState);
}

void Click(HWND window) {
    if (!IsWindowEnabled(window)) return;
    NotifyParent(window, BN_CLICKED);
}

void SetPushed(HWND window, bool pushed) {
    ButtonState& state = StateOf(window);
    // A repeated state reports no change, which spares a needless redraw.
    if (state.pushed == pushed) return;
    state.pushed = pushed;
    NotifyWindowChanged(window, WindowChange::Content);
}

}  // namespace

// Only looks: a button without state yet counts as not pushed, and none is made for it.
bool ButtonIsPushed(HWND window) {
    return IsWindow(window) && window->controlState != nullptr &&
           static_cast<ButtonState*>(window->controlState)->pushed;
}

LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCDESTROY:
            delete static_cast<ButtonState*>(window->controlState);
            window->controlState = nullptr;
            return 0;
        case WM_GETDLGCODE:
            return DLGC_BUTTON | ((window->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON
                                                                                    : DLGC_UNDEFPUSHBUTTON);
        case BM_CLICK:
            Click(window);
            return 0;
        case WM_KEYDOWN:
            // Space clicks at once on the key's press, without passing through the pushed state.
            if (wParam == VK_SPACE) Click(window);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            SetFocus(window);
            SetPushed(window, true);
            return 0;
        case WM_LBUTTONUP: {
            // Read before SetPushed clears it. A release whose press began elsewhere, or was
            // dropped by a loss of focus, therefore does not click.
            bool wasPushed = StateOf(window).pushed;
            SetPushed(window, false);
            // The coordinates are signed 16-bit halves: 0xFFFB is -5, a release left of the
            // button, and would read as 65531 without the cast.
            int x = static_cast<short>(LOWORD(lParam));
            int y = static_cast<short>(HIWORD(lParam));
            bool inside = x >= 0 && y >= 0 && x < window->width && y < window->height;
            // The click comes last, with the button already shown released, because the parent's
            // handler runs within it; window is not used afterwards.
            if (wasPushed && inside) Click(window);
            return 0;
        }
        case WM_KILLFOCUS:
            // Losing the focus drops a press under way, so the later release finds nothing to
            // click.
            SetPushed(window, false);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}
