#include "windows/driver/templates.h"

#include <algorithm>

#include "ui/resources/resource.h"

namespace {

// A dialog procedure that does nothing of its own: the template's windows alone.
INT_PTR CALLBACK TemplateOnly(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The children of screen in their order, by number (the low word, as a template holds it).
std::vector<WORD> ChildNumbers(HWND screen) {
    std::vector<WORD> numbers;
    for (HWND child = GetWindow(screen, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        numbers.push_back(static_cast<WORD>(GetDlgCtrlID(child)));
    return numbers;
}

// The control numbers of one template in template order, as the system's own
// dialog manager reads it: a dialog made from it in this process, never shown,
// its children counted and the dialog destroyed. False when none can be made.
bool ReadControls(const void* data, std::vector<WORD>* controls) {
    HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), static_cast<LPCDLGTEMPLATEW>(data), nullptr,
                                             TemplateOnly, 0);
    if (dialog == nullptr) return false;
    *controls = ChildNumbers(dialog);
    DestroyWindow(dialog);
    return true;
}

// Which menu resource each screen makes its soft-key bar from.
constexpr struct {
    int dialog;
    int menu;
} kScreenMenus[] = {{IDD_START, IDM_START}, {IDD_LIST, IDM_LIST}, {IDD_POST, IDM_POST}};

// The text and the command (or submenu) of item index of menu; false when it cannot be read.
bool ReadMenuItem(HMENU menu, int index, std::wstring* text, UINT* command, HMENU* submenu) {
    wchar_t buffer[256] = {};
    MENUITEMINFOW item = {};
    item.cbSize = sizeof item;
    item.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    item.dwTypeData = buffer;
    item.cch = 255;
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(index), TRUE, &item)) return false;
    *text = buffer;
    *command = item.wID;
    *submenu = item.hSubMenu;
    return true;
}

// The soft keys of the menu resource the screen of template dialog is built with.
std::vector<SoftKey> MenuResourceKeys(HMODULE module, int dialog) {
    for (const auto& pair : kScreenMenus) {
        if (pair.dialog != dialog) continue;
        HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(pair.menu), RT_MENU);
        HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
        const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
        HMENU menu = data != nullptr ? LoadMenuIndirectW(data) : nullptr;
        std::vector<SoftKey> keys = SoftKeysOfMenu(menu);
        if (menu != nullptr) DestroyMenu(menu);
        return keys;
    }
    return {};
}

BOOL CALLBACK CollectName(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR context) {
    if (!IS_INTRESOURCE(name)) return TRUE;
    auto* templates = reinterpret_cast<std::vector<DialogTemplateInfo>*>(context);
    HRSRC found = FindResourceW(module, name, type);
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) return TRUE;
    DialogTemplateInfo info;
    info.number = static_cast<int>(reinterpret_cast<ULONG_PTR>(name));
    info.softKeys = MenuResourceKeys(module, info.number);
    if (ReadControls(data, &info.controls)) templates->push_back(info);
    return TRUE;
}

}  // namespace

std::vector<DialogTemplateInfo> ReadDialogTemplates(const std::wstring& path) {
    std::vector<DialogTemplateInfo> templates;
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr) return templates;
    EnumResourceNamesW(module, RT_DIALOG, CollectName, reinterpret_cast<LONG_PTR>(&templates));
    FreeLibrary(module);
    return templates;
}

std::vector<SoftKey> SoftKeysOfMenu(HMENU menu) {
    std::vector<SoftKey> keys;
    int count = menu != nullptr ? GetMenuItemCount(menu) : 0;
    for (int i = 0; i < count; ++i) {
        SoftKey key;
        HMENU submenu = nullptr;
        if (!ReadMenuItem(menu, i, &key.label, &key.command, &submenu)) continue;
        key.opensMenu = submenu != nullptr;
        int items = submenu != nullptr ? GetMenuItemCount(submenu) : 0;
        for (int j = 0; j < items; ++j) {
            std::wstring text;
            UINT command = 0;
            HMENU inner = nullptr;
            if (ReadMenuItem(submenu, j, &text, &command, &inner)) key.menu.push_back(command);
        }
        keys.push_back(key);
    }
    return keys;
}

std::vector<SoftKey> SoftKeysOf(HWND screen, const DialogTemplateInfo* info) {
    HMENU live = GetMenu(screen);
    if (live == nullptr) return {};
    std::vector<SoftKey> keys = SoftKeysOfMenu(live);
    if (keys.empty() && info != nullptr) keys = info->softKeys;
    return keys;
}

const DialogTemplateInfo* FindTemplate(const std::vector<DialogTemplateInfo>& templates, int number) {
    for (const DialogTemplateInfo& info : templates)
        if (info.number == number) return &info;
    return nullptr;
}

int TemplateOfScreen(const std::vector<DialogTemplateInfo>& templates, HWND screen) {
    std::vector<WORD> children = ChildNumbers(screen);
    for (const DialogTemplateInfo& info : templates)
        if (info.controls == children) return info.number;
    for (const DialogTemplateInfo& info : templates) {
        bool all = std::any_of(info.controls.begin(), info.controls.end(), [](WORD id) { return id != 0xFFFF; });
        for (WORD id : info.controls)
            if (id != 0xFFFF && std::find(children.begin(), children.end(), id) == children.end()) all = false;
        if (all) return info.number;
    }
    return 0;
}
