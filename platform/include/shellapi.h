// The shell's one call this program makes: opening a document, here a page's
// address, in the program the user has for it.
#pragma once

#include <windef.h>

// Opens file (a page's address: http or https only) with the user's browser;
// verb is null or "open", parameters and directory null. Greater than 32 when
// the browser started (and, where it took the terminal, has ended);
// SE_ERR_NOASSOC when no browser could be started, ERROR_FILE_NOT_FOUND for
// anything that is not such an address.
HINSTANCE ShellExecuteW(HWND window, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                        INT showCommand);

#define SE_ERR_NOASSOC 31
