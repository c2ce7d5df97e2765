// The program's entry procedure and its name. The handheld's runtime (and the
// Linux programs, programs/) call WinMain, with a wide command line. The
// desktop's <windows.h> declares WinMain with a narrow one, for its runtime's
// narrow start-up: there the entry ui/winmain.cpp defines is named
// ProgramWinMain, which the desktop's process entry (windows/entry.cpp) calls.
#pragma once

#include <windows.h>

#include "board/desktop.h"

#if PQV_DESKTOP_WINDOWS
#define WinMain ProgramWinMain
int WINAPI ProgramWinMain(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine, int showCommand);
#endif
