// The terminal front end.
#include "front/terminal/terminal.h"

#include <unistd.h>
#include <wininet.h>

#include <climits>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "front/terminal/ambiguous_width.h"
#include "front/terminal/input_decoder.h"
#include "front/terminal/stand_in.h"
#include "front/terminal/terminal_calls.h"
#include "front/terminal/terminal_draw.h"
#include "front/terminal/terminal_help.h"
#include "front/terminal/terminal_keys.h"
#include "front/terminal/terminal_layout.h"
#include "front/terminal/terminal_locale.h"
#include "front/terminal/terminal_signals.h"
#include "front/terminal/transfer_words.h"
#include "platform/sys/sys.h"
#include "platform/user/front_end.h"
#include "platform/user/layer_calls.h"
#include "platform/user/resources.h"
#include "platform/user/view.h"

namespace {

// How long Escape waits for the rest of a key's sequence.
constexpr int kEscapeDelayMs = 25;
// Two presses on one cell within this time are a double tap.
constexpr std::uint64_t kDoubleTapMs = 400;
// Rows one notch of the wheel scrolls.
constexpr int kWheelRows = 3;
// How long a load runs before the bar says how to give it up: a load of a fast
// link ends before, and its bar never changes.
constexpr std::uint64_t kGiveUpHintAfterMs = 300;

class TerminalFrontEnd {
  public:
    TerminalFrontEnd()
        : table_{this, Now, NextInput, WindowChanged, LendTerminal, TransferWait, Resources, OnTransferNote, OnNotice,
                 LentTo} {}

    void Stop();
    const FrontEnd& Table() const { return table_; }
    // Whether the terminal could not be taken, and why ("" when already said).
    bool Failed() const { return failed_; }
    const std::string& Error() const { return error_; }

  private:
    static std::uint64_t Now(void*) { return sys.nowMilliseconds(); }
    static InputWait NextInput(void* self, std::uint64_t deadline, InputEvent* event) {
        return static_cast<TerminalFrontEnd*>(self)->Next(deadline, event);
    }
    static void WindowChanged(void* self, HWND window, WindowChange change) {
        static_cast<TerminalFrontEnd*>(self)->Changed(window, change);
    }
    static bool LendTerminal(void* self, bool lent) { return static_cast<TerminalFrontEnd*>(self)->Lend(lent); }
    static void LentTo(void*, int process) { NoteLentProcess(process); }
    static bool TransferWait(void* self);
    static const ResourceEntry* Resources(void*);
    static void OnTransferNote(void* self, const TransferNote& note);
    static void OnNotice(void* self, LayerNotice notice);
    std::u16string BarNote() const;
    bool DuringTransfer(bool interrupted);
    static void ScrollStep(void* self);
    static void EmptyBoxStep(void* self) { static_cast<TerminalFrontEnd*>(self)->EmptyFocusedBox(); }
    bool Lend(bool lent);

    bool Start(std::string* error);
    bool EnsureStarted();
    InputWait Next(std::uint64_t deadline, InputEvent* event);
    void Changed(HWND window, WindowChange change);
    void Redraw();
    void FollowResize();
    void FollowSize();
    void LayOut(HWND dialog);
    bool ReadOneInput(bool* gaveUpLoad = nullptr);
    void DropWaitingInput();
    void EmptyFocusedBox();
    static void ReadCurses(CursesInput* input) { terminalCalls.cursesRead(input); }
    InputDecoder decoder_{ReadCurses};
    bool inputCame_ = true;  // an event was handed on since the last wait
    std::uint64_t lastInputAt_ = 0;  // when input was last read
    void OnMouse(const CursesInput& input);
    void OnPress(HWND top, const ScreenLayout& layout, int row, int column);
    void OnRelease();
    void OnWheel(const ScreenLayout& layout, int row, int column, int notches);
    void Push(const InputEvent& event) { events_.push_back(event); }

    FrontEnd table_;
    int rows_ = 24, columns_ = 80;
    Looks looks_;
    bool started_ = false;
    bool failed_ = false;
    std::string error_;
    bool dirty_ = true;
    bool repaintAll_ = true;
    bool drawing_ = false;
    bool inputGone_ = false;
    bool hungUpBefore_ = false;  // the last wait saw the terminal hung up
    std::uint64_t loadSince_ = 0;  // when the running load's first wait came; 0: none runs
    bool giveUpHinted_ = false;    // the bar says how to give the running load up
    bool offline_ = false;         // the running load waits for a route, and the bar says so
    bool noticeShown_ = false;     // the last drawing was the too-small notice, in place of the screen
    std::u16string failure_;       // why the last load failed, or what came to nothing, on the bar until the next key
    struct termios shellModes_ {};
    std::deque<InputEvent> events_;
    struct Scroll {
        HWND control;
        int rows;
    };
    std::deque<Scroll> scrolls_;
    struct Press {
        bool held = false;
        HWND control = nullptr;
        int x = 0, y = 0;           // dialog units, where the press was delivered
        int row = -1, column = -1;  // its cell
        std::uint64_t at = 0;       // when; 0 after a double tap
    } press_;
};

bool IsDialog(HWND window) { return KindOfWindow(window) == WindowKind::Dialog; }

MenuState OpenMenu() {
    MenuState menu;
    SoftKeyBarView bar;
    if (ViewSoftKeyBar(SoftKeyBarOf(TopScreen()), &bar) && bar.openKey >= 0) {
        menu.open = true;
        menu.items = static_cast<int>(bar.menu.size());
    }
    return menu;
}

bool Choosable(const SoftMenuItemView& item) { return item.enabled && !item.separator && !item.popup; }

// What a terminal whose type has no description here is drawn as, when its
// name says it speaks xterm's language.
constexpr char kXtermFallback[] = "xterm-256color";

// Whether the type's name says it speaks xterm's language: xterm's own and its
// kin's, or any with 256 colours.
bool SpeaksXterm(const std::string& type) {
    static constexpr const char* kFamilies[] = {"xterm", "alacritty", "foot", "kitty", "wezterm", "contour"};
    for (const char* family : kFamilies) {
        const std::string name = family;
        if (type == name || type.rfind(name + "-", 0) == 0) return true;
    }
    const std::string colours = "-256color";
    return type.size() > colours.size() && type.compare(type.size() - colours.size(), colours.size(), colours) == 0;
}

bool StartTerminal(struct termios* shellModes, std::string* error) {
    if (!terminalCalls.isatty(STDIN_FILENO) || !terminalCalls.isatty(STDOUT_FILENO)) {
        *error = "standard input and output must be a terminal";
        return false;
    }
    if (terminalCalls.tcgetattr(STDIN_FILENO, shellModes) != 0) {
        *error = "cannot read the terminal's modes";
        return false;
    }
    const char* named = terminalCalls.getenv("TERM");
    const std::string type = named != nullptr ? named : "";
    CursesStartResult started = terminalCalls.cursesStart(nullptr);
    if (started == CursesStartResult::NoEntry && SpeaksXterm(type)) {
        started = terminalCalls.cursesStart(kXtermFallback);
        if (started == CursesStartResult::Started)
            std::fprintf(stderr, "pocket-quenvale: TERM=%s has no terminfo entry here; drawing as %s\n",
                         type.c_str(), kXtermFallback);
    }
    if (started != CursesStartResult::Started) {
        *error = "cannot use the terminal (TERM=" + type + "): ";
        if (started == CursesStartResult::NoEntry)
            *error += "it has no terminfo entry here (install ncurses-term, or run with TERM=xterm-256color)";
        else
            *error += "it must be one that can move its cursor";
        *error += "; --lines reads the screens out in lines, and --dump prints a page, without one";
        return false;
    }
    terminalCalls.cursesSetModes(kEscapeDelayMs);
    // Ctrl+C stays a signal (cbreak keeps ISIG); NOFLSH keeps the keys typed
    // before it waiting in the input queue.
    struct termios modes;
    if (terminalCalls.tcgetattr(STDIN_FILENO, &modes) == 0) {
        modes.c_lflag |= NOFLSH;
        terminalCalls.tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    }
    terminalCalls.cursesKeepProgramModes();
    return true;
}

}  // namespace

bool TerminalFrontEnd::Start(std::string* error) {
    SetEveryCharacterEncoded(LocaleIsUtf8());
    const char* how = "";
    SetAmbiguousCells(AmbiguousWidthOfTerminal(&how));
    if (!InstallTerminalSignals()) {
        *error = "cannot make the signal pipe";
        return false;
    }
    if (!StartTerminal(&shellModes_, error)) {
        RemoveTerminalSignals();
        return false;
    }
    started_ = true;
    const char* noColour = terminalCalls.getenv("NO_COLOR");
    looks_.colour = (noColour == nullptr || noColour[0] == 0) && terminalCalls.cursesStartColours();
    char restore[200];
    int length = terminalCalls.cursesRestoreBytes(restore, static_cast<int>(sizeof restore));
    SetCrashRestore(restore, length, &shellModes_);
    terminalCalls.cursesSize(&rows_, &columns_);
    return true;
}

namespace {

// How long the input may pause inside a bracketed paste or a control string
// before it is taken to have ended without its end.
constexpr int kPasteEndsAfterMs = 1000;

}  // namespace

// The terminal is taken when the program first shows a screen or waits for
// input, and not before: a program that only prints (its help, a dump) never
// takes it. When it cannot be had, every screen's run ends before a timer of
// theirs fires (the quit comes before timers), and the program's status is 1.
bool TerminalFrontEnd::EnsureStarted() {
    if (started_) return true;
    if (failed_) return false;
    // The locale says its own reason when it fails.
    if (!TakeTerminalLocale() || !Start(&error_)) {
        failed_ = true;
        PostQuitMessage(1);
        return false;
    }
    for (HWND screen : Screens()) LayOut(screen);
    dirty_ = true;
    repaintAll_ = true;
    return true;
}

void TerminalFrontEnd::Stop() {
    if (started_) terminalCalls.cursesEnd();
    started_ = false;
    RemoveTerminalSignals();
}

// The front end's own resources (FrontEnd::resources), made when first asked
// for: its part of the help.
const ResourceEntry* TerminalFrontEnd::Resources(void*) {
    static const std::string help = TerminalHelpText();
    static const ResourceEntry resources[] = {
        {RT_RCDATA, kFrontEndHelpName, 0, help.data(), static_cast<DWORD>(help.size())},
        {nullptr, nullptr, 0, nullptr, 0},
    };
    return resources;
}

// The terminal to another program and back: the shell's modes and screen while
// it runs, and then the program's screen drawn whole, at the size the terminal
// has now. What was typed for the other program stays its own.
bool TerminalFrontEnd::Lend(bool lent) {
    if (!started_) return false;
    if (lent) {
        NoteTerminalLent(true);
        terminalCalls.cursesEnd();
        return true;
    }
    terminalCalls.cursesTakeBack();
    NoteTerminalLent(false);
    FollowResize();
    dirty_ = true;
    repaintAll_ = true;
    Redraw();
    return true;
}

// The step while a load waits on its transfer (FrontEnd::transferWait): the
// load's signals first, so that what is read afterwards came after Ctrl+C.
bool TerminalFrontEnd::TransferWait(void* self) {
    const LoadSignals signals = TakeLoadSignals();
    auto* front = static_cast<TerminalFrontEnd*>(self);
    const bool gaveUp = front->started_ && front->DuringTransfer(signals.interrupted);
    return gaveUp || signals.interrupted || signals.ending;
}

// What the HTTP layer says of the load under way (FrontEnd::transferNote), for
// the bar: the network gone and back, why it failed.
void TerminalFrontEnd::OnTransferNote(void* self, const TransferNote& note) {
    auto* front = static_cast<TerminalFrontEnd*>(self);
    front->offline_ = note.kind == TransferNote::Kind::waitingForRoute;
    // A load the user gave up says nothing more than the status line: they know why.
    if (note.kind == TransferNote::Kind::failed && note.error != ERROR_INTERNET_OPERATION_CANCELLED)
        front->failure_ = FailureNote(note.error, note.bodyBytes);
    front->dirty_ = true;
}

// What the layer says came to nothing (FrontEnd::notice): on the bar, as a
// failed load's cause is, until the next key.
void TerminalFrontEnd::OnNotice(void* self, LayerNotice notice) {
    auto* front = static_cast<TerminalFrontEnd*>(self);
    front->failure_ = BarNotice(notice);
    front->dirty_ = true;
}

// What the bar says in place of the soft keys: during a load that the network
// is gone, or (once it has run a moment) how to give it up; after a failed one,
// why, until the next key; else nothing, and the keys show.
std::u16string TerminalFrontEnd::BarNote() const {
    if (loadSince_ != 0 && offline_) return OfflineHint();
    if (loadSince_ != 0 && giveUpHinted_) return GiveUpHint();
    if (loadSince_ == 0) return failure_;
    return u"";
}

// The screen during a load: true when the user gave it up with Escape.
bool TerminalFrontEnd::DuringTransfer(bool interrupted) {
    // A load holds the loop: the layout follows a resize meanwhile.
    if (TakeResize()) {
        FollowResize();
        Redraw();
    }
    // Escape gives up the load, as Ctrl+C does; the other keys pressed
    // meanwhile wait for the loop, as the handheld's queue keeps them. A stop
    // means everything asked for before it: the keys pressed before Escape or
    // Ctrl+C go with the load (those still unread were typed before Ctrl+C).
    if (interrupted) DropWaitingInput();
    bool gaveUp = false;
    while (ReadOneInput(&gaveUp)) {
    }
    std::uint64_t now = sys.nowMilliseconds();
    if (loadSince_ == 0) {
        loadSince_ = now;
        failure_.clear();  // a new load: what the last one said is past
    }
    if (!giveUpHinted_ && now - loadSince_ >= kGiveUpHintAfterMs) {
        giveUpHinted_ = true;
        dirty_ = true;
    }
    if (dirty_) Redraw();
    return gaveUp;
}

InputWait TerminalFrontEnd::Next(std::uint64_t deadline, InputEvent* event) {
    if (!EnsureStarted()) return InputWait::Ended;
    NoteInputWait();
    // The loop waits again: no load runs, and the bar shows the soft keys (or
    // why the load failed).
    if (loadSince_ != 0) dirty_ = true;
    loadSince_ = 0;
    giveUpHinted_ = false;
    offline_ = false;
    for (;;) {
        if (QuitSignal() != 0 || inputGone_) return InputWait::Ended;
        if (!events_.empty()) {
            *event = events_.front();
            events_.pop_front();
            inputCame_ = true;
            return InputWait::Event;
        }
        if (TakeResize()) FollowResize();
        if (dirty_) Redraw();
        if (ReadOneInput()) {
            lastInputAt_ = sys.nowMilliseconds();
            continue;
        }
        std::uint64_t now = sys.nowMilliseconds();
        if (deadline != kNoDeadline && now >= deadline) return InputWait::Deadline;
        // The poll ends by the first of the times something is due (the wait's
        // deadline, a paste's pause, the HTTP layer's next look).
        int timeout = -1;
        auto dueAt = [&](std::uint64_t when) {
            const int until = static_cast<int>(when > now ? std::min<std::uint64_t>(when - now, INT_MAX) : 0);
            if (timeout < 0 || until < timeout) timeout = until;
        };
        if (deadline != kNoDeadline) dueAt(deadline);
        // A paste or a control string whose end never comes ends once the input has paused.
        const std::uint64_t pauseAt = lastInputAt_ + kPasteEndsAfterMs;
        if (decoder_.Open()) dueAt(pauseAt);
        // The HTTP layer may connect ahead while the user reads, and look again later.
        // A change of the network wakes the poll too.
        const LayerWait ahead = LayerWaitForInput(inputCame_);
        inputCame_ = false;
        if (ahead.callAgainAt != UINT64_MAX) dueAt(ahead.callAgainAt);
        struct pollfd waits[3] = {
            {STDIN_FILENO, POLLIN, 0}, {SignalWakeDescriptor(), POLLIN, 0}, {ahead.descriptor, POLLIN, 0}};
        int ready = terminalCalls.poll(waits, ahead.descriptor >= 0 ? 3 : 2, timeout);
        if (ready == 0 && decoder_.Open() && sys.nowMilliseconds() >= pauseAt) decoder_.Pause();
        DrainSignalWake();
        // A hung-up terminal: nothing left to read (a hang-up with input is read
        // once more first). Its session leader may take the SIGHUP alone, as a
        // script that runs the program does.
        bool hungUp = ready > 0 && (waits[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
        if (hungUp && ((waits[0].revents & POLLIN) == 0 || hungUpBefore_)) inputGone_ = true;
        hungUpBefore_ = hungUp;
    }
}

// Reads one input and acts on it (queues its events, or takes the front end's
// own step); false when none was waiting. With gaveUpLoad (during a load), a
// lone Escape gives up the load instead: it is set, and the Escape goes no further.
bool TerminalFrontEnd::ReadOneInput(bool* gaveUpLoad) {
    HWND focus = GetFocus();
    // Too small a terminal shows its notice in place of the screen: a key there
    // would act on what cannot be seen. Only what ends the program (Ctrl+C, a
    // signal), redraws, follows a resize, or gives a load up gets through.
    const bool tooSmall = noticeShown_;
    const InputTarget target{OpenMenu(), focus == nullptr || KindOfWindow(focus) == WindowKind::Edit,
                             gaveUpLoad != nullptr};
    DecodedInput decoded = decoder_.Next(target);
    switch (decoded.kind) {
        case DecodedInput::Kind::Nothing:
            return false;
        case DecodedInput::Kind::Resize:
            // Its size, without telling curses again.
            FollowSize();
            return true;
        case DecodedInput::Kind::Mouse:
            if (!tooSmall) OnMouse(decoded.mouse);
            return true;
        case DecodedInput::Kind::Redraw:
            // The whole screen drawn again, over whatever another program wrote on it.
            dirty_ = true;
            repaintAll_ = true;
            return true;
        case DecodedInput::Kind::EmptyBox: {
            if (tooSmall) return true;
            // In its turn: the keys before it may move the focus (back to the
            // start screen, whose box then has it).
            InputEvent step;
            step.kind = InputKind::Action;
            step.action = EmptyBoxStep;
            step.context = this;
            Push(step);
            return true;
        }
        case DecodedInput::Kind::GiveUp:
            *gaveUpLoad = true;
            events_.clear();  // the keys pressed before it go with the load
            return true;
        case DecodedInput::Kind::Events:
            if (tooSmall) return true;
            break;
    }
    // A key after a failed load: the bar shows the soft keys again.
    if (gaveUpLoad == nullptr && !failure_.empty()) {
        failure_.clear();
        dirty_ = true;
    }
    for (const InputEvent& one : decoded.events) Push(one);
    return true;
}

// Queues, next, the keys that empty the box the keys go to (KeyTargetOf), when
// it is a one-line box that takes typing; nothing otherwise.
void TerminalFrontEnd::EmptyFocusedBox() {
    HWND focus = KeyTargetOf(TopScreen());
    EditView view;
    if (KindOfWindow(focus) != WindowKind::Edit || !ViewEdit(focus, &view) || view.multiLine || view.readOnly) return;
    // Next, ahead of the keys typed after Ctrl+U: End, then a Backspace a unit.
    InputEvent key;
    key.kind = InputKind::Key;
    key.key = VK_BACK;
    for (std::size_t units = TextOfWindow(focus).size(); units > 0; --units) events_.push_front(key);
    key.key = VK_END;
    events_.push_front(key);
}

// Drops the events queued and every input not read yet (a resize is still
// followed): what the user asked for before a stop.
void TerminalFrontEnd::DropWaitingInput() {
    events_.clear();
    for (;;) {
        CursesInput input;
        terminalCalls.cursesRead(&input);
        if (input.kind == CursesInput::Kind::Nothing) break;
        if (input.kind == CursesInput::Kind::Resize) FollowSize();
    }
}

// A mouse report: a press on the open menu, the bar or a control, the release
// of a press held, and the wheel's notches, each as the input events it makes.
void TerminalFrontEnd::OnMouse(const CursesInput& input) {
    HWND top = TopScreen();
    if (top == nullptr) return;
    ScreenLayout layout = LayOutDialog(top, rows_, columns_);
    if (!layout.fits) return;
    if ((input.buttons & mouse_buttons::kPress) != 0) OnPress(top, layout, input.row, input.column);
    if ((input.buttons & mouse_buttons::kRelease) != 0) OnRelease();
    int notches = ((input.buttons & mouse_buttons::kWheelDown) != 0 ? 1 : 0) -
                  ((input.buttons & mouse_buttons::kWheelUp) != 0 ? 1 : 0);
    if (notches != 0) OnWheel(layout, input.row, input.column, notches);
}

// A press at a cell: an item of the open soft-key menu (anywhere else closes
// it), a soft key on the bar, or a tap on the control there, a double tap when
// it comes on the same cell soon after the last.
void TerminalFrontEnd::OnPress(HWND top, const ScreenLayout& layout, int row, int column) {
    SoftKeyBarView bar;
    bool hasBar = ViewSoftKeyBar(SoftKeyBarOf(top), &bar);
    InputEvent event;
    if (hasBar && bar.openKey >= 0) {
        CellRect panel = MenuPanel(layout, columns_, bar);
        int item = row - panel.row;
        if (panel.Contains(column, row) && item < static_cast<int>(bar.menu.size())) {
            if (Choosable(bar.menu[static_cast<std::size_t>(item)])) {
                event.kind = InputKind::MenuItem;
                event.index = item;
                Push(event);
            }
            return;
        }
        if (row != layout.barRow) {
            event.kind = InputKind::Pointer;  // anywhere else: the menu closes
            event.pointer = PointerAction::Down;
            Push(event);
            return;
        }
    }
    if (row == layout.barRow) {
        if (!hasBar) return;
        event.kind = InputKind::SoftKey;
        event.index = column < columns_ / 2 ? 0 : 1;
        Push(event);
        return;
    }
    HWND control = ControlAtCell(layout, column, row);
    const Placement* place = PlacementOf(layout, control);
    if (place == nullptr) return;
    int x = 0, y = 0;
    PointOfCell(place->units, place->cells, column, row, &x, &y);
    std::uint64_t now = sys.nowMilliseconds();
    bool again = press_.at != 0 && press_.control == control && press_.row == row && press_.column == column &&
                 now - press_.at <= kDoubleTapMs;
    event.kind = InputKind::Pointer;
    event.pointer = again ? PointerAction::DoubleClick : PointerAction::Down;
    event.x = x;
    event.y = y;
    Push(event);
    press_ = Press{true, control, x, y, row, column, again ? 0 : now};
}

// The release of the press held: the tap's end where it was delivered.
void TerminalFrontEnd::OnRelease() {
    if (!press_.held) return;
    press_.held = false;
    if (!IsWindow(press_.control)) return;
    InputEvent event;
    event.kind = InputKind::Pointer;
    event.pointer = PointerAction::Up;
    event.x = press_.x;
    event.y = press_.y;
    Push(event);
}

// Notches of the wheel over a list or a multi-line edit: a scroll of
// kWheelRows a notch, queued in order with the other input.
void TerminalFrontEnd::OnWheel(const ScreenLayout& layout, int row, int column, int notches) {
    HWND control = ControlAtCell(layout, column, row);
    WindowKind kind = KindOfWindow(control);
    bool scrolls = kind == WindowKind::ListBox ||
                   (kind == WindowKind::Edit && (StyleOfWindow(control) & ES_MULTILINE) != 0);
    if (!scrolls) return;
    scrolls_.push_back(Scroll{control, notches * kWheelRows});
    InputEvent event;
    event.kind = InputKind::Action;
    event.action = ScrollStep;
    event.context = this;
    Push(event);
}

void TerminalFrontEnd::ScrollStep(void* self) {
    auto* front = static_cast<TerminalFrontEnd*>(self);
    if (front->scrolls_.empty()) return;
    Scroll scroll = front->scrolls_.front();
    front->scrolls_.pop_front();
    ScrollShown(scroll.control, scroll.rows);
}

void TerminalFrontEnd::LayOut(HWND dialog) {
    if (IsDialog(dialog)) ApplyLayout(dialog, LayOutDialog(dialog, rows_, columns_));
}

void TerminalFrontEnd::Changed(HWND window, WindowChange change) {
    dirty_ = true;
    if (change == WindowChange::Shown && IsDialog(window) && IsWindowVisible(window)) EnsureStarted();
    if (!started_) return;  // laid out when the terminal is taken
    switch (change) {
        case WindowChange::Created:
        case WindowChange::Shown:
            if (IsDialog(GetParent(window))) LayOut(GetParent(window));
            break;
        case WindowChange::Text: {
            // Shown at once: a load holds the loop while its progress texts change.
            HWND top = TopScreen();
            if (top != nullptr && (window == top || GetParent(window) == top)) Redraw();
            break;
        }
        default:
            break;
    }
}

void TerminalFrontEnd::FollowResize() {
    struct winsize size;
    if (terminalCalls.windowSize(STDOUT_FILENO, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        terminalCalls.cursesResize(size.ws_row, size.ws_col);
    FollowSize();
}

void TerminalFrontEnd::FollowSize() {
    int rows = 0, columns = 0;
    terminalCalls.cursesSize(&rows, &columns);
    if (rows == rows_ && columns == columns_) return;
    rows_ = rows;
    columns_ = columns;
    for (HWND screen : Screens()) LayOut(screen);
    dirty_ = true;
    repaintAll_ = true;
}

void TerminalFrontEnd::Redraw() {
    if (drawing_ || !started_) return;
    drawing_ = true;
    HWND top = TopScreen();
    ScreenLayout layout = top != nullptr ? LayOutDialog(top, rows_, columns_) : LayOutScreen(rows_, columns_, false, 1, 1);
    noticeShown_ = !layout.fits;
    Drawing drawing;
    DrawTerminal(top, layout, rows_, columns_, looks_, BarNote(), &drawing);
    terminalCalls.cursesPlaceCursor(drawing.cursorRow, drawing.cursorColumn, drawing.cursorShown);
    terminalCalls.cursesShow(repaintAll_);
    repaintAll_ = false;
    if (!drawing.overlays.empty()) {
        std::string bytes = OverlayBytes(drawing.overlays);
        sys.writeBytes(STDOUT_FILENO, bytes.data(), bytes.size());
    }
    dirty_ = false;
    drawing_ = false;
}

int RunTerminalProgram(TerminalProgramEntry entry, const char16_t* commandLine) {
    TerminalFrontEnd front;
    InstallFrontEnd(&front.Table());
    std::u16string arguments = commandLine != nullptr ? commandLine : u"";
    int result = entry(ProgramInstance(), nullptr, arguments.data(), SW_SHOW);
    int quit = QuitSignal();
    InstallFrontEnd(nullptr);
    front.Stop();
    ResetWindowSystem();
    if (front.Failed()) {
        if (!front.Error().empty()) std::fprintf(stderr, "pocket-quenvale: %s\n", front.Error().c_str());
        return kTerminalExitNoTerminal;
    }
    return quit != 0 ? kTerminalExitSignalBase + quit : result;
}
