// MultiByteToWideChar and WideCharToMultiByte: UTF-8 and the ANSI code page
// (949, also by its number) to and from UTF-16.
#include <climits>
#include <cstring>

#include <winnls.h>

#include "common/convert_core.h"
#include "common/simd.h"
#include "common/simd_avx2.h"
#include "platform/nls/cp949_tables.h"

namespace {

constexpr UINT kKoreanCodePage = 949;

bool IsAnsiCodePage(UINT codePage) { return codePage == CP_ACP || codePage == kKoreanCodePage; }

// The replacement that a caller's default character asks for: its first
// character in code page 949, or '?' when none is given.
nls::Replacement ReplacementFrom(LPCSTR defaultChar) {
    if (!defaultChar || defaultChar[0] == 0) return nls::kQuestionMark;
    const auto* bytes = reinterpret_cast<const unsigned char*>(defaultChar);
    if (bytes[0] >= nls::kCp949LeadFirst && bytes[0] <= 0xFE && bytes[1] >= nls::kCp949TrailFirst &&
        bytes[1] <= nls::kCp949TrailLast &&
        nls::kCp949Pairs[bytes[0] - nls::kCp949LeadFirst][bytes[1] - nls::kCp949TrailFirst] != 0) {
        return {{bytes[0], bytes[1]}, 2};
    }
    if (bytes[0] < 0x80 || nls::kCp949SingleByte[bytes[0]] != nls::kCp949NoSingle) return {{bytes[0], 0}, 1};
    return nls::kQuestionMark;
}

// The length of a wide text up to its terminator.
std::size_t WideLength(const WCHAR* text) {
#if defined(PQV_NLS_AVX2)
    if (nls::HasAvx2()) return nls::avx2::WideLength(text);
#endif
    return nls::baseline::WideLength(text);
}

}  // namespace

// No flags are known here: any flag fails the call. A destination too small
// for the whole result holds the characters that fitted (whole ones only) and
// the call returns 0.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int multiByteCount,
                        LPWSTR destination, int wideCount) {
    if (flags != 0 || !source || multiByteCount == 0 || multiByteCount < -1 || wideCount < 0) return 0;
    if (wideCount > 0 && !destination) return 0;
    const bool utf8 = codePage == CP_UTF8;
    if (!utf8 && !IsAnsiCodePage(codePage)) return 0;

    const std::size_t length =
        multiByteCount == -1 ? std::strlen(source) + 1 : static_cast<std::size_t>(multiByteCount);
    const auto* bytes = reinterpret_cast<const unsigned char*>(source);
    char16_t* output = wideCount == 0 ? nullptr : destination;
    const auto capacity = static_cast<std::size_t>(wideCount);
    const nls::Converted result = utf8 ? nls::Utf8ToUtf16(bytes, length, output, capacity)
                                       : nls::Cp949ToUtf16(bytes, length, output, capacity);
    if (!result.complete || result.length > INT_MAX) return 0;
    return static_cast<int>(result.length);
}

// As above for flags and a destination too small. With CP_UTF8 a default
// character or its flag fails the call (lone surrogates become U+FFFD there);
// with the ANSI code page a default character, when given, replaces what code
// page 949 lacks ('?' otherwise), and *usedDefaultChar tells whether any was.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int wideCount,
                        LPSTR destination, int multiByteCount, LPCSTR defaultChar,
                        LPBOOL usedDefaultChar) {
    if (flags != 0 || !source || wideCount == 0 || wideCount < -1 || multiByteCount < 0) return 0;
    if (multiByteCount > 0 && !destination) return 0;
    const bool utf8 = codePage == CP_UTF8;
    if (!utf8 && !IsAnsiCodePage(codePage)) return 0;
    if (utf8 && (defaultChar || usedDefaultChar)) return 0;

    const std::size_t length = wideCount == -1 ? WideLength(source) + 1 : static_cast<std::size_t>(wideCount);
    auto* output = multiByteCount == 0 ? nullptr : reinterpret_cast<unsigned char*>(destination);
    const auto capacity = static_cast<std::size_t>(multiByteCount);
    nls::Converted result;
    if (utf8) {
        result = nls::Utf16ToUtf8(source, length, output, capacity);
    } else {
        bool replaced = false;
        result = nls::Utf16ToCp949(source, length, output, capacity, ReplacementFrom(defaultChar), &replaced);
        if (usedDefaultChar) *usedDefaultChar = replaced ? TRUE : FALSE;
    }
    if (!result.complete || result.length > INT_MAX) return 0;
    return static_cast<int>(result.length);
}
