// The window system as a whole, for the program's start-up and for tests.
#pragma once

#include <windows.h>

// The program's one module, handed to WinMain as its instance.
HINSTANCE ProgramInstance();

// Destroys every window (and frees every window record) and forgets every modal run, timer, queued message, the
// quit request, the focus and the standard output the console holds: the window system as at start. The front end and
// the resource table stay as they are.
void ResetWindowSystem();
