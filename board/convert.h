// Conversions between the program's narrow text (code page 949), wide text
// (UTF-16) for controls and the HTTP layer, and downloaded UTF-8 pages; and
// where narrow text may be cut.
#pragma once

#include <windows.h>

// Writes the wide form of source into destination, which has room for
// strlen(source) + 1 units. Writes nothing when source is null or empty.
void NarrowToWide(WCHAR* destination, const char* source);

// Writes the narrow form of source into destination, which has room for
// 2 x (units of source) + 1 bytes. Writes nothing when source is null or empty.
void WideToNarrow(char* destination, const WCHAR* source);

// Converts the UTF-8 text at the start of page, up to its first NUL, to code
// page 949 in place. The result is never longer than the UTF-8 text.
void Utf8ToNarrowInPlace(char* page);

// The length of the longest start of text (length bytes, NUL-terminated) that
// fits room bytes without splitting a character of code page 949: a byte from
// 0x81 to 0xFE leads a two-byte character unless the NUL follows it. A text that
// fits keeps its length.
int FitToCharacters(const char* text, int length, int room);

// Writes the wide form of text into wide (room for strlen(text) + 1 units), the
// empty text when text is empty, and returns wide.
const WCHAR* WidenText(const char* text, WCHAR* wide);

