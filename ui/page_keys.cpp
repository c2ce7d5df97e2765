// The list's page keys as clicks of the screen's page buttons.
#include "ui/page_keys.h"

#include "ui/resources/resource.h"

namespace {

struct PageKey {
    WCHAR character;
    int button;
};

constexpr PageKey kPageKeys[] = {
    {L'[', IDC_PREVIOUS_PAGE},
    {L'<', IDC_PREVIOUS_PAGE},
    {L']', IDC_NEXT_PAGE},
    {L'>', IDC_NEXT_PAGE},
};

// The button character presses, or 0 when it is no page key.
int ButtonOfCharacter(WPARAM character) {
    for (const PageKey& key : kPageKeys)
        if (key.character == character) return key.button;
    return 0;
}

}  // namespace

bool TakePageKey(HWND owner, UINT message, WPARAM wParam) {
    if (message != WM_CHAR) return false;
    const int id = ButtonOfCharacter(wParam);
    if (id == 0) return false;
    // The click as the button itself tells it, without taking the focus from
    // the list (a BM_CLICK would give the button the focus on the desktop).
    HWND button = GetDlgItem(owner, id);
    if (button != nullptr && IsWindowEnabled(button) && IsWindowVisible(button))
        SendMessageW(owner, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    return true;
}
