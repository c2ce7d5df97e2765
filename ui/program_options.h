// The program's own options, read from WinMain's command line as the system hands
// it over (the desktop's as typed; on Linux each argument in double quotes):
// words at blanks, a word in double quotes running to its closing quote, a
// doubled quote in it standing for one.
//
//   (none), BOARD, or -- BOARD   the reader, opening BOARD's list at once
//   --help, -h                   the help on standard output (the front end's
//                                part of it after the program's), status 0
//   --version, -V                the version on standard output, status 0
//                                (either: 1 when it could not be written)
//   --dump ARGUMENTS             the dump (ui/dump.h), --dump among its
//                                arguments in any place before a "--"; --help or
//                                -h among its options before a "--" is the help
//
// Anything else is refused on standard error with the usage, status 2.
#pragma once

#include <windows.h>

enum {
    kMostWords = 16,  // words a command line may hold
};

// What the command line asks the program to do.
enum class ProgramTask {
    Reader,    // run the screens; board is the board ID to open, or null
    Dump,      // the dump of dumpWords[0, dumpCount): the words after --dump
    Answered,  // the help, the version or a refusal, already printed; status is the exit status
};

struct ProgramOptions {
    ProgramTask task;
    const WCHAR* board;
    const WCHAR* const* dumpWords;
    int dumpCount;
    int status;
};

// Reads commandLine (null: none) and answers what needs no screen and no page.
// The words stay readable until the next call.
ProgramOptions ReadProgramOptions(const WCHAR* commandLine);

// Splits text into words as the command line's are split, each NUL-ended, into
// storage (room for the text's length and a NUL); false when there are more
// than kMostWords or a quote is not closed.
bool SplitWords(const WCHAR* text, WCHAR* storage, const WCHAR* (&words)[kMostWords], int* count);

// Whether text is the ASCII word word, the whole of it.
bool IsWord(const WCHAR* text, const char* word);
