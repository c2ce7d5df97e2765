/*
 * ORs one flag into the control's answer for Enter, so its other bits survive.
 */
#include "ui/enter_key.h"

LRESULT WantEnterKey(LRESULT code, LPARAM lParam) {
    const MSG* asked = reinterpret_cast<const MSG*>(lParam);
    if (asked != nullptr && asked->message == WM_KEYDOWN && asked->wParam == VK_RETURN) return code | DLGC_WANTALLKEYS;
    return code;
}
