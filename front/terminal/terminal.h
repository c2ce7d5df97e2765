// The terminal front end, over ncursesw: the program's screens in this terminal,
// laid out to fill it (terminal_layout.h), drawn from platform/user/view.h
// (terminal_draw.h), with the keys of terminal_keys.h and the mouse. Its clock
// is the real one. It draws when the loop waits for input and, for a text,
// at once (a load blocks the loop while its progress marks change). Ctrl+C
// during a load gives up the load's transfer; at any other time it ends the
// program, as SIGTERM and SIGHUP do; the terminal is restored on every way out
// (terminal_signals.h).
#pragma once

#include <windows.h>

// The entry the runtime calls: WinMain's shape.
typedef int (*TerminalProgramEntry)(HINSTANCE, HINSTANCE, LPWSTR, int);

// The statuses the terminal itself gives, beside the entry's (the manual's EXIT
// STATUS names them all).
enum TerminalExit {
    kTerminalExitNoTerminal = 1,   // no terminal to run in, or no encoding for the C locale
    kTerminalExitSignalBase = 128, // + the number of the signal that ended the program
};

// Runs entry in this terminal with commandLine (the program's arguments, as
// WinMain takes them), the front end's part of the help among the resources
// (terminal_help.h), and returns the process's exit status: entry's result,
// kTerminalExitSignalBase + the signal's number when a signal ended the program
// (130 for Ctrl+C outside a load), kTerminalExitNoTerminal when there is no
// terminal to run in (said on standard error). The terminal is taken when a
// screen is first shown.
int RunTerminalProgram(TerminalProgramEntry entry, const char16_t* commandLine);
