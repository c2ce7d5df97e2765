// The headless front end: the program's screens driven by a script (one command a
// line on standard input), their state printed as JSON lines on standard output,
// notes and reasons on standard error. Its clock is virtual: it stands still
// but in `wait`, where it jumps from one timer deadline to the next.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <iosfwd>
#include <string>

#include "platform/front/front.h"
#include "platform/front/headless/script.h"

class HeadlessFrontEnd {
  public:
    HeadlessFrontEnd(std::istream& in, std::ostream& out, std::ostream& err);

    // The table to install with InstallFrontEnd.
    const FrontEnd& Table() const { return table_; }

    // After WinMain has returned with result: reads what is left of the script
    // (dump and trace still work; commands for a screen have none to act on) and
    // returns the exit status: 2 after a line that is not a command, 3 when input
    // ended with a screen still open, result otherwise.
    int Finish(int result);

    // The top screen as one JSON line (no line feed).
    static std::string DumpLine();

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
    std::ostream& out_;
    std::ostream& err_;
    FrontEnd table_;
    std::uint64_t clock_ = 0;
    bool waiting_ = false;
    int deadlinesThisWait_ = 0;
    bool ended_ = false;
    int status_ = -1;  // 2 or 3 once decided
    bool trace_ = false;
    std::deque<InputEvent> events_;
    std::deque<ScriptCommand> actions_;
    long lineNumber_ = 0;
};

// The entry the runtime calls: WinMain's shape.
typedef int (*ProgramEntry)(HINSTANCE, HINSTANCE, LPWSTR, int);

// Runs entry under the headless front end reading in, and returns the exit status
// (see HeadlessFrontEnd::Finish). Leaves the window system as at start.
int RunHeadlessProgram(std::istream& in, std::ostream& out, std::ostream& err, ProgramEntry entry);
