/*
 * Turns the running program's top window into the JSON line that the script's dump prints.
 * ScreenLine finds the template number and the focused control, then walks the window's direct
 * children in sibling order and hands them to one ScreenLineWriter, which Finish closes with the
 * soft-key labels. The values are read live by separate messages to another process, so the line
 * is a series of looks, not one frozen picture.
 */
#include "windows/driver/screen_line.h"

#include "common/screen_line.h"
#include "windows/driver/screens.h"

namespace {

std::u16string Utf16(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

// The screen line's kind of a control, from its window class.
const char* KindOfControl(HWND control) {
    // A class name longer than the buffer is cut to 31 characters and ends up as "other". Window
    // class names ignore case, hence lstrcmpiW.
    wchar_t name[32] = {};
    GetClassNameW(control, name, 32);
    if (lstrcmpiW(name, L"Static") == 0) return "static";
    if (lstrcmpiW(name, L"Button") == 0) return "button";
    if (lstrcmpiW(name, L"Edit") == 0) return "edit";
    if (lstrcmpiW(name, L"ListBox") == 0) return "listbox";
    return "other";
}

// A control's number as the headless screen line prints it: a template's 0xFFFF is -1.
int ControlNumber(HWND control) {
    int id = GetDlgCtrlID(control);
    return id == 0xFFFF ? -1 : id;
}

void WriteControl(ScreenLineWriter* line, HWND control) {
    const char* kind = KindOfControl(control);
    bool visible = (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
    if (std::string(kind) != "listbox") {
        line->Control(ControlNumber(control), kind, visible, Utf16(Text(control)));
        return;
    }
    std::vector<std::u16string> entries;
    // Ask gives -1 when no answer comes, which skips the loop and leaves the entries empty.
    LRESULT count = Ask(control, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) entries.push_back(Utf16(RowText(control, static_cast<int>(i))));
    line->ListBox(ControlNumber(control), visible, static_cast<int>(Ask(control, LB_GETCURSEL, 0, 0)), entries);
}

}  // namespace

std::string ScreenLine(const ProgramUnderTest& program, const std::vector<DialogTemplateInfo>& templates) {
    HWND top = program.TopScreen();
    if (top == nullptr) return LineOfNoScreen();
    const int screen = TemplateOfScreen(templates, top);
    // The focus can sit deeper than the screen's own controls, as in the edit field inside a combo
    // box, so it climbs to the direct child of top. A focus outside top stops the climb at once
    // and is reported as no focus, with number 0.
    HWND focus = program.Focus();
    while (focus != nullptr && GetParent(focus) != top && IsChild(top, focus)) focus = GetParent(focus);
    const bool focused = focus != nullptr && GetParent(focus) == top;
    ScreenLineWriter line(screen, Utf16(Text(top)), focused, focused ? ControlNumber(focus) : 0);
    for (HWND child = GetWindow(top, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        WriteControl(&line, child);
    std::vector<std::u16string> labels;
    for (const SoftKey& key : SoftKeysOf(top, FindTemplate(templates, screen))) labels.push_back(Utf16(key.label));
    return line.Finish(labels);
}
