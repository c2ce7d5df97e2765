// Module resources and the program's entry: finding and loading the program's
// templates and data, the module handle, WinMain; the thread's last error.
#pragma once

#include <windef.h>

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL loaded);
DWORD SizeofResource(HMODULE module, HRSRC resource);

// The calling thread's last error: what a call that failed set it to (the HTTP
// layer's ERROR_INTERNET_* codes, wininet.h, and the system's, winerror.h). A call that succeeds leaves it.
DWORD GetLastError();
void SetLastError(DWORD error);

// The program's module (null asks for the program itself).
HMODULE GetModuleHandleW(LPCWSTR moduleName);

// The program's entry, called by the runtime's start-up; its result is the exit status.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine,
                   int showCommand);
