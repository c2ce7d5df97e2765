// The terminal front end's signals. Handlers only set flags and wake the input
// wait through a pipe; the loop acts on the flags. Ctrl+C while a load waits for
// its transfer gives up that transfer (the front end's transferWait takes the
// load's signals, front_end.h);
// Ctrl+C at any other time, SIGTERM, SIGHUP and SIGQUIT ask the program to end,
// with the terminal restored. A crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT)
// and every other signal whose default action ends a process (SIGALRM, SIGUSR1,
// SIGUSR2, SIGXCPU, the real-time signals, ...) restore the terminal from the
// handler itself, with async-signal-safe calls only, and then take their course.
#pragma once

#include <termios.h>

// Ignores SIGPIPE for the rest of the program, as it starts: a write to a
// closed pipe or connection is then an error its writer sees and reports.
void IgnoreBrokenPipes();

// Installs the handlers (before curses starts, so that curses keeps its own off
// these signals) and makes the wake pipe. False when the pipe cannot be made.
bool InstallTerminalSignals();

// Puts back the handlers found at installation and closes the pipe.
void RemoveTerminalSignals();

// Readable when a handler has run since the last DrainSignalWake.
int SignalWakeDescriptor();
void DrainSignalWake();

// The signal that asks the program to end (SIGINT outside a load, SIGTERM,
// SIGHUP, SIGQUIT), or 0.
int QuitSignal();

// While lent, the terminal belongs to another program the front end started
// and waits for: its Ctrl+C and Ctrl+\ are that program's, not this one's.
// SIGTERM and SIGHUP still end this one, and hang that program up (SIGHUP)
// once NoteLentProcess has named it, so that the end is not held up by it.
void NoteTerminalLent(bool lent);
void NoteLentProcess(int process);

// Whether the terminal's size changed since the last call.
bool TakeResize();

// Called by the input wait: no load runs now. An interrupt that a load did not
// take is dropped.
void NoteInputWait();

// Called as a load waits on its transfer (first in the front end's
// transferWait): a load runs now. What the signals say of it: interrupted,
// Ctrl+C gave it up since the last call (taken once); ending, the program is
// asked to end.
struct LoadSignals {
    bool interrupted;
    bool ending;
};
LoadSignals TakeLoadSignals();

// What a crash handler writes to restore the terminal: bytes for standard
// output and the modes standard input had before curses started.
void SetCrashRestore(const char* bytes, int length, const struct termios* modes);
