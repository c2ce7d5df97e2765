/*
 * Runs a script from standard input against a program in another process and turns its lines into
 * window messages, key input and checks. Run tries the desktop's own verbs first and gives other
 * lines to the shared parser and Handle; verbs that act on the program mostly end in Settle, so
 * the next line meets a program that has reacted. Screen lines go to standard output and remarks
 * to standard error. A failed check only sets failed_, so the script runs on and the exit status
 * tells of it at the end.
 */
#include "windows/driver/script_mode.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <utility>
#include <vector>

#include "common/screen_line.h"
#include "common/script.h"
#include "windows/driver/program.h"
#include "windows/driver/report.h"
#include "windows/driver/screen_line.h"
#include "windows/driver/screens.h"
#include "windows/driver/templates.h"
#include "windows/driver/wide_text.h"
#include "windows/load_hint.h"

namespace {

// Milliseconds the program has to exit once the input has ended and no screen is open.
constexpr DWORD kExitTimeout = 15000;
constexpr ULONGLONG kQuietPeriod = 300;  // milliseconds the screen line must stay the same to end a wait
// Limits both how long wait goes on and how long loading looks for a load to begin.
constexpr ULONGLONG kLongestWait = 60000;
// loading: the probes of the screen while its load runs, how far apart, and how
// soon each must be answered.
constexpr int kLoadProbes = 10;
constexpr DWORD kProbeEvery = 100;
constexpr UINT kAnswerWithin = 200;

// Runs while the calling thread shares the program's input state: its focus,
// active window and key state.
class SharedInput {
  public:
    explicit SharedInput(DWORD programThread) : thread_(programThread) {
        // SetFocus and SetActiveWindow act only on windows of the calling thread's input queue, so
        // the two queues are joined for the life of this object. A failed attach is remembered,
        // and the destructor then has nothing to undo.
        attached_ = AttachThreadInput(GetCurrentThreadId(), thread_, TRUE) != FALSE;
    }
    ~SharedInput() {
        if (attached_) AttachThreadInput(GetCurrentThreadId(), thread_, FALSE);
    }
    // A copy would detach the same pair of threads twice.
    SharedInput(const SharedInput&) = delete;
    SharedInput& operator=(const SharedInput&) = delete;

  private:
    DWORD thread_;
    bool attached_ = false;
};

// Holds what must last from one script line to the next: the program, the texts seen by trace, the
// mark and the open menu.
class ScriptRun {
  public:
    explicit ScriptRun(const std::wstring& program) : programPath_(program) {}
    int Run();

  private:
    void Note(const std::string& text) {
        std::fprintf(stderr, "line %ld: %s\n", lineNumber_, text.c_str());
        std::fflush(stderr);
    }
    // Flushed line by line, so that whoever reads the pipe gets the answer to a command before the
    // next one runs.
    void Print(const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    void Handle(const ScriptCommand& command);
    void Wait();
    void Type(const std::u16string& text);
    void Key(UINT key, bool shift, bool control);
    void SoftKey(HWND top, int index);
    void Menu(HWND top, int index);
    void Close(HWND top);
    // The desktop's own verbs (script_mode.h), each with its milliseconds (0
    // for those that take none).
    void CloseTop(ULONGLONG);
    void Loading(ULONGLONG);
    void Loaded(ULONGLONG most);
    void Mark(ULONGLONG);
    void Rested(ULONGLONG most);
    // Runs line when it is one of the desktop's own verbs; false otherwise.
    bool RunDesktopVerb(const std::string& line);
    void ListBoxTap(HWND top, const ScriptCommand& command);
    HWND ControlOf(HWND top, int id);

    std::wstring programPath_;
    ProgramUnderTest program_;
    std::vector<DialogTemplateInfo> templates_;
    long lineNumber_ = 0;
    // trace on: the texts of the top screen's controls as last seen, by screen
    // and control; a change seen is printed as the headless program prints it,
    // as the driver looks (between its lines, and every few milliseconds while
    // it waits), so that a text set and replaced between two looks goes unseen.
    bool tracing_ = false;
    std::map<std::pair<HWND, int>, std::wstring> seenTexts_;
    void Trace();
    bool failed_ = false;  // a check of the driver's own verbs failed
    // mark: what the program held then, which rested waits to see again.
    ProgramUnderTest::Holdings marked_;
    // False until a mark has been counted; a later mark that fails clears it again.
    bool markedOnce_ = false;
    // The popup opened by softkey: its screen and its items' commands.
    HWND menuScreen_ = nullptr;
    // Left filled after the menu closes, so menuScreen_ decides whether these may be used.
    std::vector<UINT> menuCommands_;
};

int ScriptRun::Run() {
    templates_ = ReadDialogTemplates(programPath_);
    // Start also fails when the program came up without a screen, so End is called here too.
    if (!program_.Start(programPath_)) {
        std::fprintf(stderr, "cannot start %s, or it showed no screen\n", Utf8(programPath_).c_str());
        program_.End(kScriptExitNotStarted);
        return kScriptExitNotStarted;
    }
    for (std::string line; std::getline(std::cin, line);) {
        ++lineNumber_;
        // Standard input is in binary mode, so a CRLF script leaves "dump\r" here, which must
        // become "dump" to match.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (RunDesktopVerb(line)) continue;
        ScriptCommand command;
        std::string reason;
        if (!ParseScriptLine(line, &command, &reason)) {
            Note(reason);
            program_.End(kScriptExitBadLine);
            return kScriptExitBadLine;
        }
        Handle(command);
    }
    // A failed check outranks an open screen: with both, the status is 5 and not 3.
    if (failed_) {
        program_.End(kScriptExitCheckFailed);
        return kScriptExitCheckFailed;
    }
    if (program_.Running() && program_.TopScreen() != nullptr) {
        program_.End(kScriptExitScreenOpen);
        return kScriptExitScreenOpen;
    }
    int code = program_.AwaitExit(kExitTimeout);
    if (code < 0) {
        program_.End(kScriptExitScreenOpen);
        return kScriptExitScreenOpen;
    }
    return code;
}

// Works in three stages: verbs that need no screen, verbs that need the top screen, and verbs that
// need one of its controls. A missing screen or control is noted and the command skipped, without
// ending the script.
void ScriptRun::Handle(const ScriptCommand& command) {
    switch (command.verb) {
        case ScriptVerb::Nothing:
            return;
        case ScriptVerb::Dump:
            Print(ScreenLine(program_, templates_));
            return;
        case ScriptVerb::Trace:
            tracing_ = command.on;
            // Forgetting the old texts makes the Trace that follows record the current ones
            // silently, as the baseline for later changes.
            seenTexts_.clear();
            if (tracing_) Trace();
            return;
        case ScriptVerb::Wait:
            Wait();
            return;
        default:
            break;
    }
    HWND top = program_.Running() ? program_.TopScreen() : nullptr;
    if (top == nullptr) {
        Note("no screen is open");
        return;
    }
    switch (command.verb) {
        case ScriptVerb::Type:
            Type(command.text);
            return;
        case ScriptVerb::Key:
            Key(command.key, command.shift, command.control);
            return;
        case ScriptVerb::SoftKey:
            SoftKey(top, command.number);
            return;
        case ScriptVerb::Menu:
            Menu(top, command.number);
            return;
        case ScriptVerb::Command:
            // The id goes into the low word and the number into the high word, where WM_COMMAND
            // carries the notification code: id 5 with number 1 gives 0x00010005. Posting returns
            // at once, even if the handler opens a modal dialog.
            PostMessageW(top, WM_COMMAND, MAKEWPARAM(command.id, command.number), 0);
            program_.Settle();
            return;
        default:
            break;
    }
    HWND control = ControlOf(top, command.id);
    if (control == nullptr) return;
    switch (command.verb) {
        case ScriptVerb::Focus: {
            // Leaving this block detaches the threads again before Settle runs.
            SharedInput shared(program_.ThreadId());
            SetFocus(control);
            break;
        }
        case ScriptVerb::Set: {
            std::wstring text(command.text.begin(), command.text.end());
            DWORD_PTR answer = 0;
            // Allows 30 seconds and does not give up on a window that seems hung, unlike Ask,
            // since setting a long text can keep the control busy. The system carries the string
            // across to the other process.
            SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_NORMAL, 30000,
                                &answer);
            break;
        }
        case ScriptVerb::Select:
        case ScriptVerb::DoubleClick:
            ListBoxTap(control, command);
            break;
        default:
            break;
    }
    program_.Settle();
}

HWND ScriptRun::ControlOf(HWND top, int id) {
    HWND control = GetDlgItem(top, id);
    if (control == nullptr)
        Note("screen " + std::to_string(TemplateOfScreen(templates_, top)) + " has no control " + std::to_string(id));
    return control;
}

namespace {

// Whether the top screen's title bar says a load runs.
bool LoadRuns(HWND top) {
    // For another process's top-level window GetWindowTextW reads the caption the system keeps and
    // sends no message, so this look does not wait for the program's thread as Text would.
    wchar_t caption[512] = {};
    return top != nullptr && GetWindowTextW(top, caption, 512) > 0 && CaptionSaysLoading(caption);
}

// Whether top's caption fits its title bar as the system reports it
// (GetTitleBarInfo: the bar but the icon, less the three boxes), measured in
// the caption font: a caption that does not is cut at its end by the system.
bool CaptionFits(HWND top, std::string* measured) {
    TITLEBARINFO bar = {};
    bar.cbSize = sizeof bar;
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    // If the system reports no measures there is nothing to compare, so the caption counts as
    // fitting and measured stays empty.
    if (!GetTitleBarInfo(top, &bar) || !SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return true;
    const std::wstring caption = Text(top);
    HDC dc = GetDC(nullptr);
    HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
    HGDIOBJ previous = SelectObject(dc, font);
    SIZE extent = {};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
    // A font must not be deleted while it is selected into a device context, so the previous one
    // goes back first.
    SelectObject(dc, previous);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    // With a bar from 30 to 430 and boxes 36 wide, room is 400 - 108 = 292: a caption of 292
    // pixels fits and one of 293 does not.
    const LONG room = (bar.rcTitleBar.right - bar.rcTitleBar.left) - 3 * GetSystemMetrics(SM_CXSIZE);
    *measured = std::to_string(extent.cx) + " px of caption in " + std::to_string(room) + " px of title bar";
    return extent.cx <= room;
}

}  // namespace

bool ScriptRun::RunDesktopVerb(const std::string& line) {
    // One signature for the whole table lets the verbs be called through a member pointer; those
    // without a time get 0 and ignore it.
    static const struct {
        const char* word;
        bool takesMs;  // "WORD MS"; else the word alone
        void (ScriptRun::*run)(ULONGLONG);
    } kVerbs[] = {{"close", false, &ScriptRun::CloseTop},  {"loading", false, &ScriptRun::Loading},
                  {"loaded", true, &ScriptRun::Loaded},     {"mark", false, &ScriptRun::Mark},
                  {"rested", true, &ScriptRun::Rested}};
    for (const auto& verb : kVerbs) {
        const std::string word = verb.word;
        if (!verb.takesMs && line == word) {
            (this->*verb.run)(0);
            return true;
        }
        // The rfind from position 0 is a prefix test. For "loaded 5000" the number starts at
        // offset 7, the word and its space; "loaded" alone matches nothing here and goes on to the
        // parser.
        if (verb.takesMs && line.rfind(word + " ", 0) == 0) {
            (this->*verb.run)(std::strtoull(line.c_str() + word.size() + 1, nullptr, 10));
            return true;
        }
    }
    return false;
}

void ScriptRun::CloseTop(ULONGLONG) {
    HWND top = program_.TopScreen();
    if (top == nullptr) Note("no screen is open");
    else Close(top);
}

void ScriptRun::Loading(ULONGLONG) {
    const ULONGLONG deadline = GetTickCount64() + kLongestWait;
    HWND top = nullptr;
    // The assignment inside the condition keeps the very window whose caption showed the load, and
    // the probes below go to that one.
    while (!LoadRuns(top = program_.TopScreen())) {
        if (GetTickCount64() >= deadline || !program_.Running()) {
            Note("loading: no load ran");
            failed_ = true;
            return;
        }
        Sleep(5);
    }
    std::string measured;
    if (!CaptionFits(top, &measured)) {
        Note("loading: the title bar cuts the load hint away (" + measured + "): " + Utf8(Text(top)));
        failed_ = true;
    } else {
        Note("loading: the title bar shows the load hint whole (" + measured + ")");
    }
    const ULONGLONG start = GetTickCount64();
    std::string shown;
    for (int probe = 0; probe < kLoadProbes; ++probe) {
        const ULONGLONG sent = GetTickCount64();
        DWORD_PTR answer = 0;
        // WM_NULL asks nothing of the window, so the time taken shows how long the program's
        // thread needs to get round to its messages.
        const bool answered = SendMessageTimeoutW(top, WM_NULL, 0, 0, SMTO_NORMAL, kAnswerWithin, &answer) != 0;
        const ULONGLONG took = GetTickCount64() - sent;
        Note("loading: +" + std::to_string(sent - start) + " ms: WM_NULL answered " +
             (answered ? "in " + std::to_string(took) + " ms" : "never"));
        // Probing goes on after a miss, so the notes give the times of all the probes.
        if (!answered || took > kAnswerWithin) failed_ = true;
        const std::string now = ScreenLine(program_, templates_);
        // The screen is noted when it differs from the last probe's; the first is noted because
        // shown starts empty.
        if (now != shown) Note("loading: +" + std::to_string(GetTickCount64() - start) + " ms: " + now);
        shown = now;
        Sleep(kProbeEvery);
    }
}

void ScriptRun::Loaded(ULONGLONG most) {
    const ULONGLONG start = GetTickCount64();
    // LoadRuns is false for a null window, so having no top screen ends this wait as well.
    while (LoadRuns(program_.TopScreen())) {
        if (GetTickCount64() - start > most) {
            Note("loaded: the load still ran after " + std::to_string(most) + " ms");
            failed_ = true;
            return;
        }
        Sleep(5);
    }
    Note("loaded: the load ended " + std::to_string(GetTickCount64() - start) + " ms later");
}

void ScriptRun::Mark(ULONGLONG) {
    // A new mark replaces the earlier one, and rested compares with the latest.
    markedOnce_ = program_.Count(&marked_);
    if (!markedOnce_) {
        Note("mark: the program's threads and connections could not be counted");
        failed_ = true;
        return;
    }
    Note("mark: " + std::to_string(marked_.threads) + " threads, " + std::to_string(marked_.connections) + " connections");
}

void ScriptRun::Rested(ULONGLONG most) {
    if (!markedOnce_) {
        Note("rested: no mark to come back to");
        failed_ = true;
        return;
    }
    const ULONGLONG start = GetTickCount64();
    ProgramUnderTest::Holdings now;
    // This first count is for the notes alone; the loop counts afresh before it decides.
    if (program_.Count(&now))
        Note("rested: " + std::to_string(now.threads) + " threads, " + std::to_string(now.connections) +
             " connections to begin with");
    for (;;) {
        if (!program_.Count(&now)) {
            Note("rested: the program's threads and connections could not be counted");
            failed_ = true;
            return;
        }
        // Both counts must be down in the same look. After a mark of 9 threads and 1 connection,
        // 10 and 0 keeps waiting while 8 and 1 ends it.
        if (now.threads <= marked_.threads && now.connections <= marked_.connections) break;
        // Checked after the comparison, so "rested 0" still succeeds when the program is already
        // back at its mark.
        if (GetTickCount64() - start > most) {
            Note("rested: after " + std::to_string(most) + " ms the program still held " +
                 std::to_string(now.threads) + " threads, " + std::to_string(now.connections) + " connections");
            failed_ = true;
            return;
        }
        Sleep(20);
    }
    Note("rested: " + std::to_string(now.threads) + " threads, " + std::to_string(now.connections) + " connections, " +
         std::to_string(GetTickCount64() - start) + " ms later");
}

// Compares the texts of the top screen's controls with those last seen and prints the differences.
// It sees only what is there when called, so Wait calls it on every round.
void ScriptRun::Trace() {
    if (!tracing_) return;
    HWND top = program_.TopScreen();
    if (top == nullptr) return;
    const int screen = TemplateOfScreen(templates_, top);
    for (HWND child = GetWindow(top, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[16] = {};
        GetClassNameW(child, name, 16);
        if (lstrcmpiW(name, L"ListBox") == 0) continue;
        const int id = GetDlgCtrlID(child);
        const std::wstring text = Text(child);
        // try_emplace stores the text only when the control is new. A first "A" is stored
        // silently, a later "B" is printed, and "B" again is skipped.
        auto [seen, added] = seenTexts_.try_emplace({top, id}, text);
        if (!added && seen->second == text) continue;
        seen->second = text;
        if (added) continue;  // the text as the screen opened, or as tracing began
        Print(TextChangeLine(screen, id, std::u16string(text.begin(), text.end())));
    }
}

void ScriptRun::Wait() {
    const ULONGLONG deadline = GetTickCount64() + kLongestWait;
    // Tracing looks ten times as often, to miss fewer texts that are soon replaced.
    const DWORD look = tracing_ ? 5 : 50;
    std::string last;
    ULONGLONG sameSince = 0;
    for (;;) {
        program_.Settle();
        if (!program_.Running()) return;
        // Comes before the load test, whose continue would otherwise hide the changes made while a
        // load runs.
        Trace();
        // A load runs beside the screen, which answers meanwhile: its title bar says so.
        if (LoadRuns(program_.TopScreen()) && GetTickCount64() < deadline) {
            Sleep(look);
            continue;
        }
        // last starts empty, so the first line counts as a change and starts the quiet period. If
        // the line last changed at 1000 ms, the wait ends at the first look from 1300 ms on.
        std::string now = ScreenLine(program_, templates_);
        ULONGLONG time = GetTickCount64();
        if (now != last) {
            last = now;
            sameSince = time;
        } else if (time - sameSince >= kQuietPeriod) {
            return;
        }
        // Past the deadline a running load no longer skips this part, so the loop ends here at the
        // latest.
        if (time >= deadline) {
            Note("wait: the program was still changing after " + std::to_string(kLongestWait / 1000) + " s");
            return;
        }
        Sleep(look);
    }
}

void ScriptRun::Type(const std::u16string& text) {
    HWND focus = program_.Focus();
    if (focus == nullptr) focus = program_.TopScreen();
    // The 1 is the repeat count. A character outside the basic plane is two units and arrives as
    // two messages.
    for (char16_t unit : text) PostMessageW(focus, WM_CHAR, unit, 1);
    program_.Settle();
}

void ScriptRun::Key(UINT key, bool shift, bool control) {
    HWND top = program_.TopScreen();
    // SendInput feeds whichever window has the foreground, not a chosen one, so the program's
    // screen must be there first. The threads are detached again before the keys go out.
    if (GetForegroundWindow() != top) {
        SharedInput shared(program_.ThreadId());
        SetForegroundWindow(top);
        SetActiveWindow(top);
    }
    std::vector<INPUT> inputs;
    auto press = [&](WORD virtualKey, bool up) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = virtualKey;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        // The arrows, Home, End, Page Up, Page Down, Insert and Delete share scan codes with the
        // numeric keypad; the extended flag marks them as the separate keys.
        if (virtualKey >= VK_PRIOR && virtualKey <= VK_DELETE) input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
        inputs.push_back(input);
    };
    // Modifiers go down before the key and up after it: CTRL+O is Control down, O down, O up,
    // Control up.
    if (shift) press(VK_SHIFT, false);
    if (control) press(VK_CONTROL, false);
    press(static_cast<WORD>(key), false);
    press(static_cast<WORD>(key), true);
    if (control) press(VK_CONTROL, true);
    if (shift) press(VK_SHIFT, true);
    // One call for the whole sequence, so that other input cannot fall between the modifiers and
    // the key.
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    program_.Settle();
}

void ScriptRun::SoftKey(HWND top, int index) {
    // The type is written ::SoftKey because inside the class the method hides its name.
    std::vector<::SoftKey> keys = SoftKeysOf(top, FindTemplate(templates_, TemplateOfScreen(templates_, top)));
    if (keys.empty()) {
        Note("softkey: the screen has no soft-key bar");
        return;
    }
    if (index >= static_cast<int>(keys.size())) {
        Note("softkey: the bar has " + std::to_string(keys.size()) + " keys");
        return;
    }
    const ::SoftKey& key = keys[static_cast<std::size_t>(index)];
    // A popup is not opened on the screen: its commands are only remembered for a later menu line,
    // so there is nothing to settle.
    if (key.opensMenu) {
        menuScreen_ = top;
        menuCommands_ = key.menu;
        return;
    }
    menuScreen_ = nullptr;
    PostMessageW(top, WM_COMMAND, MAKEWPARAM(key.command, 0), 0);
    program_.Settle();
}

void ScriptRun::Menu(HWND top, int index) {
    // A menu belongs to the screen it was opened on, so when another screen has come to the top it
    // counts as closed.
    if (menuScreen_ != top) {
        Note("menu: no menu is open");
        return;
    }
    if (index >= static_cast<int>(menuCommands_.size())) {
        Note("menu: the open menu has " + std::to_string(menuCommands_.size()) + " items");
        return;
    }
    // One pick uses the menu up, and another needs a new softkey. An index out of range returns
    // above and leaves it open.
    menuScreen_ = nullptr;
    PostMessageW(top, WM_COMMAND, MAKEWPARAM(menuCommands_[static_cast<std::size_t>(index)], 0), 0);
    program_.Settle();
}

void ScriptRun::Close(HWND top) {
    PostMessageW(top, WM_SYSCOMMAND, SC_CLOSE, 0);
    program_.Settle();
}

// Taps a list box by mouse messages at a place worked out from its row height and scroll position.
// Handle settles the program afterwards.
void ScriptRun::ListBoxTap(HWND listBox, const ScriptCommand& command) {
    wchar_t name[16] = {};
    GetClassNameW(listBox, name, 16);
    if (lstrcmpiW(name, L"ListBox") != 0) {
        Note("control " + std::to_string(command.id) + " is not a list box");
        return;
    }
    const int count = static_cast<int>(Ask(listBox, LB_GETCOUNT, 0, 0));
    const int height = static_cast<int>(Ask(listBox, LB_GETITEMHEIGHT, 0, 0));
    const int selection = static_cast<int>(Ask(listBox, LB_GETCURSEL, 0, 0));
    RECT client = {};
    GetClientRect(listBox, &client);
    // Keeps the division below from dividing by zero when the height is 0 or did not come.
    const int rowHeight = height > 0 ? height : 1;
    // Whole rows only: 100 pixels with rows of 16 give 6.
    const int rows = (client.bottom - client.top) / rowHeight;
    // The row of entry index from the top of the list box, the entry scrolled in first.
    auto rowOf = [&](int index) {
        int top = static_cast<int>(Ask(listBox, LB_GETTOPINDEX, 0, 0));
        if (index < top || index >= top + rows) {
            Ask(listBox, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
            // The list box may not scroll as far as asked, so the top is read again. With 20
            // entries and 6 rows, asking for 18 can stop at 14, which puts entry 18 in row 4.
            top = static_cast<int>(Ask(listBox, LB_GETTOPINDEX, 0, 0));
        }
        return index - top;
    };
    if (command.verb == ScriptVerb::Select) {
        if (command.number >= count) {
            Note("select: list box " + std::to_string(command.id) + " has " + std::to_string(count) + " entries");
            return;
        }
        // Aims at the middle of the row: row 4 of height 16 gives 4 * 16 + 8 = 72.
        LPARAM at = MAKELPARAM(4, rowOf(command.number) * rowHeight + rowHeight / 2);
        PostMessageW(listBox, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(listBox, WM_LBUTTONUP, 0, at);
        return;
    }
    // A double tap on the highlighted entry, or below the rows when none is.
    int y = selection >= 0 ? rowOf(selection) * rowHeight + rowHeight / 2 : rows * rowHeight;
    // With no selection y is just under the last whole row, 6 * 16 = 96 in a box 100 pixels high.
    LPARAM at = MAKELPARAM(4, y);
    PostMessageW(listBox, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageW(listBox, WM_LBUTTONUP, 0, at);
}

}  // namespace

int RunScript(const std::wstring& program) {
    // Text mode would turn each line feed written into CRLF, and would take a Ctrl+Z in the script
    // for its end. Both modes must be set before Run reads or prints.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
    ScriptRun run(program);
    return run.Run();
}
