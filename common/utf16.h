// UTF-16's surrogate pairs: what a unit is, a pair joined into its code point
// and a code point split into its pair, and the character at a position. Small
// and inline: the conversion loops run these on every unit.
#pragma once

#include <cstddef>

namespace nls {

// Whether unit is a high (leading) surrogate, D800..DBFF.
constexpr bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
// Whether unit is a low (trailing) surrogate, DC00..DFFF.
constexpr bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
// Whether unit is a surrogate of either kind, D800..DFFF.
constexpr bool IsSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// The code point beyond the BMP of a high and a low surrogate.
constexpr char32_t JoinSurrogates(char32_t high, char32_t low) {
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

struct SurrogatePair {
    char16_t high, low;
};
// The surrogate pair of a code point from U+10000 to U+10FFFF.
constexpr SurrogatePair SplitIntoSurrogates(char32_t code) {
    return {static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)),
            static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF))};
}

// Whether a surrogate pair starts at at: a high surrogate there and a low one
// after it, before end.
constexpr bool PairStartsAt(const char16_t* text, std::size_t at, std::size_t end) {
    return IsHighSurrogate(text[at]) && at + 1 < end && IsLowSurrogate(text[at + 1]);
}

// The units the character at at takes (at < end): 2 for a surrogate pair, 1
// for any other unit, a lone surrogate too.
constexpr std::size_t CharacterUnits(const char16_t* text, std::size_t at, std::size_t end) {
    return PairStartsAt(text, at, end) ? 2 : 1;
}

// The character at at (at < end): a surrogate pair joined, any other unit (a
// lone surrogate too) as itself.
constexpr char32_t CharacterAt(const char16_t* text, std::size_t at, std::size_t end) {
    return PairStartsAt(text, at, end) ? JoinSurrogates(text[at], text[at + 1]) : text[at];
}

}  // namespace nls
