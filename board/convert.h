// Conversions between the program's narrow text (code page 949), wide text
// (UTF-16) for controls and the HTTP layer, and downloaded UTF-8 pages.
#pragma once

#include <windows.h>

// Writes the wide form of source into destination, which has room for
// strlen(source) + 1 units. Writes nothing when source is null or empty.
void AnsiToWide(WCHAR* destination, const char* source);

// Writes the narrow form of source into destination, which has room for
// 2 x (units of source) + 1 bytes. Writes nothing when source is null or empty.
void WideToAnsi(char* destination, const WCHAR* source);

// Converts the UTF-8 text at the start of page, up to its first NUL, to code
// page 949 in place. The result is never longer than the UTF-8 text.
void Utf8ToAnsiInPlace(char* page);
