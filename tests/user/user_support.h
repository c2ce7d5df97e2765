// Helpers for the window system's tests: dialog and menu templates made through
// the platform's writers of their layouts, a resource table of a test's own
// (also from resource-script text), and a front end that plays a list of input
// steps on a virtual clock.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/dialog_template.h"
#include "common/menu_template.h"
#include "platform/user/front_end.h"
#include "platform/user/layer_calls.h"
#include "platform/user/resources.h"
#include "tests/support/rc_script.h"

namespace user_test {

// A class, title or menu field of a template: a number (0xFFFF then it) or a text.
inline TemplateName Name(WORD number) { return TemplateName{true, number, {}}; }
inline TemplateName Name(std::u16string text) { return TemplateName{false, 0, std::move(text)}; }

// A test's dialog: as the window core reads a template, a captioned pop-up of
// 120 x 190 units to begin with.
struct DialogLayout : DialogDescription {
    DialogLayout() {
        style = WS_POPUP | WS_CAPTION;
        cx = 120;
        cy = 190;
    }
};

// The template of layout, through the platform's one writer of the layout.
inline std::vector<std::uint8_t> DialogBytes(const DialogDescription& layout) { return WriteDialogTemplate(layout); }

// Predefined class numbers of the dialog template format, written after 0xFFFF in place of a class
// name.
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;
constexpr WORD kListBoxClass = 0x0083;

inline DialogItemDescription Control(WORD classNumber, std::u16string title, int id, DWORD style, short x = 0,
                        short y = 0, short cx = 40, short cy = 12) {
    DialogItemDescription item;
    item.windowClass = Name(classNumber);
    item.title = Name(std::move(title));
    item.id = id;
    item.style = WS_CHILD | style;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    return item;
}

// The template of items (a popup: MF_POPUP and no number), offset bytes between
// its header and its items, through the platform's one writer of the layout.
inline std::vector<std::uint8_t> MenuBytes(const std::vector<MenuItemDescription>& items, WORD offset = 0) {
    return WriteMenuTemplate(items, offset);
}

// A resource table of a test's own, in use while it lives.
class TestResources {
  public:
    void Add(LPCWSTR type, int number, std::vector<std::uint8_t> bytes) {
        data_.push_back(std::move(bytes));
        numbers_.push_back({type, number});
    }
    // Each resource of a resource script (tests/support/rc_script.h), numbered types and names.
    void AddScript(const std::string& text) {
        for (rc::Resource& resource : CompileScript(text))
            Add(MAKEINTRESOURCEW(resource.type.ordinal), resource.name.ordinal, std::move(resource.data));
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
        // This searches the installed table, so a dialog is found only after Install.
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
    ScriptedFrontEnd() : table_{this, Now, NextInput, WindowChanged, nullptr} { InstallFrontEnd(&table_); }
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
        // One event for each UTF-16 unit, so a character outside the BMP arrives as two.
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
    // The action is stored and runs when the message loop reaches its step. Whatever it captures
    // by reference has to live until then.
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

    // Here only a Wait step moves the clock; a test may also assign it directly.
    std::uint64_t now = 0;
    // Counts the calls of NextInput, the one answered with Ended included, so a test can show that
    // input was not asked for.
    int inputRequests = 0;
    // The handles are only stored, so an entry may name a window that is already gone when a test
    // reads it.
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
    // The context is the Step that NextInput put into the event; this turns the plain function
    // pointer back into a call of its std::function.
    static void RunStep(void* context) { static_cast<Step*>(context)->action(); }
    static InputWait NextInput(void* self, std::uint64_t deadline, InputEvent* event) {
        auto* front = static_cast<ScriptedFrontEnd*>(self);
        ++front->inputRequests;
        while (front->next_ < front->steps_.size()) {
            Step& step = front->steps_[front->next_];
            if (step.wait) {
                // While a timer is pending the Wait step is not passed: next_ stays, and the next
                // call comes back here with the next deadline. Given 100 and then 300, the clock
                // goes to 100, then to 300. Only a call without a deadline moves on to the
                // following step.
                if (deadline != kNoDeadline) {
                    // The clock does not run backwards; a deadline already passed leaves it as it
                    // is and still counts as reached.
                    if (deadline > front->now) front->now = deadline;
                    return InputWait::Deadline;
                }
                ++front->next_;
                continue;
            }
            // Move on before handing the event out: its action may open a nested modal run that
            // calls NextInput again, and that call would otherwise get the same step.
            ++front->next_;
            *event = step.event;
            if (step.action) {
                event->action = RunStep;
                // The address stays good after this call: steps are not erased, and adding to the
                // end of a deque does not move its elements, so an action may even queue more
                // steps.
                event->context = &step;
            }
            return InputWait::Event;
        }
        // Later calls get Ended too, as long as no step is added, so nested runs can end one after
        // another.
        return InputWait::Ended;
    }

    FrontEnd table_;
    std::deque<Step> steps_;
    std::size_t next_ = 0;
};

}  // namespace user_test
