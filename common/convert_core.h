// The conversion loops behind the code page services: UTF-8 and code page 949
// to and from UTF-16. Each converts a source of a given length into at most
// capacity units or bytes, whole characters only, or only counts when the
// destination is null.
//
// Choices of this layer, where the device's converters leave it open:
// - Ill-formed UTF-8 becomes U+FFFD, one for each maximal ill-formed subpart (the
//   Unicode Standard's recommended "substitution of maximal subparts"): a lead
//   byte with the continuation bytes that may follow it, up to the first byte
//   that cannot, is one subpart; every other byte that begins no character is a
//   subpart of its own. Overlong forms (C0, C1, E0 80..9F, F0 80..8F), surrogates
//   (ED A0..BF) and code points above U+10FFFF (F4 90.., F5..FF) are ill-formed.
// - A lone surrogate in UTF-16 becomes U+FFFD in UTF-8.
// - A character that code page 949 lacks becomes one replacement character ('?'
//   unless the caller gives another): one per code point, so a surrogate pair
//   gives one, and a lone surrogate one.
// - A byte of code page 949 text that begins no character (0x80, 0xFF, a lead
//   byte whose pair is no character, a lead byte at the end) becomes U+FFFD, and
//   the byte after it is read afresh.
#pragma once

#include <cstddef>

namespace nls {

struct Converted {
    std::size_t length;  // units or bytes written, or needed when counting
    bool complete;       // the whole source converted (always so when counting)
};

// The character that stands for one that code page 949 lacks: one or two bytes.
struct Replacement {
    unsigned char bytes[2];
    std::size_t length;
};

inline constexpr Replacement kQuestionMark = {{'?', 0}, 1};

Converted Utf8ToUtf16(const unsigned char* source, std::size_t length, char16_t* destination,
                      std::size_t capacity);
Converted Utf16ToUtf8(const char16_t* source, std::size_t length, unsigned char* destination,
                      std::size_t capacity);
Converted Cp949ToUtf16(const unsigned char* source, std::size_t length, char16_t* destination,
                       std::size_t capacity);
// Sets *usedReplacement when a replacement was written (or counted); it may be null.
Converted Utf16ToCp949(const char16_t* source, std::size_t length, unsigned char* destination,
                       std::size_t capacity, const Replacement& replacement, bool* usedReplacement);

}  // namespace nls
