// The headless front end: the program's screens driven by a script (one command a
// line on standard input), their state printed as JSON lines on standard output,
// notes and reasons on standard error. Its clock is virtual: it stands still
// but in `wait`, where it jumps from one timer deadline to the next.
//
// Commands (TEXT is the rest of the line after one space, UTF-8):
//   wait                  deliver what is pending and fire due timers until idle
//   type TEXT             each UTF-16 unit as WM_CHAR to the focused control
//   key NAME              RETURN ESCAPE TAB SHIFT+TAB UP DOWN LEFT RIGHT PRIOR NEXT
//                         HOME END BACK DELETE CTRL+O F1 F2 (any case), as a key
//                         press (F1 and F2 the desktop's soft keys; here keys only)
//   softkey left|right    press a soft key of the top screen's bar
//   menu N                choose item N (from 1) of the open soft-key menu
//   command ID [CODE]     WM_COMMAND MAKEWPARAM(ID, CODE), lParam 0, to the top screen
//   select ID INDEX       tap entry INDEX (from 0) of list box ID, scrolled in first
//   dblclick ID           double tap on list box ID's highlighted entry (below the
//                         rows when none is highlighted)
//   focus ID              SetFocus on control ID of the top screen
//   set ID TEXT           SetWindowTextW on control ID of the top screen
//   setjson ID "TEXT"     the same with TEXT a JSON string literal, for texts that
//                         hold line breaks or other control characters ("a\r\nb")
//   trace on|off          print {"event":"text",...} for each change of a text
//   dump                  print the top screen as one JSON line
// Blank lines and lines starting with '#' are skipped. A command with nothing to
// act on (no screen, no such control, no open menu) is noted on standard error
// and skipped. A line that is no command ends the script with exit status 2.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <iosfwd>
#include <string>

#include "common/script.h"
#include "platform/user/front_end.h"

// The statuses the headless program gives of its own, beside the entry's result
// (its help, programs/headless_main.cpp, names them).
enum HeadlessExit {
    kHeadlessExitBadLine = 2,     // a line that is not a command ended the script
    kHeadlessExitScreenOpen = 3,  // the input ended with a screen still open
};

class HeadlessFrontEnd {
  public:
    // waitOn: as RunHeadlessProgram's.
    HeadlessFrontEnd(std::istream& in, std::ostream& out, std::ostream& err, int waitOn = -1);

    // The table to install with InstallFrontEnd.
    const FrontEnd& Table() const { return table_; }

    // After WinMain has returned with result: reads what is left of the script
    // (dump and trace still work; commands for a screen have none to act on) and
    // returns the exit status: kHeadlessExitBadLine after a line that is not a
    // command, kHeadlessExitScreenOpen when input ended with a screen still
    // open, result otherwise.
    int Finish(int result);

    // The top screen as one JSON line (no line feed).
    static std::string ScreenLine();

  private:
    static std::uint64_t Now(void* self);
    static InputWait NextInput(void* self, std::uint64_t deadline, InputEvent* event);
    static void WindowChanged(void* self, HWND window, WindowChange change);
    static void RunAction(void* self);

    InputWait Next(std::uint64_t deadline, InputEvent* event);
    // Reads and handles one line; false at the end of input or after a bad line.
    bool ReadLine(bool programRunning);
    void Handle(const ScriptCommand& command, bool programRunning);
    void Act(const ScriptCommand& command);
    void Note(const std::string& text);

    std::istream& in_;
    int waitOn_;
    std::ostream& out_;
    std::ostream& err_;
    FrontEnd table_;
    std::uint64_t clock_ = 0;
    bool waiting_ = false;
    int deadlinesThisWait_ = 0;
    bool ended_ = false;
    int status_ = -1;  // a HeadlessExit once decided
    bool trace_ = false;
    std::deque<InputEvent> events_;
    std::deque<ScriptCommand> actions_;
    long lineNumber_ = 0;
};

// The entry the runtime calls: WinMain's shape.
typedef int (*ProgramEntry)(HINSTANCE, HINSTANCE, LPWSTR, int);

// Runs entry under the headless front end reading in, and returns the exit status
// (see HeadlessFrontEnd::Finish). Leaves the window system as at start.
// waitOn: the descriptor in reads from (a DescriptorInput's), on which the
// wait for the next line waits beside the layer while in holds no byte; -1 for
// a stream that holds its whole script (the next line is read at once).
int RunHeadlessProgram(std::istream& in, std::ostream& out, std::ostream& err, ProgramEntry entry, int waitOn = -1);
