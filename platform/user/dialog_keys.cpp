// The dialog manager's keys. Tab and Shift+Tab move the focus between the visible,
// enabled WS_TABSTOP controls; Escape is WM_COMMAND IDCANCEL; Enter on a focused
// push button clicks it. Every other key, and every character, goes to the focused
// control's window procedure (a subclass procedure included), once. Before that,
// when nothing in the dialog has the focus, the first tab stop gets it, as the
// dialog's activation would give it, and the key is handled there.
#include "platform/user/dialog.h"

namespace {

// What the control asks for of the dialog manager's keys (WM_GETDLGCODE).
LRESULT DialogCode(HWND control, const MSG& message) {
    return SendMessageW(control, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&message));
}

void ToControl(HWND control, const MSG& message) {
    MSG forwarded = message;
    forwarded.hwnd = control;
    DispatchMessageW(&forwarded);
}

}  // namespace

BOOL IsDialogMessageW(HWND dialog, LPMSG message) {
    if (message == nullptr || !IsWindow(dialog)) return FALSE;
    if (message->hwnd != dialog && !IsChild(dialog, message->hwnd)) return FALSE;
    if (message->message != WM_KEYDOWN && message->message != WM_CHAR) return FALSE;

    HWND focus = GetFocus();
    if (focus == nullptr || !IsChild(dialog, focus)) {
        focus = FirstTabStop(dialog);
        if (focus != nullptr) SetFocus(focus);
        if (!IsWindow(focus) || GetFocus() != focus) focus = nullptr;
    }
    if (message->message == WM_KEYDOWN) {
        LRESULT code = focus != nullptr ? DialogCode(focus, *message) : 0;
        bool wantsAll = (code & DLGC_WANTALLKEYS) != 0;
        switch (message->wParam) {
            case VK_TAB:
                if (wantsAll || (code & DLGC_WANTTAB) != 0) break;
                if (HWND next = GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0))
                    SetFocus(next);
                return TRUE;
            case VK_ESCAPE:
                if (wantsAll) break;
                SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
                return TRUE;
            case VK_RETURN:
                if (wantsAll || !IsPushButton(focus)) break;
                SendMessageW(focus, BM_CLICK, 0, 0);
                return TRUE;
            default:
                break;
        }
    }
    if (focus != nullptr) ToControl(focus, *message);
    return TRUE;
}
