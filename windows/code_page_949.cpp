// The desktop's conversions of code page 949 by name (board/code_page.h), over
// the system's own code page 949 tables (by number, never CP_ACP).
#include "board/code_page.h"

#include <climits>
#include <cstring>
#include <cwchar>

namespace {

constexpr UINT kCodePage = 949;
// A character the code page lacks is '?', as on Linux, never a look-alike: the
// system maps by "best fit" ("é" as "e") unless told not to.
constexpr DWORD kNoLookAlikes = WC_NO_BEST_FIT_CHARS;

// The bytes of the code page 949 character at text: two for a lead byte that is
// followed by another byte, one otherwise.
int CharacterSize(const char* text) {
    return IsDBCSLeadByteEx(kCodePage, static_cast<BYTE>(text[0])) && text[1] != 0 ? 2 : 1;
}

// The UTF-16 units of the character at text (one, or a surrogate pair).
int UnitCount(const WCHAR* text) {
    return text[0] >= 0xD800 && text[0] <= 0xDBFF && text[1] >= 0xDC00 && text[1] <= 0xDFFF ? 2 : 1;
}

}  // namespace

std::size_t MultiByteToWide949(WCHAR* destination, const char* source, std::size_t count) {
    const std::size_t length = std::strlen(source);
    if (length == 0 || length > INT_MAX) {
        if (count > 0) destination[0] = 0;
        return 0;
    }
    const int needed = MultiByteToWideChar(kCodePage, 0, source, static_cast<int>(length), nullptr, 0);
    std::size_t written = 0;
    if (needed > 0 && static_cast<std::size_t>(needed) <= count) {
        written = static_cast<std::size_t>(
            MultiByteToWideChar(kCodePage, 0, source, static_cast<int>(length), destination, needed));
    } else {
        // Not all of it fits: as many whole characters as do.
        for (std::size_t at = 0; at < length;) {
            const int size = CharacterSize(source + at);
            WCHAR units[2];
            int got = MultiByteToWideChar(kCodePage, 0, source + at, size, units, 2);
            if (got <= 0) {
                units[0] = 0xFFFD;
                got = 1;
            }
            if (written + static_cast<std::size_t>(got) > count) break;
            std::memcpy(destination + written, units, static_cast<std::size_t>(got) * sizeof(WCHAR));
            written += static_cast<std::size_t>(got);
            at += static_cast<std::size_t>(size);
        }
    }
    if (written < count) destination[written] = 0;
    return written;
}

std::size_t WideToMultiByte949(char* destination, const WCHAR* source, std::size_t count) {
    const std::size_t length = std::wcslen(source);
    if (length == 0 || length > INT_MAX) {
        if (count > 0) destination[0] = 0;
        return 0;
    }
    const int needed = WideCharToMultiByte(kCodePage, kNoLookAlikes, source, static_cast<int>(length), nullptr, 0,
                                           nullptr, nullptr);
    std::size_t written = 0;
    if (needed > 0 && static_cast<std::size_t>(needed) <= count) {
        written = static_cast<std::size_t>(WideCharToMultiByte(
            kCodePage, kNoLookAlikes, source, static_cast<int>(length), destination, needed, nullptr, nullptr));
    } else {
        // Not all of it fits: as many whole characters as do.
        for (std::size_t at = 0; at < length;) {
            const int units = UnitCount(source + at);
            char bytes[8];
            int got = WideCharToMultiByte(kCodePage, kNoLookAlikes, source + at, units, bytes, sizeof bytes, nullptr,
                                          nullptr);
            if (got <= 0) {
                bytes[0] = '?';
                got = 1;
            }
            if (written + static_cast<std::size_t>(got) > count) break;
            std::memcpy(destination + written, bytes, static_cast<std::size_t>(got));
            written += static_cast<std::size_t>(got);
            at += static_cast<std::size_t>(units);
        }
    }
    if (written < count) destination[written] = 0;
    return written;
}

void OneUnitForEachPair(WCHAR* text) {
    std::size_t kept = 0;
    for (std::size_t at = 0;; ++at) {
        const WCHAR unit = text[at];
        const bool pairStart = unit >= 0xD800 && unit <= 0xDBFF && text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF;
        text[kept++] = pairStart ? static_cast<WCHAR>('?') : unit;
        if (unit == 0) return;
        if (pairStart) ++at;
    }
}
