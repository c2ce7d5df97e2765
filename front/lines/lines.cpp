// The line reader (lines.h).
#include "front/lines/lines.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "common/utf8.h"
#include "front/lines/line_commands.h"
#include "front/lines/line_signals.h"
#include "front/lines/screen_reading.h"
#include "platform/sys/sys.h"
#include "platform/user/front_end.h"
#include "platform/user/layer_calls.h"
#include "platform/user/layer_help.h"
#include "platform/user/layer_words.h"
#include "platform/user/resources.h"
#include "platform/user/view.h"

namespace {

constexpr const char16_t* kLoadStarts = u"\uB2E4\uC6B4\uB85C\uB4DC \uC911";        // 다운로드 중
constexpr const char16_t* kLoadDone = u"\uC644\uB8CC";                              // 완료
constexpr const char16_t* kLoadFailed = u"\uB2E4\uC6B4\uB85C\uB4DC \uC2E4\uD328";  // 다운로드 실패
constexpr const char16_t* kGiveUp = u"Ctrl+C \uC911\uC9C0";                         // Ctrl+C 중지
constexpr const char16_t* kUnknown = u"\uBAA8\uB974\uB294 \uBA85\uB839";            // 모르는 명령
constexpr const char16_t* kNoSuchRow = u"\uADF8\uB7F0 \uC904\uC774 \uC5C6\uC74C";  // 그런 줄이 없음

constexpr int kReadBytes = 4096;

class LinesFrontEnd {
  public:
    // note: said on standard error as the first screen settles ("" for nothing).
    explicit LinesFrontEnd(const std::string& note)
        : note_(note),
          table_{this, Now, NextInput, WindowChanged, nullptr, TransferWait, Resources, OnTransferNote, OnNotice,
                 nullptr},
          echo_(!sys.isTerminal(0) || !sys.isTerminal(1)) {}

    const FrontEnd& Table() const { return table_; }
    bool OutputLost() const { return outputLost_; }

  private:
    static std::uint64_t Now(void*) { return sys.nowMilliseconds(); }
    static InputWait NextInput(void* self, std::uint64_t deadline, InputEvent* event) {
        return static_cast<LinesFrontEnd*>(self)->Next(deadline, event);
    }
    static void WindowChanged(void* self, HWND window, WindowChange change);
    static bool TransferWait(void* self);
    static const ResourceEntry* Resources(void*);
    static void OnTransferNote(void* self, const TransferNote& note);
    static void OnNotice(void* self, LayerNotice notice) {
        static_cast<LinesFrontEnd*>(self)->Say(NoticeWords(notice));
    }

    // FrontEnd::nextInput: the events a command made, in turn; else the load's
    // last line, then a wait for a timer due, or the screen read, the prompt
    // and the next command.
    InputWait Next(std::uint64_t deadline, InputEvent* event);
    bool Await(int descriptor, std::uint64_t until);
    bool ReadLine(std::u16string* line);
    // A load's first line (once a load), and its last.
    void StartLoad();
    void EndLoad();
    void Settle(bool whole);
    // What a command does: events for the screens, or a line of its own.
    void Act(const ParsedLine& parsed);
    bool PressSoftCommand(const std::u16string& label);
    void HighlightRow(int number);
    void TypeIntoBox(const std::u16string& text);
    void SayCannot() { Say(NoticeWords(LayerNotice::nothingDone)); }
    // "모르는 명령: word", then the words.
    void SayUnknown(const std::u16string& word);
    // One line, made plain; bytes as they stand (a lost output ends the reader).
    void Say(const std::u16string& line) { Write(PlainLine(line) + "\n"); }
    void Write(const std::string& bytes);

    // Events queued for the screens: a key, a typed unit, a step of the
    // reader's own run in its turn among them (an Action).
    void PushKey(UINT key, bool control = false);
    void PushCharacter(char16_t unit);
    void PushStep(void (*step)(void* self));
    // Steps: the fields said once the keys before them have highlighted a
    // row; the screen read again, whole.
    static void SayFieldsStep(void* self);
    static void LookStep(void* self) { static_cast<LinesFrontEnd*>(self)->Settle(true); }

    std::string note_;  // said on standard error as the first screen settles, then emptied
    FrontEnd table_;
    const bool echo_;  // the commands read are written after the prompt (input or output is no terminal)
    std::deque<InputEvent> events_;
    std::map<HWND, std::vector<std::u16string>> written_;  // each screen's reading as last written
    std::string pending_;                                  // input read beyond the last line
    bool inputEnded_ = false;
    bool ended_ = false;
    bool outputLost_ = false;
    bool loadRuns_ = false;
    bool loadFailed_ = false;
    bool offlineSaid_ = false;
    std::u16string cause_;
};

void LinesFrontEnd::WindowChanged(void* self, HWND window, WindowChange change) {
    if (change == WindowChange::Destroyed && KindOfWindow(window) == WindowKind::Dialog)
        static_cast<LinesFrontEnd*>(self)->written_.erase(window);
}

// The step while a load waits on its transfer: its first says the load
// started; Ctrl+C gives it up, and a signal that ends the program does too.
bool LinesFrontEnd::TransferWait(void* self) {
    const bool interrupted = TakeLoadInterrupt();  // first: Ctrl+C from the load's first line on is the load's
    static_cast<LinesFrontEnd*>(self)->StartLoad();
    return interrupted || LineQuitSignal() != 0;
}

const ResourceEntry* LinesFrontEnd::Resources(void*) {
    static const std::string help = LinesHelpText();
    static const ResourceEntry resources[] = {
        {RT_RCDATA, kFrontEndHelpName, 0, help.data(), static_cast<DWORD>(help.size())},
        {nullptr, nullptr, 0, nullptr, 0},
    };
    return resources;
}

// The network gone is said once a load; a failure is kept for the load's
// last line.
void LinesFrontEnd::OnTransferNote(void* self, const TransferNote& note) {
    auto* front = static_cast<LinesFrontEnd*>(self);
    front->StartLoad();
    switch (note.kind) {
        case TransferNote::Kind::waitingForRoute:
            if (!front->offlineSaid_) front->Say(NoNetworkWords() + u" \u2014 " + kGiveUp);
            front->offlineSaid_ = true;
            break;
        case TransferNote::Kind::routeBack:
            break;
        case TransferNote::Kind::failed:
            front->loadFailed_ = true;
            front->cause_ = CauseWords(note.error, note.bodyBytes);
            break;
    }
}

void LinesFrontEnd::StartLoad() {
    if (loadRuns_) return;
    loadRuns_ = true;
    Say(kLoadStarts);
}

void LinesFrontEnd::EndLoad() {
    if (!loadRuns_) return;
    Say(loadFailed_ ? std::u16string(kLoadFailed) + u": " + cause_ : std::u16string(kLoadDone));
    loadRuns_ = loadFailed_ = offlineSaid_ = false;
    cause_.clear();
}

void LinesFrontEnd::Write(const std::string& bytes) {
    if (outputLost_) return;
    if (sys.writeBytes(1, bytes.data(), bytes.size()) < 0) {
        outputLost_ = true;
        ended_ = true;
    }
}

// Waits until descriptor (-1: none) is readable or the clock reaches until,
// doing the layer's work meanwhile: true then; false when a signal asks the
// program to end.
bool LinesFrontEnd::Await(int descriptor, std::uint64_t until) {
    for (bool first = true;; first = false) {
        if (LineQuitSignal() != 0) return false;
        const LayerWait ahead = LayerWaitForInput(first);
        const std::uint64_t now = sys.nowMilliseconds();
        if (descriptor < 0 && now >= until) return true;
        const std::uint64_t wakeAt = std::min(until, ahead.callAgainAt);
        const int timeout = wakeAt == UINT64_MAX ? -1
                                                 : static_cast<int>(std::min<std::uint64_t>(
                                                       wakeAt > now ? wakeAt - now : 0, INT_MAX));
        const int waits[] = {descriptor, LineSignalWake(), ahead.descriptor};
        const int ready = sys.awaitOneReadable(waits, 3, timeout);
        if (ready == 0 && descriptor >= 0) return true;
        if (ready == 1) DrainLineSignalWake();
    }
}

// The next line of input, without its line end; false at the end of input or
// when a signal asks the program to end.
bool LinesFrontEnd::ReadLine(std::u16string* line) {
    for (;;) {
        const std::size_t end = pending_.find('\n');
        if (end != std::string::npos || (inputEnded_ && !pending_.empty())) {
            std::string bytes = pending_.substr(0, end);
            pending_.erase(0, end == std::string::npos ? std::string::npos : end + 1);
            if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
            if (!nls::Utf16FromUtf8(bytes, line)) line->assign(1, u'\uFFFD');
            if (echo_) Write(PlainLine(*line) + "\n");
            return true;
        }
        if (inputEnded_) return false;
        if (!Await(0, UINT64_MAX)) return false;
        char bytes[kReadBytes];
        const long got = sys.readBytes(0, bytes, sizeof bytes);
        if (got <= 0) inputEnded_ = true;
        else pending_.append(bytes, static_cast<std::size_t>(got));
    }
}

InputWait LinesFrontEnd::Next(std::uint64_t deadline, InputEvent* event) {
    for (;;) {
        if (!events_.empty()) {
            *event = events_.front();
            events_.pop_front();
            return InputWait::Event;
        }
        EndLoad();
        NoteNoLoadRuns();
        if (ended_ || LineQuitSignal() != 0) return InputWait::Ended;
        // A timer is due soon (a screen's first load): the screen has not
        // settled yet.
        if (deadline != kNoDeadline) {
            if (!Await(-1, deadline)) return InputWait::Ended;
            return InputWait::Deadline;
        }
        HWND top = TopScreen();
        if (top == nullptr) return InputWait::Ended;
        if (!note_.empty()) {
            const std::string line = note_ + "\n";
            sys.writeBytes(2, line.data(), line.size());
            note_.clear();
        }
        Settle(false);
        Write(PlainLine(PromptOf(top)));
        std::u16string line;
        if (!ReadLine(&line)) {
            Write("\n");
            ended_ = true;
            return InputWait::Ended;
        }
        Act(ParseLine(line, KeyPlaceOf(top) == KeyPlace::box));
    }
}

// Writes the top screen's reading when it differs from the one last written
// for it (whole: always).
void LinesFrontEnd::Settle(bool whole) {
    HWND top = TopScreen();
    if (top == nullptr) return;
    std::vector<std::u16string> reading = ReadingOf(top);
    auto written = written_.find(top);
    if (!whole && written != written_.end() && written->second == reading) return;
    for (const std::u16string& line : reading) Say(line);
    written_[top] = std::move(reading);
}

void LinesFrontEnd::PushKey(UINT key, bool control) {
    InputEvent event;
    event.kind = InputKind::Key;
    event.key = key;
    event.control = control;
    events_.push_back(event);
}

void LinesFrontEnd::PushCharacter(char16_t unit) {
    InputEvent event;
    event.kind = InputKind::Character;
    event.character = unit;
    events_.push_back(event);
}

void LinesFrontEnd::PushStep(void (*step)(void* self)) {
    InputEvent event;
    event.kind = InputKind::Action;
    event.action = step;
    event.context = this;
    events_.push_back(event);
}

void LinesFrontEnd::SayFieldsStep(void* self) {
    auto* front = static_cast<LinesFrontEnd*>(self);
    HWND top = TopScreen();
    const std::u16string fields = top != nullptr ? FieldsOf(top) : u"";
    if (fields.empty()) front->SayCannot();
    else front->Say(fields);
}

// Highlights row number (from 1) of the list the keys go to, as its keys do:
// the first row, then down.
void LinesFrontEnd::HighlightRow(int number) {
    PushKey(VK_HOME);
    for (int row = 1; row < number; ++row) PushKey(VK_DOWN);
}

// The one-line box emptied (End, then a Backspace a unit), text typed into it
// (a character a unit; control characters are none) and Enter.
void LinesFrontEnd::TypeIntoBox(const std::u16string& text) {
    PushKey(VK_END);
    for (std::size_t units = TextOfWindow(KeyTargetOf(TopScreen())).size(); units > 0; --units) PushKey(VK_BACK);
    for (char16_t unit : text)
        if (unit >= 0x20 && unit != 0x7F) PushCharacter(unit);
    PushKey(VK_RETURN);
}

// Presses the soft-key command of label: a key of its own, or an item of a
// key's menu (the key, then the item). False when the screen has none.
bool LinesFrontEnd::PressSoftCommand(const std::u16string& label) {
    SoftKeyBarView bar;
    if (!ViewSoftKeyBar(SoftKeyBarOf(TopScreen()), &bar)) return false;
    for (std::size_t key = 0; key < bar.keys.size(); ++key) {
        const std::vector<SoftMenuItemView>& menu = bar.keyMenus[key];
        InputEvent event;
        event.kind = InputKind::SoftKey;
        event.index = static_cast<int>(key);
        if (menu.empty() && bar.keys[key] == label) {
            events_.push_back(event);
            return true;
        }
        for (std::size_t item = 0; item < menu.size(); ++item) {
            if (menu[item].text != label || !menu[item].enabled || menu[item].separator || menu[item].popup) continue;
            events_.push_back(event);
            event.kind = InputKind::MenuItem;
            event.index = static_cast<int>(item);
            events_.push_back(event);
            return true;
        }
    }
    return false;
}

void LinesFrontEnd::SayUnknown(const std::u16string& word) {
    Say(std::u16string(kUnknown) + u": " + word);
    Write(LineWordsHelp());
}

void LinesFrontEnd::Act(const ParsedLine& parsed) {
    HWND top = TopScreen();
    const KeyPlace place = KeyPlaceOf(top);
    switch (parsed.command) {
        case LineCommand::openRow:
            if (parsed.number > EntriesOfKeyTarget(top)) return Say(kNoSuchRow);
            HighlightRow(parsed.number);
            return PushKey(VK_RETURN);
        case LineCommand::fields:
            if (parsed.number > 0) {
                if (parsed.number > EntriesOfKeyTarget(top)) return Say(kNoSuchRow);
                HighlightRow(parsed.number);
            }
            return PushStep(SayFieldsStep);
        case LineCommand::nextPage:
        case LineCommand::previousPage:
            if (place != KeyPlace::list) return SayCannot();
            return PushCharacter(parsed.command == LineCommand::nextPage ? u']' : u'[');
        case LineCommand::firstPage:
            if (!PressSoftCommand(kFirstPageLabel)) SayCannot();
            return;
        case LineCommand::refresh:
            if (!PressSoftCommand(kRefreshLabel)) SayCannot();
            return;
        case LineCommand::back:
            if (Screens().size() < 2) return SayCannot();
            return PushKey(VK_ESCAPE);
        case LineCommand::browser:
            if (place != KeyPlace::list && place != KeyPlace::text) return SayCannot();
            return PushKey('O', true);
        case LineCommand::look:
            return PushStep(LookStep);
        case LineCommand::quit:
            ended_ = true;
            return;
        case LineCommand::help:
            return Write(LineWordsHelp());
        case LineCommand::softKey:
            if (!PressSoftCommand(parsed.text)) SayUnknown(parsed.text);
            return;
        case LineCommand::boxText:
            return TypeIntoBox(parsed.text);
        case LineCommand::nothing:
            // On the box's screen, the box's text as it stands.
            if (place == KeyPlace::box && !TextOfWindow(KeyTargetOf(top)).empty()) PushKey(VK_RETURN);
            return;
        case LineCommand::unknown:
            return SayUnknown(parsed.text);
    }
}

}  // namespace

std::string LinesHelpText() {
    return "\n"
           "With --lines (and where TERM is dumb or not set), the screens are read out in\n"
           "plain lines, UTF-8, and each line of input is a command. On the start screen a\n"
           "line is the board ID (an empty one: the ID in brackets); elsewhere:\n" +
           LineWordsHelp() +
           "Ctrl+C gives up a page that is loading; at a prompt it ends the program\n"
           "(status 130), as the end of input and q do (status 0).\n"
           "\n"
           "Environment:\n" +
           LayerEnvironmentHelp();
}

int RunLinesProgram(LinesProgramEntry entry, const char16_t* commandLine, const std::string& note) {
    if (!InstallLineSignals()) {
        std::fprintf(stderr, "pocket-quenvale: cannot make the signal pipe\n");
        return kLinesExitNoReader;
    }
    LinesFrontEnd front(note);
    InstallFrontEnd(&front.Table());
    std::u16string arguments = commandLine != nullptr ? commandLine : u"";
    const int result = entry(ProgramInstance(), nullptr, arguments.data(), SW_SHOW);
    const int quit = LineQuitSignal();
    InstallFrontEnd(nullptr);
    RemoveLineSignals();
    ResetWindowSystem();
    if (quit != 0) return kLinesExitSignalBase + quit;
    return front.OutputLost() ? kLinesExitNoReader : result;
}
