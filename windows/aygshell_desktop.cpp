// The handheld shell's two calls on the desktop, which has no soft-key bar: the
// bar's menu becomes the screen's own menu bar, so a popup key opens its menu and
// every item sends its WM_COMMAND to the screen, as the soft keys do. The
// handheld's soft keys are F1 and F2 (VK_TSOFT1, VK_TSOFT2): on the desktop they
// press the bar's first and second item, wherever the screen's focus is.
#include <aygshell.h>

namespace {

// The height of window's client area.
LONG ClientHeight(HWND window) {
    RECT client = {};
    GetClientRect(window, &client);
    return client.bottom - client.top;
}

// Presses item index of screen's menu bar, as a soft key: a popup opens under
// its item, a plain item sends its command. False when the bar has no such item.
bool PressSoftKey(HWND screen, int index) {
    HMENU bar = GetMenu(screen);
    if (bar == nullptr || index >= GetMenuItemCount(bar)) return false;
    if (HMENU popup = GetSubMenu(bar, index)) {
        RECT item = {};
        if (!GetMenuItemRect(screen, bar, static_cast<UINT>(index), &item)) return false;
        TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, item.left, item.bottom, 0, screen, nullptr);
        return true;
    }
    const UINT command = GetMenuItemID(bar, index);
    if (command == static_cast<UINT>(-1)) return false;
    PostMessageW(screen, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    return true;
}

// The screens' modal loops' filter: F1 and F2 going down press the soft keys.
LRESULT CALLBACK SoftKeyFilter(int code, WPARAM wParam, LPARAM lParam) {
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    if (code == MSGF_DIALOGBOX && message != nullptr && message->message == WM_KEYDOWN &&
        (message->wParam == VK_F1 || message->wParam == VK_F2) &&
        PressSoftKey(GetAncestor(message->hwnd, GA_ROOT), message->wParam == VK_F1 ? 0 : 1))
        return 1;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The filter, installed once for the program's one thread.
void FilterSoftKeys() {
    static HHOOK filter = nullptr;
    if (filter == nullptr) filter = SetWindowsHookExW(WH_MSGFILTER, SoftKeyFilter, nullptr, GetCurrentThreadId());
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
    FilterSoftKeys();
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
