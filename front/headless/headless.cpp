// The headless front end. The modal run asks it for input when the queue is empty
// and no timer is due; it then reads the next script line. `wait` lets the window
// system deliver everything pending and fire due timers, the clock jumping to
// each deadline in turn, until nothing is left; a nested modal run opened by a
// command keeps reading lines itself.
#include "front/headless/headless.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iostream>
#include <istream>
#include <ostream>

#include "common/screen_line.h"
#include "platform/sys/sys.h"
#include "platform/user/layer_calls.h"
#include "platform/user/view.h"

namespace {

// A wait stops after this many timer deadlines, so that a timer set again and
// again cannot hold the script forever.
constexpr int kMostDeadlinesInOneWait = 10000;

// Looks at the screen on top at the moment of the call, which a nested dialog may have changed.
HWND ControlOfTopScreen(int id) { return GetDlgItem(TopScreen(), id); }

// The shown row of entry index of a list box in dialog units from its top,
// scrolling the entry in first (as the user would before tapping it).
int RowOfEntry(HWND listBox, int index) {
    ListBoxView view;
    // Act calls this only after it has viewed the same control as a list box.
    ViewListBox(listBox, &view);
    // With topIndex 3 and 5 rows, entries 3 to 7 are showing; entry 9 has to be scrolled in first.
    if (index < view.topIndex || index >= view.topIndex + view.rows) {
        SendMessageW(listBox, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
        // The top index is read back and not taken to be index, since the list box settles where
        // it really scrolls to.
        ViewListBox(listBox, &view);
    }
    return (index - view.topIndex) * kDialogUnitsPerCellY;
}

}  // namespace

// The table carries this as the self pointer of its static callbacks, so the object must stay in
// place while the table is installed. A negative waitOn turns off the waiting on descriptors in
// Next.
HeadlessFrontEnd::HeadlessFrontEnd(std::istream& in, std::ostream& out, std::ostream& err, int waitOn)
    : in_(in), waitOn_(waitOn), out_(out), err_(err), table_{this, Now, NextInput, WindowChanged} {}

// This clock moves only when a wait jumps to a deadline, so timers do not depend on how fast the
// script runs.
std::uint64_t HeadlessFrontEnd::Now(void* self) { return static_cast<HeadlessFrontEnd*>(self)->clock_; }

InputWait HeadlessFrontEnd::NextInput(void* self, std::uint64_t deadline, InputEvent* event) {
    return static_cast<HeadlessFrontEnd*>(self)->Next(deadline, event);
}

// Each queued Action event stands for one entry of actions_. The command is copied and popped
// before it runs, because Act may open a nested modal run that comes back here for the next one.
void HeadlessFrontEnd::RunAction(void* self) {
    auto* front = static_cast<HeadlessFrontEnd*>(self);
    if (front->actions_.empty()) return;
    ScriptCommand command = front->actions_.front();
    front->actions_.pop_front();
    front->Act(command);
}

void HeadlessFrontEnd::Note(const std::string& text) {
    err_ << "line " << lineNumber_ << ": " << text << '\n';
    err_.flush();
}

// Works in a fixed order: queued events first, then the deadlines of a running wait, then the end
// of the script, and only then a new line. A line that queues nothing just goes round again.
InputWait HeadlessFrontEnd::Next(std::uint64_t deadline, InputEvent* event) {
    for (;;) {
        if (!events_.empty()) {
            *event = events_.front();
            events_.pop_front();
            return InputWait::Event;
        }
        if (waiting_) {
            if (deadline != kNoDeadline && deadlinesThisWait_ < kMostDeadlinesInOneWait) {
                // The clock never runs backwards: at 500, a deadline of 300 is reported due with
                // the clock left at 500.
                if (deadline > clock_) clock_ = deadline;
                ++deadlinesThisWait_;
                return InputWait::Deadline;
            }
            // A deadline is still set here only when the limit was reached; a wait that ran out of
            // timers ends without a note.
            if (deadline != kNoDeadline) Note("wait: stopped after " + std::to_string(kMostDeadlinesInOneWait) +
                                              " timer deadlines");
            waiting_ = false;
        }
        // ended_ stays set, so enclosing modal runs that ask later are told Ended too.
        if (ended_) return InputWait::Ended;
        // The program waits for its next line: the layer may work meanwhile (the
        // HTTP layer connects ahead), and look again while the line does not
        // come (on the descriptor the script is read from), at its time or as
        // its descriptor says (the network changed).
        for (bool first = true;; first = false) {
            const LayerWait ahead = LayerWaitForInput(first);
            // With nothing for the layer to wait on, or no descriptor to watch, the read below may
            // simply block.
            if ((ahead.callAgainAt == UINT64_MAX && ahead.descriptor < 0) || waitOn_ < 0) break;
            // Bytes already in the stream's buffer no longer make the descriptor readable, so
            // waiting on it could stall with a line at hand.
            if (in_.rdbuf()->in_avail() > 0) break;
            int until = -1;
            if (ahead.callAgainAt != UINT64_MAX) {
                const std::uint64_t now = sys.nowMilliseconds();
                // This is real time, not clock_: a call due at 5200 when it is 5000 waits 200 ms,
                // one already due waits 0, and a longer wait is cut to INT_MAX.
                until = static_cast<int>(
                    std::min<std::uint64_t>(ahead.callAgainAt > now ? ahead.callAgainAt - now : 0, INT_MAX));
            }
            const int waits[] = {waitOn_, ahead.descriptor};
            // Index 0 is the script's own descriptor; after any other result the layer is asked
            // again, with first now false.
            if (sys.awaitOneReadable(waits, 2, until) == 0) break;
        }
        if (!ReadLine(true)) return InputWait::Ended;
    }
}

bool HeadlessFrontEnd::ReadLine(bool programRunning) {
    std::string line;
    if (ended_) return false;
    // A last line without a line break is still read and handled; the end shows at the following
    // call.
    if (!std::getline(in_, line)) {
        ended_ = true;
        // Running out of lines counts as a screen left open only while the program runs, and does
        // not replace a status already set.
        if (status_ < 0 && programRunning && TopScreen() != nullptr) status_ = kHeadlessExitScreenOpen;
        return false;
    }
    ++lineNumber_;
    ScriptCommand command;
    std::string reason;
    if (!ParseScriptLine(line, &command, &reason)) {
        err_ << "line " << lineNumber_ << ": " << reason << '\n';
        err_.flush();
        // A bad line ends the whole script, and its status replaces any earlier one.
        ended_ = true;
        status_ = kHeadlessExitBadLine;
        return false;
    }
    Handle(command, programRunning);
    return true;
}

// The first switch takes the verbs that work without a screen; the rest need a running program and
// an open screen, and get a note otherwise.
void HeadlessFrontEnd::Handle(const ScriptCommand& command, bool programRunning) {
    switch (command.verb) {
        case ScriptVerb::Nothing:
            return;
        case ScriptVerb::Dump:
            out_ << ScreenLine() << '\n';
            out_.flush();
            return;
        case ScriptVerb::Trace:
            trace_ = command.on;
            return;
        case ScriptVerb::Wait:
            // The flag only has an effect in Next, so a wait after the program has returned does
            // nothing.
            if (programRunning) {
                waiting_ = true;
                deadlinesThisWait_ = 0;
            }
            return;
        default:
            break;
    }
    if (!programRunning || TopScreen() == nullptr) {
        Note("no screen is open");
        return;
    }
    InputEvent event;
    switch (command.verb) {
        case ScriptVerb::Type:
            // One event goes out per UTF-16 unit, so a character beyond the BMP arrives as two.
            for (char16_t unit : command.text) {
                event = InputEvent{};
                event.kind = InputKind::Character;
                event.character = unit;
                events_.push_back(event);
            }
            return;
        case ScriptVerb::Key:
            event.kind = InputKind::Key;
            event.key = command.key;
            event.shift = command.shift;
            event.control = command.control;
            events_.push_back(event);
            return;
        case ScriptVerb::SoftKey:
            if (SoftKeyBarOf(TopScreen()) == nullptr) {
                Note("softkey: the screen has no soft-key bar");
                return;
            }
            event.kind = InputKind::SoftKey;
            event.index = command.number;
            events_.push_back(event);
            return;
        case ScriptVerb::Menu: {
            SoftKeyBarView bar;
            // Next reads a line only once events_ is empty, so the menu is checked after the
            // events of earlier lines were handed out.
            if (!ViewSoftKeyBar(SoftKeyBarOf(TopScreen()), &bar) || bar.openKey < 0) {
                Note("menu: no menu is open");
                return;
            }
            // Items count from 0: a menu of 3 accepts 0 to 2.
            if (command.number >= static_cast<int>(bar.menu.size())) {
                Note("menu: the open menu has " + std::to_string(bar.menu.size()) + " items");
                return;
            }
            event.kind = InputKind::MenuItem;
            event.index = command.number;
            events_.push_back(event);
            return;
        }
        default:
            // The rest act on the screen from the message loop, in order.
            actions_.push_back(command);
            event.kind = InputKind::Action;
            event.action = RunAction;
            event.context = this;
            events_.push_back(event);
            return;
    }
}

void HeadlessFrontEnd::Act(const ScriptCommand& command) {
    // The top screen is looked up again, since it may have changed between reading the line and
    // delivering the action.
    HWND top = TopScreen();
    if (top == nullptr) {
        Note("no screen is open");
        return;
    }
    if (command.verb == ScriptVerb::Command) {
        // The command's number travels in the high word, where WM_COMMAND has its notification
        // code. The id is not checked against the screen's controls.
        SendMessageW(top, WM_COMMAND, MAKEWPARAM(command.id, command.number), 0);
        return;
    }
    HWND control = ControlOfTopScreen(command.id);
    if (control == nullptr) {
        Note("screen " + std::to_string(ScreenTemplateNumber(top)) + " has no control " +
             std::to_string(command.id));
        return;
    }
    switch (command.verb) {
        case ScriptVerb::Focus:
            SetFocus(control);
            return;
        case ScriptVerb::Set:
            SetWindowTextW(control, command.text.c_str());
            return;
        case ScriptVerb::Select:
        case ScriptVerb::DoubleClick: {
            ListBoxView view;
            if (!ViewListBox(control, &view)) {
                Note("control " + std::to_string(command.id) + " is not a list box");
                return;
            }
            if (command.verb == ScriptVerb::Select) {
                if (command.number >= static_cast<int>(view.entries.size())) {
                    Note("select: list box " + std::to_string(command.id) + " has " +
                         std::to_string(view.entries.size()) + " entries");
                    return;
                }
                // The tap lands on the top edge of the entry's row: entry 5 with topIndex 3 is two
                // cell heights down.
                LPARAM at = MAKELPARAM(4, RowOfEntry(control, command.number));
                SendMessageW(control, WM_LBUTTONDOWN, 1, at);
                SendMessageW(control, WM_LBUTTONUP, 0, at);
                return;
            }
            // A double tap on the highlighted entry, or below the rows when none is.
            int y = view.selection >= 0 ? RowOfEntry(control, view.selection) : view.rows * kDialogUnitsPerCellY;
            LPARAM at = MAKELPARAM(4, y);
            SendMessageW(control, WM_LBUTTONDBLCLK, 1, at);
            SendMessageW(control, WM_LBUTTONUP, 0, at);
            return;
        }
        default:
            return;
    }
}

// Traces text changes only. The id stays 0 when the text is the dialog's own caption. IsChild is
// asked as well because GetParent can also return the owner of a window that is not a child.
void HeadlessFrontEnd::WindowChanged(void* self, HWND window, WindowChange change) {
    auto* front = static_cast<HeadlessFrontEnd*>(self);
    if (!front->trace_ || change != WindowChange::Text) return;
    HWND dialog = nullptr;
    int id = 0;
    if (KindOfWindow(window) == WindowKind::Dialog) {
        dialog = window;
    } else if (KindOfWindow(GetParent(window)) == WindowKind::Dialog && IsChild(GetParent(window), window)) {
        dialog = GetParent(window);
        id = GetDlgCtrlID(window);
    } else {
        return;
    }
    front->out_ << TextChangeLine(ScreenTemplateNumber(dialog), id, TextOfWindow(window)) << '\n';
    front->out_.flush();
}

// Drops what the program left undelivered, then reads the remaining lines with no program running,
// so a later dump or bad line still counts. A negative status_ means none was set, and the
// program's own result is returned.
int HeadlessFrontEnd::Finish(int result) {
    events_.clear();
    actions_.clear();
    waiting_ = false;
    while (ReadLine(false)) {
    }
    return status_ >= 0 ? status_ : result;
}

// The front end lives on this stack frame, so its table is installed before entry runs and removed
// before returning. The window system is reset while the table is still valid.
int RunHeadlessProgram(std::istream& in, std::ostream& out, std::ostream& err, ProgramEntry entry, int waitOn) {
    HeadlessFrontEnd front(in, out, err, waitOn);
    InstallFrontEnd(&front.Table());
    static WCHAR commandLine[1] = {0};
    int result = entry(ProgramInstance(), nullptr, commandLine, SW_SHOW);
    int status = front.Finish(result);
    ResetWindowSystem();
    InstallFrontEnd(nullptr);
    return status;
}
