// The handheld shell's two calls on the desktop, which has no soft-key bar: the
// bar's menu becomes the screen's own menu bar, so a popup key opens its menu and
// every item sends its WM_COMMAND to the screen, as the soft keys do.
#include <aygshell.h>

namespace {

// The height of window's client area.
LONG ClientHeight(HWND window) {
    RECT client = {};
    GetClientRect(window, &client);
    return client.bottom - client.top;
}

}  // namespace

// The desktop's standard controls are all the program uses; nothing to prepare.
BOOL SHInitExtraControls() { return TRUE; }

// Loads menu nToolBarId from hInstRes and sets it as hwndParent's menu bar, the
// window taller by the bar so the screen's controls keep their room. The bar is
// part of the window and goes with it, so hwndMB is null: there is no bar window
// to destroy. FALSE when the menu cannot be loaded or set.
BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
    if (info == nullptr || info->hwndParent == nullptr || (info->dwFlags & SHCMBF_HMENU) == 0) return FALSE;
    info->hwndMB = nullptr;
    HMENU menu = LoadMenuW(info->hInstRes, MAKEINTRESOURCEW(info->nToolBarId));
    if (menu == nullptr) return FALSE;
    const LONG before = ClientHeight(info->hwndParent);
    if (!SetMenu(info->hwndParent, menu)) {
        DestroyMenu(menu);
        return FALSE;
    }
    const LONG taken = before - ClientHeight(info->hwndParent);
    RECT frame = {};
    if (taken > 0 && GetWindowRect(info->hwndParent, &frame)) {
        SetWindowPos(info->hwndParent, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top + taken,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}
