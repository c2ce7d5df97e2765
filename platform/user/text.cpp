// Window texts and the dialog item helpers built on them.
#include "platform/user/window.h"

namespace {

// Writes value in decimal, unsigned or signed, into text; returns text.
WCHAR* FormatNumber(WCHAR* text, UINT value, BOOL isSigned) {
    // Holds digits only, at most ten for a 32-bit value (4294967295); the sign goes straight into
    // text.
    char16_t digits[12];
    int count = 0;
    bool negative = isSigned && static_cast<int>(value) < 0;
    // Widened before negating, since -2147483648 has no positive counterpart in int.
    unsigned long long magnitude =
        negative ? static_cast<unsigned long long>(-static_cast<long long>(static_cast<int>(value)))
                 : value;
    // Runs at least once so that 0 gives "0". Digits come out lowest first, 120 as 0, 2, 1, and
    // are copied back in reverse.
    do {
        digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    int at = 0;
    if (negative) text[at++] = u'-';
    while (count > 0) text[at++] = digits[--count];
    text[at] = 0;
    return text;
}

}  // namespace

// Success is whatever the window's WM_SETTEXT handler returns.
BOOL SetWindowTextW(HWND window, LPCWSTR text) {
    if (!IsWindow(window)) return FALSE;
    return static_cast<BOOL>(SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextW(HWND window, LPWSTR text, int count) {
    // Terminated before the window is checked, so the caller has an empty string even when the
    // call fails.
    if (text != nullptr && count > 0) text[0] = 0;
    if (!IsWindow(window) || text == nullptr || count <= 0) return 0;
    return static_cast<int>(SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(count),
                                         reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthW(HWND window) {
    return IsWindow(window) ? static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

HWND GetDlgItem(HWND dialog, int id) {
    if (!IsWindow(dialog)) return nullptr;
    // Looks at direct children only; if two share an id, the first in child order wins.
    for (HWND child : dialog->children)
        if (child->id == id) return child;
    return nullptr;
}

// A result of 0 can mean either an invalid window or one whose id is 0.
int GetDlgCtrlID(HWND window) { return IsWindow(window) ? window->id : 0; }

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    // An id without a control gives a null handle, which SetWindowTextW turns into FALSE.
    return SetWindowTextW(GetDlgItem(dialog, id), text);
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int count) {
    return static_cast<UINT>(GetWindowTextW(GetDlgItem(dialog, id), text, count));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The longest result, "-2147483648", takes 12 units with its terminator. The buffer lasts only
    // for this call, so a WM_SETTEXT handler cannot keep the pointer.
    WCHAR text[16];
    return SetDlgItemTextW(dialog, id, FormatNumber(text, value, isSigned));
}
