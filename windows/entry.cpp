// The process entry on desktop Windows: the runtime's start-up calls wWinMain
// (-municode) and ends the process with its result, the program's WinMain's.
#include <objbase.h>

#include "ui/program_entry.h"

namespace {

// Whether the command line holds an option (a word starting with '-'): the
// help, the version, the dump, or one refused, each of which prints.
bool AsksForOutput(const wchar_t* commandLine) {
    bool wordStart = true;
    for (const wchar_t* c = commandLine; c != nullptr && *c != 0; ++c) {
        if (wordStart && *c == L'-') return true;
        wordStart = *c == L' ' || *c == L'\t' || (wordStart && *c == L'"');
    }
    return false;
}

// Whether a standard handle leads nowhere, as a program built for the window
// system finds its handles when started from a console without redirection.
bool LeadsNowhere(HANDLE handle) {
    return handle == nullptr || handle == INVALID_HANDLE_VALUE || GetFileType(handle) == FILE_TYPE_UNKNOWN;
}

// A program of the window system prints into the console it was started from,
// as programs that are both do: with an option to print, each of standard
// output and standard error that leads nowhere is made the console of the
// parent (cmd, PowerShell), when it has one. A handle redirected to a file or a
// pipe is kept; a start without an option (the reader) attaches nothing, so
// that closing the console never ends the reader.
void PrintIntoTheStartingConsole(const wchar_t* commandLine) {
    if (!AsksForOutput(commandLine)) return;
    const DWORD which[] = {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    bool nowhere = false;
    for (DWORD handle : which) nowhere |= LeadsNowhere(GetStdHandle(handle));
    if (!nowhere || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
    for (DWORD handle : which) {
        if (!LeadsNowhere(GetStdHandle(handle))) continue;
        HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
        if (console != INVALID_HANDLE_VALUE) SetStdHandle(handle, console);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine, int showCommand) {
    PrintIntoTheStartingConsole(commandLine);
    // ShellExecuteW (the browser key) may hand the address to a shell extension,
    // which needs COM on the calling thread, single-threaded and without OLE 1's DDE,
    // as its documentation asks; the program runs without it when it fails.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const int result = ProgramWinMain(instance, previousInstance, commandLine, showCommand);
    if (SUCCEEDED(com)) CoUninitialize();
    return result;
}
