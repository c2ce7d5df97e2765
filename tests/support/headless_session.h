// The headless program as a child process driven line by line: the test writes
// script lines, waits for the lines the program prints (a dump, a trace event),
// and looks at the process from /proc while it waits for its next line.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/headless_screen.h"

namespace headless {

// What /proc tells of a running process, in KiB; -1 where it could not be read.
struct Footprint {
    long peakResident = -1;   // VmHWM: the most resident memory since start or ResetPeak
    long resident = -1;       // VmRSS
    long stack = -1;          // VmStk: the main thread's stack as far as it has grown
    long privateDirty = -1;   // Private_Dirty of smaps_rollup: memory of its own it wrote
};

class Session {
  public:
    using Clock = std::chrono::steady_clock;

    // Starts program (through ChildCommand, so PQV_CHILD_STACK_KIB applies) with
    // the environment changed by environment; false in started() when it could not.
    Session(const std::string& program, const std::vector<std::string>& environment);
    ~Session();  // kills the program if it is still running
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    // Writes lines to the program's standard input (each gets its line feed).
    bool Send(const std::vector<std::string>& lines);

    // The next line of standard output that satisfies wanted, skipping others;
    // false, with why, when the program ended or timeoutMs passed first.
    bool AwaitLine(const std::function<bool(const std::string&)>& wanted, int timeoutMs, std::string& line,
                   std::string& why);
    // The next dump line, read into screen.
    bool AwaitDump(Screen& screen, int timeoutMs, std::string& why);

    // The process's memory and stack now.
    Footprint Look() const;
    // Starts VmHWM afresh from the memory resident now (clear_refs 5).
    bool ResetPeak() const;

    // Closes standard input and waits for the program to end; its exit status,
    // or -1 when it was killed (after timeoutMs) or died of a signal.
    int Finish(int timeoutMs);

    // What the program wrote to standard error so far.
    const std::string& Errors() const { return errors_; }

  private:
    // Reads what is ready on standard output and error, waiting until deadline.
    // False once standard output has ended.
    bool Pump(Clock::time_point deadline);

    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int err_ = -1;
    std::string pending_;  // standard output not yet handed out as lines
    std::string errors_;
    bool outEnded_ = false;
};

}  // namespace headless
