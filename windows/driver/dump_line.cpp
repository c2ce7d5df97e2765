#include "windows/driver/dump_line.h"

#include "platform/front/headless/script.h"
#include "windows/driver/screens.h"

namespace {

// wchar_t is 16 bits wide on Windows, so the units copy over one to one, surrogate pairs included.
std::u16string Utf16(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

// The dump's kind of a control, from its window class.
const char* KindOfControl(HWND control) {
    wchar_t name[32] = {};
    GetClassNameW(control, name, 32);
    if (lstrcmpiW(name, L"Static") == 0) return "static";
    if (lstrcmpiW(name, L"Button") == 0) return "button";
    if (lstrcmpiW(name, L"Edit") == 0) return "edit";
    if (lstrcmpiW(name, L"ListBox") == 0) return "listbox";
    return "other";
}

// A control's number as the headless dump prints it: a template's 0xFFFF is -1.
int ControlNumber(HWND control) {
    int id = GetDlgCtrlID(control);
    return id == 0xFFFF ? -1 : id;
}

std::string Control(HWND control) {
    const char* kind = KindOfControl(control);
    bool visible = (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
    std::string out = "{\"id\":" + std::to_string(ControlNumber(control)) + ",\"kind\":\"" + kind +
                      "\",\"visible\":" + (visible ? "true" : "false");
    if (std::string(kind) == "listbox") {
        out += ",\"selection\":" + std::to_string(Ask(control, LB_GETCURSEL, 0, 0)) + ",\"items\":[";
        LRESULT count = Ask(control, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            if (i != 0) out += ',';
            out += JsonString(Utf16(RowText(control, static_cast<int>(i))));
        }
        return out + "]}";
    }
    return out + ",\"text\":" + JsonString(Utf16(Text(control))) + "}";
}

}  // namespace

std::vector<std::wstring> MenuItems(HMENU menu, std::vector<UINT>* commands, std::vector<HMENU>* submenus) {
    std::vector<std::wstring> texts;
    int count = menu != nullptr ? GetMenuItemCount(menu) : 0;
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        MENUITEMINFOW item = {};
        item.cbSize = sizeof item;
        item.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        item.dwTypeData = text;
        item.cch = 255;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item)) continue;
        texts.push_back(text);
        if (commands != nullptr) commands->push_back(item.wID);
        if (submenus != nullptr) submenus->push_back(item.hSubMenu);
    }
    return texts;
}

HMENU MenuBarOf(HWND screen, const std::vector<DialogTemplateInfo>& templates, bool* own) {
    *own = false;
    HMENU live = GetMenu(screen);
    if (live == nullptr) return nullptr;
    if (GetMenuItemCount(live) > 0) return live;
    const DialogTemplateInfo* info = FindTemplate(templates, TemplateOfScreen(templates, screen));
    if (info == nullptr || info->menu.empty()) return nullptr;
    HMENU copy = LoadMenuIndirectW(info->menu.data());
    *own = copy != nullptr;
    return copy;
}

std::string DumpLine(const ProgramUnderTest& program, const std::vector<DialogTemplateInfo>& templates) {
    HWND top = program.TopScreen();
    if (top == nullptr) return "{\"screen\":null,\"caption\":\"\",\"focus\":null,\"controls\":[],\"softkeys\":[]}";
    std::string out = "{\"screen\":" + std::to_string(TemplateOfScreen(templates, top)) +
                      ",\"caption\":" + JsonString(Utf16(Text(top))) + ",\"focus\":";
    HWND focus = program.Focus();
    while (focus != nullptr && GetParent(focus) != top && IsChild(top, focus)) focus = GetParent(focus);
    out += focus != nullptr && GetParent(focus) == top ? std::to_string(ControlNumber(focus)) : "null";
    out += ",\"controls\":[";
    for (HWND child = GetWindow(top, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (child != GetWindow(top, GW_CHILD)) out += ',';
        out += Control(child);
    }
    out += "],\"softkeys\":[";
    bool own = false;
    HMENU bar = MenuBarOf(top, templates, &own);
    std::vector<std::wstring> keys = MenuItems(bar);
    if (own) DestroyMenu(bar);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i != 0) out += ',';
        out += JsonString(Utf16(keys[i]));
    }
    return out + "]}";
}
