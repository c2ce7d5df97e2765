// The code page of the program's narrow text, 949, and the conversions into and
// out of it. On the handheld and on Linux they are the runtime's mbstowcs and
// wcstombs and the ANSI code page (CP_ACP), which are code page 949 there. On
// desktop Windows, whose ANSI code page and runtime locale may be any other, they
// are code page 949 by name: the conversions declared here, defined by the
// desktop build (windows/code_page_949.cpp). Each use chooses by kDesktopWindows.
#pragma once

#include <windows.h>

#include <cstddef>

#include "board/desktop.h"

// The code page the system's conversions take for narrow text.
constexpr UINT kNarrowCodePage = kDesktopWindows ? 949 : CP_ACP;

// Desktop only. Converts code page 949 text up to its NUL into at most count
// UTF-16 units, never half a character; adds a terminator when there is room for
// it. Returns the units written, not counting the terminator.
std::size_t MultiByteToWide949(WCHAR* destination, const char* source, std::size_t count);

// Desktop only. Converts UTF-16 up to its terminator into at most count bytes of
// code page 949, never half a character; adds a NUL when there is room for it.
// Characters the code page lacks become '?'. Returns the bytes written, not
// counting the NUL.
std::size_t WideToMultiByte949(char* destination, const WCHAR* source, std::size_t count);

// Desktop only. Replaces each surrogate pair of text (up to its terminator)
// with one '?', in place: the desktop's conversion would make two of a
// character beyond the BMP, which code page 949 lacks.
void OneUnitForEachPair(WCHAR* text);
