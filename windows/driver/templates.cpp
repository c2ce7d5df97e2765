#include "windows/driver/templates.h"

#include <algorithm>
#include <cstring>

#include "ui/resources/resource.h"

namespace {

// Reads a template's words one after another, within its size.
class Reader {
  public:
    Reader(const BYTE* start, std::size_t size) : start_(start), size_(size) {}
    bool ok() const { return ok_; }
    WORD Word() {
        WORD value = 0;
        Copy(&value, sizeof value);
        return value;
    }
    DWORD Dword() {
        DWORD value = 0;
        Copy(&value, sizeof value);
        return value;
    }
    void Skip(std::size_t bytes) {
        if (at_ + bytes > size_) ok_ = false;
        at_ = std::min(at_ + bytes, size_);
    }
    // A NUL-terminated UTF-16 string.
    void SkipString() {
        while (ok_ && Word() != 0) {
        }
    }
    // A string or ordinal: 0x0000 (none), 0xFFFF and a number, or a string.
    void SkipNameOrOrdinal() {
        WORD first = Word();
        if (first == 0xFFFF) Word();
        else if (first != 0) SkipString();
    }
    void AlignToDword() { Skip((4 - at_ % 4) % 4); }

  private:
    void Copy(void* out, std::size_t bytes) {
        if (at_ + bytes > size_) {
            ok_ = false;
            return;
        }
        std::memcpy(out, start_ + at_, bytes);
        at_ += bytes;
    }
    const BYTE* start_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// The control numbers of one template, in the plain (DLGTEMPLATE) or the
// extended (DLGTEMPLATEEX) form.
bool ReadControls(const BYTE* data, std::size_t size, std::vector<WORD>* controls) {
    Reader in(data, size);
    bool extended = size >= 4 && data[0] == 1 && data[1] == 0 && data[2] == 0xFF && data[3] == 0xFF;
    DWORD style = 0;
    WORD count = 0;
    if (extended) {
        in.Skip(4 + 4 + 4);  // version and signature, help id, extended style
        style = in.Dword();
        count = in.Word();
    } else {
        style = in.Dword();
        in.Skip(4);  // extended style
        count = in.Word();
    }
    in.Skip(4 * 2);  // x, y, cx, cy
    in.SkipNameOrOrdinal();  // menu
    in.SkipNameOrOrdinal();  // class
    in.SkipString();         // caption
    if ((style & DS_SETFONT) != 0) {
        in.Skip(extended ? 6 : 2);  // point size (and weight, italic, character set)
        in.SkipString();
    }
    for (WORD i = 0; i < count && in.ok(); ++i) {
        in.AlignToDword();
        WORD id = 0;
        if (extended) {
            in.Skip(4 + 4 + 4 + 4 * 2);  // help id, extended style, style, x, y, cx, cy
            id = static_cast<WORD>(in.Dword());
        } else {
            in.Skip(4 + 4 + 4 * 2);  // style, extended style, x, y, cx, cy
            id = in.Word();
        }
        in.SkipNameOrOrdinal();  // class
        in.SkipNameOrOrdinal();  // text
        in.Skip(in.Word());      // creation data
        controls->push_back(id);
    }
    return in.ok();
}

// Which menu resource each screen makes its soft-key bar from.
constexpr struct {
    int dialog;
    int menu;
} kScreenMenus[] = {{IDD_START, IDM_START}, {IDD_LIST, IDM_LIST}, {IDD_POST, IDM_POST}};

std::vector<BYTE> MenuResource(HMODULE module, int dialog) {
    for (const auto& pair : kScreenMenus) {
        if (pair.dialog != dialog) continue;
        HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(pair.menu), RT_MENU);
        HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
        const BYTE* data = loaded != nullptr ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
        if (data != nullptr) return std::vector<BYTE>(data, data + SizeofResource(module, found));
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
    info.menu = MenuResource(module, info.number);
    if (ReadControls(static_cast<const BYTE*>(data), SizeofResource(module, found), &info.controls))
        templates->push_back(info);
    return TRUE;
}

// The children of screen in their order, by number (the low word, as a template holds it).
std::vector<WORD> ChildNumbers(HWND screen) {
    std::vector<WORD> numbers;
    for (HWND child = GetWindow(screen, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        numbers.push_back(static_cast<WORD>(GetDlgCtrlID(child)));
    return numbers;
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
