// Printing a list page or a post as the screens show them, with nothing drawn:
// the program's --dump.
#pragma once

#include <windows.h>

#include "ui/exit_status.h"

// Runs the dump that words[0, count) ask for, the words after the command line's
// "--dump": BOARD [--page N | --post NUMBER] [--json]. Prints list page N (1 to 10, default 1) of BOARD, or the
// post NUMBER, on standard output as UTF-8: as text (the list's caption, then
// POST<TAB>NUMBER<TAB>AUTHOR<TAB>TITLE a row, POST the post's own number, the
// one --post takes, and NUMBER the one the list shows; or the post's lines),
// page content shown through the console's stand-ins for control characters;
// or, with --json, as one JSON object. Returns the exit status (exit_status.h);
// each but kExitDone with one line on standard error.
int RunDump(const WCHAR* const* words, int count);
