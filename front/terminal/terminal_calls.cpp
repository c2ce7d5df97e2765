// The calls of terminal_calls.h bound to curses (curses_calls.cpp) and the C library.
#include "front/terminal/terminal_calls.h"

#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>

namespace {

// ioctl is variadic, so its address would not fit the table's three-argument entry; this gives it
// a fixed shape.
int WindowSize(int descriptor, struct winsize* size) { return ioctl(descriptor, TIOCGWINSZ, size); }

// pipe2 sets both flags as the pipe is made, so a read of an empty pipe fails with EAGAIN instead
// of waiting.
int NonBlockingPipe(int descriptors[2]) { return pipe2(descriptors, O_NONBLOCK | O_CLOEXEC); }

// std::getenv returns char*, and a function pointer must match the entry's const char* exactly.
const char* GetEnvironment(const char* name) { return std::getenv(name); }

// The answer follows the locale that setlocale last set.
const char* LocaleCodeset() { return nl_langinfo(CODESET); }

}  // namespace

// Designated entries must keep the order of TerminalCalls' members; one left out would be a null
// pointer.
const TerminalCalls defaultTerminalCalls = {
    .cursesStart = CursesStart,
    .cursesSetModes = CursesSetModes,
    .cursesKeepProgramModes = CursesKeepProgramModes,
    .cursesEnd = CursesEnd,
    .cursesTakeBack = CursesTakeBack,
    .cursesSize = CursesSize,
    .cursesResize = CursesResize,
    .cursesStartColours = CursesStartColours,
    .cursesErase = CursesErase,
    .cursesPutCell = CursesPutCell,
    .cursesPlaceCursor = CursesPlaceCursor,
    .cursesShow = CursesShow,
    .cursesRead = CursesRead,
    .cursesRestoreBytes = CursesRestoreBytes,
    .poll = ::poll,
    .read = ::read,
    .isatty = ::isatty,
    .tcgetattr = ::tcgetattr,
    .tcsetattr = ::tcsetattr,
    .windowSize = WindowSize,
    .sigaction = ::sigaction,
    .pipe = NonBlockingPipe,
    .wcwidth = ::wcwidth,
    .wcrtomb = std::wcrtomb,
    .getenv = GetEnvironment,
    .setlocale = std::setlocale,
    .localeCodeset = LocaleCodeset,
};

TerminalCalls terminalCalls = defaultTerminalCalls;
