// The desktop's <windows.h> declares WinMain with a narrow command line, for its
// runtime's narrow start-up; the program's WinMain (ui/winmain.cpp) has the
// handheld's wide one. Given to that one file ahead of its own text (-include),
// this names the program's entry ProgramWinMain, which windows/entry.cpp calls.
#pragma once

#include <windows.h>

#define WinMain ProgramWinMain

// The program's entry procedure, as ui/winmain.cpp defines it.
int WINAPI ProgramWinMain(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine, int showCommand);
