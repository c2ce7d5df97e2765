// The program's entry procedure, called by the runtime's start-up.
#pragma once

#include <windows.h>

// Keeps the instance, prepares the shell's extra controls and runs the start
// screen until it closes. Only instance is used. Returns 0, the exit code.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine, int showCommand);
