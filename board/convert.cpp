// Conversions between narrow text (code page 949), wide text (UTF-16) and
// downloaded UTF-8 pages; cuts at a character boundary (narrow text in a
// control is ui/narrow_text's).
#include "board/convert.h"

#include "board/code_page.h"
#include "board/desktop.h"

#include <climits>
#include <cstring>

// Writes the wide form of source into destination (room for strlen(source) + 1
// units). Writes nothing when source is null or empty. Units after the text's
// terminator, up to unit strlen(source), are zero.
void NarrowToWide(WCHAR* destination, const char* source) {
    if (!source || source[0] == 0) return;
    const std::size_t length = std::strlen(source);
    std::memset(destination, 0, (length + 1) * sizeof(WCHAR));
    // n bytes never hold more than n characters; the zeros end a shorter text.
    // The runtime's conversion is code page 949 but on the desktop (board/code_page.h).
    if constexpr (kDesktopWindows)
        MultiByteToWide949(destination, source, length);
    else
        mbstowcs(destination, source, length);
}

// Writes the narrow form of source into destination (room for 2 x units + 1
// bytes). Writes nothing when source is null or empty. Bytes after the text's
// NUL, up to byte 2 x units, are zero.
void WideToNarrow(char* destination, const WCHAR* source) {
    if (!source || source[0] == 0) return;
    std::size_t length = 0;
    while (source[length] != 0) ++length;
    std::memset(destination, 0, 2 * length + 1);
    if constexpr (kDesktopWindows)
        WideToMultiByte949(destination, source, 2 * length);
    else
        wcstombs(destination, source, 2 * length);
}

// Converts the UTF-8 text at the start of page, up to its first NUL, to code
// page 949 in place; the bytes after the new NUL keep their values. The result is
// never longer than the UTF-8 text: ill-formed UTF-8 becomes U+FFFD, one for
// each maximal ill-formed subpart, and every character that code page 949 lacks
// becomes one '?'. When a temporary cannot be had, the page is left as it was:
// the UTF-8 text, still terminated.
void Utf8ToNarrowInPlace(char* page) {
    const std::size_t length = std::strlen(page);
    if (length >= INT_MAX) return;  // beyond what the services count; pages are at most 64999 bytes
    const int pageCount = static_cast<int>(length + 1);  // text and NUL

    const int wideCount = MultiByteToWideChar(CP_UTF8, 0, page, pageCount, nullptr, 0);
    BSTR wide = SysAllocStringLen(nullptr, static_cast<UINT>(wideCount));
    if (!wide) return;
    MultiByteToWideChar(CP_UTF8, 0, page, pageCount, wide, wideCount);
    // The desktop's conversion makes a '?' of each UTF-16 unit it cannot map, so
    // a character beyond the BMP would be two: it is made one '?' first, as the
    // Linux layer makes it.
    if constexpr (kDesktopWindows) OneUnitForEachPair(wide);

    // On the desktop a character code page 949 lacks would become a look-alike
    // ("é" as "e") unless the conversion is told not to: it is '?', as here.
    constexpr DWORD kNoLookAlikes = kDesktopWindows ? WC_NO_BEST_FIT_CHARS : 0;
    const int narrowCount = WideCharToMultiByte(kNarrowCodePage, kNoLookAlikes, wide, -1, nullptr, 0, nullptr, nullptr);
    BSTR narrow = SysAllocStringByteLen(nullptr, static_cast<UINT>(narrowCount));
    if (!narrow) {
        SysFreeString(wide);
        return;
    }
    const int converted =
        WideCharToMultiByte(kNarrowCodePage, kNoLookAlikes, wide, -1, reinterpret_cast<char*>(narrow), narrowCount, nullptr,
                            nullptr);

    // The converted text, NUL included, is never longer than the UTF-8 text and
    // its NUL; should a conversion yield nothing (or, against every rule, more),
    // the page is left empty.
    if (converted > 0 && static_cast<std::size_t>(converted) <= length + 1) {
        std::memcpy(page, narrow, static_cast<std::size_t>(converted));
        page[converted - 1] = 0;
    } else {
        page[0] = 0;
    }
    SysFreeString(narrow);
    SysFreeString(wide);
}

namespace {

// A byte that begins a two-byte character of code page 949.
bool IsLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

}  // namespace

// Walks text a character at a time until the next one would pass room.
int FitToCharacters(const char* text, int length, int room) {
    if (length <= room) return length;
    int kept = 0;
    while (kept < length) {
        bool pair = IsLeadByte(static_cast<unsigned char>(text[kept])) && text[kept + 1] != 0;
        int size = pair ? 2 : 1;
        if (kept + size > room) break;
        kept += size;
    }
    return kept;
}

const WCHAR* WidenText(const char* text, WCHAR* wide) {
    wide[0] = 0;
    NarrowToWide(wide, text);
    return wide;
}

