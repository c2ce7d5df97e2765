// The process entry on desktop Windows: the runtime's start-up calls wWinMain
// (-municode) and ends the process with its result, the program's WinMain's.
#include <objbase.h>

#include "windows/program_entry.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine, int showCommand) {
    // ShellExecuteW (the browser key) may hand the address to a shell extension,
    // which needs COM on the calling thread, single-threaded and without OLE 1's DDE,
    // as its documentation asks; the program runs without it when it fails.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const int result = ProgramWinMain(instance, previousInstance, commandLine, showCommand);
    if (SUCCEEDED(com)) CoUninitialize();
    return result;
}
