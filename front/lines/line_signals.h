// The line reader's signals. Handlers only set flags and wake the reader's
// waits through a pipe. Ctrl+C (SIGINT) while a load waits for its transfer
// gives that load up; at any other time it ends the program, as SIGTERM, SIGHUP
// and SIGQUIT do at any time.
#pragma once

// Installs the handlers and makes the wake pipe: false when the pipe cannot be
// made (no handler is then installed).
bool InstallLineSignals();

// Puts back the actions found at installation and closes the pipe.
void RemoveLineSignals();

// Readable when a handler has run since the last DrainLineSignalWake; -1
// while none is installed.
int LineSignalWake();
void DrainLineSignalWake();

// The signal that asks the program to end, or 0.
int LineQuitSignal();

// Called as the reader waits for a command or a timer: no load runs, and a
// Ctrl+C from now on ends the program.
void NoteNoLoadRuns();

// Called as a load waits on its transfer: a load runs now. Whether Ctrl+C
// gave it up since the last call (taken once).
bool TakeLoadInterrupt();
