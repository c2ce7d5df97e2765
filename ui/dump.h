// Printing a list page or a post as the screens show them, with nothing drawn:
// the program's --dump.
#pragma once

#include <windows.h>

// Whether commandLine (WinMain's) asks for a dump: it begins with --dump.
bool AsksForDump(const WCHAR* commandLine);

// Runs the dump commandLine asks for: "--dump" BOARD [--page N | --post NUMBER]
// [--json], each argument after "--dump" a word, or in double quotes with a
// quote in it doubled. Prints list page N (1 to 10, default 1) of BOARD, or the
// post NUMBER, on standard output as UTF-8: as text (the list's caption, then
// NUMBER<TAB>AUTHOR<TAB>TITLE a row; or the post's lines), page content shown
// through the console's stand-ins for control characters; or, with --json, as
// one JSON object. Returns the exit status: 0 when the page was fetched and read,
// 1 when it could not be fetched (no connection, or the transfer failed before
// any byte of the body), 2 for bad arguments; each failure with one line on
// standard error.
int RunDump(const WCHAR* commandLine);
