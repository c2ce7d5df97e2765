// The parts of the UTF-8 decoder that utf8_loop.inc builds on: the exact
// one-character-at-a-time decoding, and the writers of a checked block for the
// baseline and for AVX2. Internal linkage throughout, like simd.h.
#pragma once

#include <cstdint>

#include "common/convert_core.h"
#include "common/simd.h"
#include "common/simd_avx2.h"
#include "common/utf16.h"

namespace nls {
namespace {

constexpr char32_t kUtf8Replacement = 0xFFFD;
// A block's writer reads up to 2 bytes past it, and may store up to 8 units
// past the text it writes; the loop leaves at least 32 bytes (8 units or more)
// after its last block, whose text then covers those stores.
constexpr std::size_t kUtf8Lookahead = 32;
constexpr std::size_t kUtf8Slack = 8;

// Reads one character, or one maximal ill-formed subpart as U+FFFD, from the
// left (at least 1) bytes at s; returns the bytes it took.
inline std::size_t DecodeUtf8One(const unsigned char* s, std::size_t left, char32_t* code) {
    const unsigned char lead = s[0];
    if (lead < 0x80) {
        *code = lead;
        return 1;
    }
    std::size_t trailing;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t value;
    if (lead < 0xC2) {  // a continuation byte, or C0/C1 (always overlong)
        *code = kUtf8Replacement;
        return 1;
    } else if (lead < 0xE0) {
        trailing = 1;
        value = lead & 0x1F;
    } else if (lead < 0xF0) {
        trailing = 2;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // overlong below U+0800
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead < 0xF5) {
        trailing = 3;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;   // overlong below U+10000
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {  // F5..FF begin nothing
        *code = kUtf8Replacement;
        return 1;
    }
    for (std::size_t i = 1; i <= trailing; ++i) {
        if (i >= left || s[i] < low || s[i] > high) {
            *code = kUtf8Replacement;
            return i;  // the subpart so far
        }
        value = value << 6 | (s[i] & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    *code = value;
    return trailing + 1;
}

// Decodes exactly, one character or subpart at a time, from read until at
// least stop bytes are taken; false when the room runs out first.
template <bool kWrite>
bool DecodeUtf8Slowly(const unsigned char* s, std::size_t length, std::size_t stop, std::size_t& read,
                      char16_t* destination, std::size_t capacity, std::size_t& written) {
    while (read < stop) {
        char32_t code;
        const std::size_t taken = DecodeUtf8One(s + read, length - read, &code);
        const std::size_t units = code >= 0x10000 ? 2 : 1;
        if constexpr (kWrite) {
            if (capacity - written < units) return false;
            if (units == 1) {
                destination[written] = static_cast<char16_t>(code);
            } else {
                const SurrogatePair pair = SplitIntoSurrogates(code);
                destination[written] = pair.high;
                destination[written + 1] = pair.low;
            }
        }
        written += units;
        read += taken;
    }
    return true;
}

// The baseline writer: 16 bytes of ASCII widened at once, other characters one
// at a time from the mask of their first bytes, each one's kind (ASCII, two or
// three bytes) selecting its value by masking, with no branch on the kind.
namespace baseline {

constexpr std::size_t kUtf8Block = 64;
constexpr std::size_t kUtf8BlockRoom = kUtf8Block + kUtf8Slack;
inline bool AllAsciiBlock(const unsigned char* p) { return AllAscii64(p); }
inline void WidenAsciiBlock(const unsigned char* p, char16_t* out) { WidenAscii64(p, out); }

struct Utf8Writer {
    static char16_t* Write(const unsigned char* p, std::uint64_t starts, unsigned cut, char16_t* out) {
        std::uint64_t nonAscii;
        std::uint64_t three;
        Utf8Kinds(p, nonAscii, three);
        for (unsigned part = 0; part < 64; part += 16) {
            if (((nonAscii >> part) & 0xFFFF) == 0 && part + 16 <= cut) {
                WidenAscii16(p + part, out);
                out += 16;
                continue;
            }
            std::uint64_t bits = (starts >> part) & 0xFFFF;
            while (bits != 0) {
                const unsigned at = part + static_cast<unsigned>(__builtin_ctzll(bits));
                bits &= bits - 1;
                const std::uint32_t b0 = p[at];
                const std::uint32_t b1 = p[at + 1] & 0x3F;
                const std::uint32_t b2 = p[at + 2] & 0x3F;
                const std::uint32_t ascii = static_cast<std::uint32_t>((nonAscii >> at) & 1) - 1;
                const std::uint32_t isThree = 0u - static_cast<std::uint32_t>((three >> at) & 1);
                const std::uint32_t two = (b0 & 0x1F) << 6 | b1;
                const std::uint32_t threeBytes = (b0 & 0x0F) << 12 | b1 << 6 | b2;
                const std::uint32_t multi = (threeBytes & isThree) | (two & ~isThree);
                *out++ = static_cast<char16_t>((b0 & ascii) | (multi & ~ascii));
            }
        }
        return out;
    }
};

}  // namespace baseline

#if defined(PQV_NLS_AVX2)

// Shuffles that gather the units of the lanes set in an 8-bit mask to the front.
struct CompactShuffles {
    alignas(16) unsigned char shuffle[256][16];
};

constexpr CompactShuffles MakeCompactShuffles() {
    CompactShuffles table{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        unsigned kept = 0;
        for (unsigned lane = 0; lane < 8; ++lane) {
            if (((mask >> lane) & 1) == 0) continue;
            table.shuffle[mask][2 * kept] = static_cast<unsigned char>(2 * lane);
            table.shuffle[mask][2 * kept + 1] = static_cast<unsigned char>(2 * lane + 1);
            ++kept;
        }
        for (unsigned byte = 2 * kept; byte < 16; ++byte) table.shuffle[mask][byte] = 0x80;
    }
    return table;
}

inline constexpr CompactShuffles kCompactShuffles = MakeCompactShuffles();

namespace avx2 {

constexpr std::size_t kUtf8Block = 32;
constexpr std::size_t kUtf8BlockRoom = kUtf8Block + kUtf8Slack;

// The AVX2 writer: for 32 bytes at a time it works out, at every byte, the
// unit that a character starting there would give (ASCII, two or three bytes,
// chosen by masks), then keeps the units of the bytes that do start one, eight
// lanes at a time through a shuffle. Each store writes eight units; those past
// the kept ones are overwritten next.
struct Utf8Writer {
    // The shuffles for two masks, one for each half of a register.
    PQV_NLS_TARGET_AVX2 static __m256i Shuffles(unsigned low, unsigned high) {
        return _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(kCompactShuffles.shuffle[low]))),
            _mm_load_si128(reinterpret_cast<const __m128i*>(kCompactShuffles.shuffle[high])), 1);
    }

    PQV_NLS_TARGET_AVX2 static char16_t* Write(const unsigned char* p, std::uint64_t starts, unsigned,
                                                char16_t* out) {
        const __m256i x03 = _mm256_set1_epi8(0x03);
        const __m256i x07 = _mm256_set1_epi8(0x07);
        const __m256i x0F = _mm256_set1_epi8(0x0F);
        const __m256i x3F = _mm256_set1_epi8(0x3F);
        const __m256i xE0 = _mm256_set1_epi8(static_cast<char>(0xE0));
        const __m256i minusOne = _mm256_set1_epi8(-1);
        {
            const unsigned half = 0;
            const __m256i b0 = Load32(p + half);
            const __m256i b1 = Load32(p + half + 1);
            const __m256i b2 = Load32(p + half + 2);
            // Three bytes: low = (b1 & 3) << 6 | (b2 & 3F), high = (b0 & F) << 4 | (b1 >> 2 & F).
            const __m256i low3 =
                _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(b1, x03), 6), _mm256_and_si256(b2, x3F));
            const __m256i high3 = _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(b0, x0F), 4),
                                                  _mm256_and_si256(_mm256_srli_epi16(b1, 2), x0F));
            // Two bytes: low = (b0 & 3) << 6 | (b1 & 3F), high = b0 >> 2 & 7.
            const __m256i low2 =
                _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(b0, x03), 6), _mm256_and_si256(b1, x3F));
            const __m256i high2 = _mm256_and_si256(_mm256_srli_epi16(b0, 2), x07);
            const __m256i three = _mm256_cmpeq_epi8(_mm256_max_epu8(b0, xE0), b0);  // b0 >= E0
            const __m256i ascii = _mm256_cmpgt_epi8(b0, minusOne);                  // b0 < 80
            __m256i low = _mm256_blendv_epi8(low2, low3, three);
            low = _mm256_blendv_epi8(low, b0, ascii);
            const __m256i high = _mm256_andnot_si256(ascii, _mm256_blendv_epi8(high2, high3, three));
            // Units of bytes 0-7 and 16-23, and of 8-15 and 24-31 (unpack works within halves).
            const __m256i unitsA = _mm256_unpacklo_epi8(low, high);
            const __m256i unitsB = _mm256_unpackhi_epi8(low, high);
            const auto mask = static_cast<std::uint32_t>(starts >> half);
            const unsigned m0 = mask & 0xFF;
            const unsigned m1 = (mask >> 8) & 0xFF;
            const unsigned m2 = (mask >> 16) & 0xFF;
            const unsigned m3 = mask >> 24;
            const __m256i keptA = _mm256_shuffle_epi8(unitsA, Shuffles(m0, m2));
            const __m256i keptB = _mm256_shuffle_epi8(unitsB, Shuffles(m1, m3));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(keptA));
            out += __builtin_popcount(m0);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(keptB));
            out += __builtin_popcount(m1);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_extracti128_si256(keptA, 1));
            out += __builtin_popcount(m2);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_extracti128_si256(keptB, 1));
            out += __builtin_popcount(m3);
        }
        return out;
    }
};

}  // namespace avx2

#endif

}  // namespace
}  // namespace nls
