// The program's entry procedure.
#include <windows.h>

#include <aygshell.h>

#include "ui/resources/resource.h"
#include "ui/screens.h"
#include "ui/start_screen.h"

// Keeps the instance and the board ID the command line gives, prepares the shell's
// extra controls and runs the start screen until it closes. Returns 0, the exit code.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    screens.instance = instance;
    TakeOpeningBoard(commandLine);
    SHInitExtraControls();
    RunDialog(IDD_START, nullptr, StartDialogProc);
    return 0;
}
