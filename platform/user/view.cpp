// What a front end reads to draw the screens.
#include "platform/user/view.h"

#include "platform/user/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/controls/soft_key_bar.h"

// The list is a copy, so a caller may open or close dialogs while it walks the result.
std::vector<HWND> Screens() { return ModalScreens(); }

HWND TopScreen() {
    std::vector<HWND> screens = ModalScreens();
    return screens.empty() ? nullptr : screens.back();
}

int ScreenTemplateNumber(HWND dialog) {
    // DialogOf may give null, and the answer is then 0, the same number as for an unknown
    // template.
    DialogState* state = DialogOf(dialog);
    return state != nullptr ? state->templateNumber : 0;
}

WindowRect RectOfWindow(HWND window) {
    if (!IsWindow(window)) return WindowRect{0, 0, 0, 0};
    return WindowRect{window->x, window->y, window->width, window->height};
}

std::u16string TextOfWindow(HWND window) { return IsWindow(window) ? window->text : std::u16string(); }

DWORD StyleOfWindow(HWND window) { return IsWindow(window) ? window->style : 0; }

DWORD ExStyleOfWindow(HWND window) { return IsWindow(window) ? window->exStyle : 0; }

std::vector<HWND> ControlsOf(HWND dialog) {
    // The child list is returned by value, so destroying a control during a caller's loop does not
    // disturb that loop.
    return IsWindow(dialog) ? dialog->children : std::vector<HWND>();
}

int DialogFontPointSize(HWND dialog) {
    DialogState* state = DialogOf(dialog);
    return state != nullptr ? state->fontPointSize : 0;
}

bool ViewListBox(HWND window, ListBoxView* view) { return DescribeListBox(window, view); }

bool ViewEdit(HWND window, EditView* view) { return DescribeEdit(window, view); }

bool ViewButton(HWND window, ButtonView* view) {
    // A stale handle has the kind Other, so this test also covers it. On false, view is left
    // untouched.
    if (KindOfWindow(window) != WindowKind::Button || view == nullptr) return false;
    // The button type is a number in the low style bits, not a flag, so it is masked and compared
    // whole. BS_AUTOCHECKBOX (3) shares a bit with BS_DEFPUSHBUTTON (1) and must not count as
    // default.
    view->isDefault = (window->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    view->pushed = ButtonIsPushed(window);
    return true;
}

HWND SoftKeyBarOf(HWND dialog) {
    if (!IsWindow(dialog)) return nullptr;
    HWND found = nullptr;
    // A bar is a top-level window tied to its dialog by owner, so it is not among the dialog's
    // children. The walk runs in creation order without stopping, so the newest bar wins if there
    // are several.
    for (HWND window : LiveWindowList())
        if (IsWindow(window) && window->owner == dialog && KindOfWindow(window) == WindowKind::SoftKeyBar)
            found = window;
    return found;
}

bool ViewSoftKeyBar(HWND bar, SoftKeyBarView* view) { return DescribeSoftKeyBar(bar, view); }

HWND FocusedControlOf(HWND dialog) {
    HWND focus = GetFocus();
    // IsChild is false for the dialog itself, so focus on the dialog and not on a control gives
    // null.
    return focus != nullptr && IsChild(dialog, focus) ? focus : nullptr;
}

HWND KeyTargetOf(HWND dialog) {
    if (!IsWindow(dialog)) return nullptr;
    HWND focus = FocusedControlOf(dialog);
    return focus != nullptr ? focus : FirstTabStop(dialog);
}
