// The process entry on desktop Windows: the runtime's start-up calls wWinMain
// (-municode) and ends the process with its result, the program's WinMain's.
#include "windows/program_entry.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine, int showCommand) {
    return ProgramWinMain(instance, previousInstance, commandLine, showCommand);
}
