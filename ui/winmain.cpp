// The program's entry procedure.
#include <windows.h>

#include <aygshell.h>

#include "ui/dump.h"
#include "ui/resources/resource.h"
#include "ui/screens.h"
#include "ui/start_screen.h"

// Keeps the instance and the board ID the command line gives, prepares the shell's
// extra controls and runs the start screen until it closes. Returns 0, the exit
// code. A command line that asks for a dump runs that instead, and returns its status.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    screens.instance = instance;
    if (AsksForDump(commandLine)) return RunDump(commandLine);
    TakeOpeningBoard(commandLine);
    SHInitExtraControls();
    RunDialog(IDD_START, nullptr, StartDialogProc);
    return 0;
}
