// The keyboard focus: one window of the thread at a time.
#include "platform/user/window.h"

namespace {
HWND focusWindow = nullptr;
}

HWND SetFocus(HWND window) {
    HWND previous = IsWindow(focusWindow) ? focusWindow : nullptr;
    if (window != nullptr && !IsWindow(window)) return nullptr;
    if (previous == window) return previous;
    if (previous != nullptr) SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    focusWindow = window;
    if (window != nullptr) SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND GetFocus() { return IsWindow(focusWindow) ? focusWindow : nullptr; }
