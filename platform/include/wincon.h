// The console's output: standard output and standard error as the program's
// handles, written as bytes (WriteFile) or as text for a person to read
// (WriteConsoleW).
#pragma once

#include <windef.h>

#define STD_OUTPUT_HANDLE (static_cast<DWORD>(-11))
#define STD_ERROR_HANDLE (static_cast<DWORD>(-12))

// The handle of standard output or standard error; null for any other.
HANDLE GetStdHandle(DWORD which);

// Standard output is held in a buffer of the console's and written when the
// buffer fills, before anything is written to standard error, on
// FlushFileBuffers and as the program ends: a page printed whole goes out in
// one write. A held write that failed fails the call that wrote it out.

// Writes count bytes to file (a handle of GetStdHandle) as they stand. Sets
// *written (when not null) to the bytes written. FALSE when not all could be.
BOOL WriteFile(HANDLE file, LPCVOID bytes, DWORD count, LPDWORD written, LPVOID overlapped);

// Writes what the console holds for file: FALSE when that failed.
BOOL FlushFileBuffers(HANDLE file);

// Writes count units of UTF-16 text to console (a handle of GetStdHandle) for a
// person to read, as UTF-8: every control character (line ends and tabs among
// them) shown as its visible stand-in, as the terminal shows page content, so
// that the text can never drive what shows it; an unpaired surrogate as U+FFFD.
// Sets *written (when not null) to the units written. FALSE when not all could be.
BOOL WriteConsoleW(HANDLE console, const void* text, DWORD count, LPDWORD written, LPVOID reserved);
