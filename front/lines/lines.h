// The line reader: the program's screens read out as plain lines and driven by
// a command a line (line_commands.h), for a terminal that cannot move its
// cursor, a screen reader, an editor's shell or a pipe. Nothing it writes is
// anything but UTF-8 text and line ends. Each screen, as it settles (waits for
// a command with no timer due), is read (screen_reading.h) when its reading
// differs from the one last written for it, and then a prompt names where the
// keys go; a load says one line as it starts and one as it ends. A command
// presses the screen's own keys, soft keys and menu items, so the screens
// decide what it does. Its clock is the real one. Ctrl+C during a load gives
// the load up; at a prompt, Ctrl+C, SIGTERM, SIGHUP and SIGQUIT end the program
// (line_signals.h), as the end of input and `quit` do.
#pragma once

#include <windows.h>

#include <string>

// The entry the runtime calls: WinMain's shape.
typedef int (*LinesProgramEntry)(HINSTANCE, HINSTANCE, LPWSTR, int);

// The statuses the line reader gives beside the entry's, as the terminal reader
// gives them.
enum LinesExit {
    kLinesExitNoReader = 1,       // the signals' wake pipe could not be made, or the output was lost
    kLinesExitSignalBase = 128,   // + the number of the signal that ended the program
};

// Runs entry with commandLine (the program's arguments, as WinMain takes them)
// in lines on the standard input and output, the line reader's part of the
// help among the resources, and returns the process's exit status: entry's
// result (0 after `quit` or the end of input), kLinesExitSignalBase + the
// signal's number when a signal ended the program (130 for Ctrl+C at a
// prompt), kLinesExitNoReader as above. note, when not empty, is written on
// standard error as the first screen settles (why the lines were chosen).
int RunLinesProgram(LinesProgramEntry entry, const char16_t* commandLine, const std::string& note);

// The line reader's part of the help (UTF-8, starting with a blank line).
std::string LinesHelpText();
