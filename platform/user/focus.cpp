// The keyboard focus: one window of the thread at a time.
#include "platform/user/front_end.h"
#include "platform/user/internal.h"

namespace {
// May still name a window that is gone, so readers test it with IsWindow first.
HWND focusWindow = nullptr;
}

HWND SetFocus(HWND window) {
    HWND previous = IsWindow(focusWindow) ? focusWindow : nullptr;
    if (window != nullptr && !IsWindow(window)) return nullptr;
    if (previous == window) return previous;
    // Changed before WM_KILLFOCUS is sent, so a handler that calls GetFocus sees the new window,
    // and one that calls SetFocus starts from it.
    focusWindow = window;
    if (previous != nullptr) {
        SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
        NotifyWindowChanged(previous, WindowChange::Focus);
    }
    // The window losing the focus may have moved it on; that move stands.
    if (focusWindow != window) return previous;
    if (window != nullptr) {
        SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
        NotifyWindowChanged(window, WindowChange::Focus);
    }
    return previous;
}

HWND GetFocus() { return IsWindow(focusWindow) ? focusWindow : nullptr; }

// Clears the focus when it is on window or a descendant, telling the front end but sending no
// WM_KILLFOCUS. LoseFocusWithin makes the same walk but goes through SetFocus, so there the
// control does get the message.
void DropFocusWithin(HWND window) {
    if (!IsWindow(focusWindow)) return;
    for (HWND w = focusWindow; w != nullptr; w = w->parent) {
        if (w == window) {
            HWND lost = focusWindow;
            focusWindow = nullptr;
            NotifyWindowChanged(lost, WindowChange::Focus);
            return;
        }
    }
}

// Neither the window nor the front end is told.
void ForgetFocus() { focusWindow = nullptr; }

void LoseFocusWithin(HWND window) {
    for (HWND w = GetFocus(); w != nullptr; w = w->parent) {
        if (w == window) {
            SetFocus(nullptr);
            return;
        }
    }
}
