// The headless front end's screen line (the script's "dump"): the top screen,
// read from the window core, as one JSON line, its controls in template order.
#include "front/headless/headless.h"

#include <string>

#include "common/screen_line.h"
#include "platform/user/view.h"

namespace {

// Window kinds without a case here, such as a dialog, come out as "other", so the line stays
// printable when a screen holds them.
const char* KindName(WindowKind kind) {
    switch (kind) {
        case WindowKind::Static: return "static";
        case WindowKind::Button: return "button";
        case WindowKind::Edit: return "edit";
        case WindowKind::ListBox: return "listbox";
        default: return "other";
    }
}

void WriteControl(ScreenLineWriter* line, HWND control) {
    WindowKind kind = KindOfWindow(control);
    int id = GetDlgCtrlID(control);
    bool visible = (StyleOfWindow(control) & WS_VISIBLE) != 0;
    ListBoxView list;
    // A list box is written with its selection and entries. If its view cannot be had, it falls
    // through and is written like other controls, with its window text.
    if (kind == WindowKind::ListBox && ViewListBox(control, &list)) {
        line->ListBox(id, visible, list.selection, list.entries);
        return;
    }
    line->Control(id, KindName(kind), visible, TextOfWindow(control));
}

}  // namespace

std::string HeadlessFrontEnd::ScreenLine() {
    HWND top = TopScreen();
    if (top == nullptr) return LineOfNoScreen();
    HWND focus = FocusedControlOf(top);
    // Whether a control has the focus is passed apart from its ID, so the 0 given without focus
    // need not be told from a real ID of 0.
    ScreenLineWriter line(ScreenTemplateNumber(top), TextOfWindow(top), focus != nullptr,
                    focus != nullptr ? GetDlgCtrlID(focus) : 0);
    for (HWND control : ControlsOf(top)) WriteControl(&line, control);
    SoftKeyBarView bar;
    HWND barWindow = SoftKeyBarOf(top);
    // The style is read only once the view has succeeded. A hidden bar gives an empty key list, as
    // a screen without one does.
    if (ViewSoftKeyBar(barWindow, &bar) && (StyleOfWindow(barWindow) & WS_VISIBLE) != 0) return line.Finish(bar.keys);
    return line.Finish({});
}
