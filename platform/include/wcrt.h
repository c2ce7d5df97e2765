// The runtime's multibyte conversions for wide text. On the device these follow
// the ANSI code page; here they convert code page 949 and UTF-16 by name, never
// through the C library's locale or its 32-bit wchar_t.
#pragma once

#include <cstddef>
#include <windef.h>

// Converts code page 949 text up to its NUL into at most count UTF-16 units,
// never half a character; adds a terminator when there is room for it. Returns
// the units written, not counting the terminator. A byte that begins no code
// page 949 character becomes U+FFFD.
std::size_t mbstowcs(WCHAR* destination, const char* source, std::size_t count);

// Converts UTF-16 up to its terminator into at most count bytes of code page 949,
// never half a character; adds a NUL when there is room for it. Characters the
// code page lacks become one '?' each. Returns the bytes written, not counting the NUL.
std::size_t wcstombs(char* destination, const WCHAR* source, std::size_t count);
