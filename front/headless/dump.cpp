// The headless front end's dump: the top screen as one JSON line, its controls in
// template order.
#include "front/headless/headless.h"

#include <string>

#include "front/headless/dump_json.h"
#include "platform/user/view.h"

namespace {

// Kinds without a case of their own, dialogs among them, all come out as "other".
const char* KindName(WindowKind kind) {
    switch (kind) {
        case WindowKind::Static: return "static";
        case WindowKind::Button: return "button";
        case WindowKind::Edit: return "edit";
        case WindowKind::ListBox: return "listbox";
        default: return "other";
    }
}

void DumpControl(DumpWriter* dump, HWND control) {
    WindowKind kind = KindOfWindow(control);
    int id = GetDlgCtrlID(control);
    bool visible = (StyleOfWindow(control) & WS_VISIBLE) != 0;
    ListBoxView list;
    // If the list box cannot be viewed, it falls through and is written as a plain control, with
    // kind "listbox" and its window text.
    if (kind == WindowKind::ListBox && ViewListBox(control, &list)) {
        dump->ListBox(id, visible, list.selection, list.entries);
        return;
    }
    dump->Control(id, KindName(kind), visible, TextOfWindow(control));
}

}  // namespace

std::string HeadlessFrontEnd::DumpLine() {
    HWND top = TopScreen();
    if (top == nullptr) return DumpOfNoScreen();
    HWND focus = FocusedControlOf(top);
    // The 0 passed when nothing has the focus is never written: the writer puts null there because
    // hasFocus is false.
    DumpWriter dump(ScreenTemplateNumber(top), TextOfWindow(top), focus != nullptr,
                    focus != nullptr ? GetDlgCtrlID(focus) : 0);
    for (HWND control : ControlsOf(top)) DumpControl(&dump, control);
    SoftKeyBarView bar;
    HWND barWindow = SoftKeyBarOf(top);
    // The bar's style is asked for only after the view succeeded. A hidden bar gives an empty
    // list, so the line has its softkeys field either way.
    if (ViewSoftKeyBar(barWindow, &bar) && (StyleOfWindow(barWindow) & WS_VISIBLE) != 0) return dump.Finish(bar.keys);
    return dump.Finish({});
}
