// Helpers for the window system's tests: dialog and menu templates made through
// the platform's writers of their layouts, a resource table of a test's own,
// and a front end that plays a list of input steps on a virtual clock.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/user/dialog_template.h"
#include "platform/user/front_end.h"
#include "platform/user/resources.h"
#include "platform/user/shell/menu_template.h"
#include "platform/user/window_system.h"

namespace user_test {

// A class, title or menu field: a number (0xFFFF then it), a text, or none.
struct Field {
    enum Form { None, Number, Text } form = None;
    WORD number = 0;
    std::u16string text;
    static Field Of(WORD n) { return Field{Number, n, {}}; }
    static Field Of(std::u16string t) { return Field{Text, 0, std::move(t)}; }
};

struct ItemLayout {
    Field windowClass;
    Field title;
    int id = 0;
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD exStyle = 0;
    std::vector<std::uint8_t> creationData;  // written after a size WORD that counts itself
};

struct DialogLayout {
    DWORD style = WS_POPUP | WS_CAPTION;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 120, cy = 190;
    Field menu;
    Field windowClass;
    std::u16string title;
    WORD pointSize = 0;  // with DS_SETFONT in style
    std::u16string fontName;
    std::vector<ItemLayout> items;
};

// field as the template's one writer takes it.
inline TemplateName NameOf(const Field& field) {
    TemplateName name;
    name.isOrdinal = field.form == Field::Number;
    name.ordinal = field.number;
    name.text = field.text;
    return name;
}

// The template of layout, through the platform's one writer of the layout.
inline std::vector<std::uint8_t> DialogBytes(const DialogLayout& layout) {
    DialogDescription description;
    description.style = layout.style;
    description.exStyle = layout.exStyle;
    description.x = layout.x;
    description.y = layout.y;
    description.cx = layout.cx;
    description.cy = layout.cy;
    description.menu = NameOf(layout.menu);
    description.windowClass = NameOf(layout.windowClass);
    description.title = layout.title;
    description.pointSize = layout.pointSize;
    description.fontName = layout.fontName;
    // Each item's creation data with the size WORD that counts itself ahead of it.
    std::vector<std::vector<std::uint8_t>> creationData;
    creationData.reserve(layout.items.size());
    for (const ItemLayout& item : layout.items) {
        DialogItemDescription described;
        described.style = item.style;
        described.exStyle = item.exStyle;
        described.x = item.x;
        described.y = item.y;
        described.cx = item.cx;
        described.cy = item.cy;
        described.id = item.id;
        described.windowClass = NameOf(item.windowClass);
        described.title = NameOf(item.title);
        if (!item.creationData.empty()) {
            std::size_t size = item.creationData.size() + 2;
            std::vector<std::uint8_t>& data = creationData.emplace_back();
            data = {static_cast<std::uint8_t>(size & 0xFF), static_cast<std::uint8_t>(size >> 8)};
            data.insert(data.end(), item.creationData.begin(), item.creationData.end());
            described.creationData = data.data();
            described.creationDataSize = static_cast<WORD>(size);
        }
        description.items.push_back(std::move(described));
    }
    return WriteDialogTemplate(description);
}

constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;
constexpr WORD kListBoxClass = 0x0083;

inline ItemLayout Control(WORD classNumber, std::u16string title, int id, DWORD style, short x = 0,
                        short y = 0, short cx = 40, short cy = 12) {
    ItemLayout item;
    item.windowClass = Field::Of(classNumber);
    item.title = Field::Of(std::move(title));
    item.id = id;
    item.style = WS_CHILD | style;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    return item;
}

// A menu item of a test menu: a popup has items of its own and no number.
struct MenuLayout {
    WORD flags = 0;
    WORD id = 0;
    std::u16string text;
    std::vector<MenuLayout> items;
};

// items as the template's one writer takes them: MF_POPUP for an item with items of its own.
inline std::vector<MenuItemDescription> MenuDescription(const std::vector<MenuLayout>& items) {
    std::vector<MenuItemDescription> described;
    for (const MenuLayout& item : items) {
        MenuItemDescription one;
        one.flags = static_cast<WORD>(item.flags | (item.items.empty() ? 0 : MF_POPUP));
        one.id = item.items.empty() ? item.id : 0;
        one.text = item.text;
        one.items = MenuDescription(item.items);
        described.push_back(std::move(one));
    }
    return described;
}

// The template of items, offset bytes between its header and its items, through
// the platform's one writer of the layout.
inline std::vector<std::uint8_t> MenuBytes(const std::vector<MenuLayout>& items, WORD offset = 0) {
    return WriteMenuTemplate(MenuDescription(items), offset);
}

// A resource table of a test's own, in use while it lives.
class TestResources {
  public:
    void Add(LPCWSTR type, int number, std::vector<std::uint8_t> bytes) {
        data_.push_back(std::move(bytes));
        numbers_.push_back({type, number});
    }
    void Install() {
        table_.clear();
        for (std::size_t i = 0; i < data_.size(); ++i)
            table_.push_back(ResourceEntry{numbers_[i].first, MAKEINTRESOURCEW(numbers_[i].second), 0x0412,
                                           data_[i].data(), static_cast<DWORD>(data_[i].size())});
        table_.push_back(ResourceEntry{nullptr, nullptr, 0, nullptr, 0});
        SetResourceTable(table_.data());
    }
    ~TestResources() { SetResourceTable(nullptr); }

    // The loaded template of dialog number, as the program finds it.
    LPCDLGTEMPLATEW Dialog(int number) const {
        HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(number), RT_DIALOG);
        return static_cast<LPCDLGTEMPLATEW>(LoadResource(nullptr, found));
    }

  private:
    std::deque<std::vector<std::uint8_t>> data_;
    std::vector<std::pair<LPCWSTR, int>> numbers_;
    std::vector<ResourceEntry> table_;
};

// A front end that plays steps: input events, actions run by the message loop,
// and waits, in which the virtual clock jumps to each timer deadline until none
// is pending. After the last step, input has ended.
class ScriptedFrontEnd {
  public:
    ScriptedFrontEnd() : table_{this, Now, NextInput, WindowChanged} { InstallFrontEnd(&table_); }
    ~ScriptedFrontEnd() {
        ResetWindowSystem();
        InstallFrontEnd(nullptr);
    }

    void Key(UINT key, bool shift = false, bool control = false) {
        InputEvent event;
        event.kind = InputKind::Key;
        event.key = key;
        event.shift = shift;
        event.control = control;
        Push(event);
    }
    void Type(const std::u16string& text) {
        for (char16_t unit : text) {
            InputEvent event;
            event.kind = InputKind::Character;
            event.character = unit;
            Push(event);
        }
    }
    void SoftKey(int index) {
        InputEvent event;
        event.kind = InputKind::SoftKey;
        event.index = index;
        Push(event);
    }
    void MenuItem(int index) {
        InputEvent event;
        event.kind = InputKind::MenuItem;
        event.index = index;
        Push(event);
    }
    void Tap(PointerAction action, int x, int y) {
        InputEvent event;
        event.kind = InputKind::Pointer;
        event.pointer = action;
        event.x = x;
        event.y = y;
        Push(event);
    }
    void Run(std::function<void()> action) {
        Step step;
        step.action = std::move(action);
        step.event.kind = InputKind::Action;
        steps_.push_back(std::move(step));
    }
    void Wait() {
        Step step;
        step.wait = true;
        steps_.push_back(std::move(step));
    }

    std::uint64_t now = 0;
    int inputRequests = 0;
    std::vector<std::pair<HWND, WindowChange>> changes;

  private:
    struct Step {
        bool wait = false;
        InputEvent event;
        std::function<void()> action;
    };

    void Push(const InputEvent& event) {
        Step step;
        step.event = event;
        steps_.push_back(std::move(step));
    }

    static std::uint64_t Now(void* self) { return static_cast<ScriptedFrontEnd*>(self)->now; }
    static void WindowChanged(void* self, HWND window, WindowChange change) {
        static_cast<ScriptedFrontEnd*>(self)->changes.emplace_back(window, change);
    }
    static void RunStep(void* context) { static_cast<Step*>(context)->action(); }
    static InputWait NextInput(void* self, std::uint64_t deadline, InputEvent* event) {
        auto* front = static_cast<ScriptedFrontEnd*>(self);
        ++front->inputRequests;
        while (front->next_ < front->steps_.size()) {
            Step& step = front->steps_[front->next_];
            if (step.wait) {
                if (deadline != kNoDeadline) {
                    if (deadline > front->now) front->now = deadline;
                    return InputWait::Deadline;
                }
                ++front->next_;
                continue;
            }
            ++front->next_;
            *event = step.event;
            if (step.action) {
                event->action = RunStep;
                event->context = &step;
            }
            return InputWait::Event;
        }
        return InputWait::Ended;
    }

    FrontEnd table_;
    std::deque<Step> steps_;
    std::size_t next_ = 0;
};

}  // namespace user_test
