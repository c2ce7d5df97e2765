// Code page services: UTF-8 and the ANSI code page (949, Korean) to and from UTF-16.
#pragma once

#include <windef.h>

#define CP_ACP 0      // the ANSI code page: always code page 949 here
#define CP_UTF8 65001
// No look-alike for a character the code page lacks: the desktop system's
// conversions map by "best fit" unless told not to; these never do.
#define WC_NO_BEST_FIT_CHARS 0x00000400

// Converts multiByteCount bytes of source (-1: up to and including its NUL) in
// codePage to UTF-16. With wideCount 0 it only counts. Returns the units written
// (or needed), 0 on failure. Ill-formed UTF-8 becomes U+FFFD, one for each
// maximal ill-formed subpart.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int multiByteCount,
                        LPWSTR destination, int wideCount);

// Converts wideCount units of UTF-16 (-1: up to and including its terminator) to
// codePage. With multiByteCount 0 it only counts. Characters the code page lacks
// become one '?' each. Returns the bytes written (or needed), 0 on failure.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int wideCount,
                        LPSTR destination, int multiByteCount, LPCSTR defaultChar,
                        LPBOOL usedDefaultChar);
