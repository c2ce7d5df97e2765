// The headless front end's dump: the top screen as one JSON line, its controls in
// template order.
#include "platform/front/headless/headless.h"

#include <string>

#include "platform/user/view.h"

namespace {

// These names are part of the printed format, so a script's expected output depends on them; a
// kind without a case prints as "other".
const char* KindName(WindowKind kind) {
    switch (kind) {
        case WindowKind::Static: return "static";
        case WindowKind::Button: return "button";
        case WindowKind::Edit: return "edit";
        case WindowKind::ListBox: return "listbox";
        default: return "other";
    }
}

// A visible button 1022 labelled go gives {"id":1022,"kind":"button","visible":true,"text":"go"};
// a list box has selection and items in place of text.
std::string Control(HWND control) {
    WindowKind kind = KindOfWindow(control);
    std::string out = "{\"id\":" + std::to_string(GetDlgCtrlID(control)) + ",\"kind\":\"" + KindName(kind) +
                      "\",\"visible\":" + ((StyleOfWindow(control) & WS_VISIBLE) != 0 ? "true" : "false");
    ListBoxView list;
    // A list box that gives no view falls through to the text form, so the object is complete
    // either way.
    if (kind == WindowKind::ListBox && ViewListBox(control, &list)) {
        out += ",\"selection\":" + std::to_string(list.selection) + ",\"items\":[";
        for (std::size_t i = 0; i < list.entries.size(); ++i) {
            if (i != 0) out += ',';
            out += JsonString(list.entries[i]);
        }
        out += "]";
    } else {
        out += ",\"text\":" + JsonString(TextOfWindow(control));
    }
    return out + "}";
}

}  // namespace

std::string HeadlessFrontEnd::DumpLine() {
    HWND top = TopScreen();
    // With no screen the line keeps the same five keys, so whoever parses it needs no special
    // case.
    if (top == nullptr) return "{\"screen\":null,\"caption\":\"\",\"focus\":null,\"controls\":[],\"softkeys\":[]}";
    std::string out = "{\"screen\":" + std::to_string(ScreenTemplateNumber(top)) +
                      ",\"caption\":" + JsonString(TextOfWindow(top)) + ",\"focus\":";
    HWND focus = FocusedControlOf(top);
    out += focus != nullptr ? std::to_string(GetDlgCtrlID(focus)) : "null";
    out += ",\"controls\":[";
    bool first = true;
    // Hidden controls are listed too, told apart by their visible field.
    for (HWND control : ControlsOf(top)) {
        if (!first) out += ',';
        first = false;
        out += Control(control);
    }
    out += "],\"softkeys\":[";
    SoftKeyBarView bar;
    HWND barWindow = SoftKeyBarOf(top);
    // The view is tested first, so the style is asked only of a bar that exists; a hidden or
    // absent bar leaves softkeys an empty array.
    if (ViewSoftKeyBar(barWindow, &bar) && (StyleOfWindow(barWindow) & WS_VISIBLE) != 0) {
        for (std::size_t i = 0; i < bar.keys.size(); ++i) {
            if (i != 0) out += ',';
            out += JsonString(bar.keys[i]);
        }
    }
    return out + "]}";
}
