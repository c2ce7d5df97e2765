// The outside calls of the terminal front end (front/terminal): curses,
// through the small procedures of curses_calls.h, and the terminal's
// descriptors, modes, signals and locale, with the C library's own signatures
// where it has them. A test swaps an entry to stand in for the terminal and
// restores defaultTerminalCalls afterwards; the program itself never changes
// the table. Only the terminal front end, the binding (terminal_calls.cpp) and
// tests include this.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/types.h>
#include <termios.h>

#include <cstddef>
#include <cwchar>

#include "front/terminal/curses_calls.h"

struct TerminalCalls {
    CursesStartResult (*cursesStart)(const char* type);
    void (*cursesSetModes)(int escapeDelayMs);
    void (*cursesKeepProgramModes)();
    void (*cursesEnd)();
    void (*cursesTakeBack)();
    void (*cursesSize)(int* rows, int* columns);
    void (*cursesResize)(int rows, int columns);
    bool (*cursesStartColours)();
    void (*cursesErase)();
    void (*cursesPutCell)(int row, int column, const wchar_t* characters, unsigned look);
    void (*cursesPlaceCursor)(int row, int column, bool visible);
    void (*cursesShow)(bool everything);
    void (*cursesRead)(CursesInput* input);
    int (*cursesRestoreBytes)(char* out, int size);
    int (*poll)(struct pollfd* descriptors, nfds_t count, int timeoutMs);
    ssize_t (*read)(int descriptor, void* buffer, std::size_t bytes);
    int (*isatty)(int descriptor);
    int (*tcgetattr)(int descriptor, struct termios* modes);
    int (*tcsetattr)(int descriptor, int when, const struct termios* modes);
    int (*windowSize)(int descriptor, struct winsize* size);  // ioctl TIOCGWINSZ
    int (*sigaction)(int signal, const struct sigaction* action, struct sigaction* previous);
    int (*pipe)(int descriptors[2]);  // both ends non-blocking and close-on-exec
    int (*wcwidth)(wchar_t character);
    std::size_t (*wcrtomb)(char* bytes, wchar_t character, std::mbstate_t* state);
    const char* (*getenv)(const char* name);
    char* (*setlocale)(int category, const char* locale);
    const char* (*localeCodeset)();  // nl_langinfo(CODESET)
};

extern TerminalCalls terminalCalls;

// The table as the program starts with it; tests restore it after swapping entries.
extern const TerminalCalls defaultTerminalCalls;
