// Keeps the conversions of board/convert.cpp in code page 949 on desktop Windows,
// whatever the ANSI code page and the runtime's locale are. Given to that one file
// ahead of its own text (-include): the runtime's mbstowcs / wcstombs become the
// 949 conversions below, and the ANSI code page it names is 949.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdlib>  // declares the runtime's own mbstowcs / wcstombs before they are renamed

// The program's narrow code page, named rather than taken from the system.
#undef CP_ACP
#define CP_ACP 949

// Converts code page 949 text up to its NUL into at most count UTF-16 units,
// never half a character; adds a terminator when there is room for it. Returns
// the units written, not counting the terminator.
std::size_t MultiByteToWide949(WCHAR* destination, const char* source, std::size_t count);

// Converts UTF-16 up to its terminator into at most count bytes of code page 949,
// never half a character; adds a NUL when there is room for it. Characters the
// code page lacks become '?'. Returns the bytes written, not counting the NUL.
std::size_t WideToMultiByte949(char* destination, const WCHAR* source, std::size_t count);

#define mbstowcs MultiByteToWide949
#define wcstombs WideToMultiByte949
