// The UTF-8 decoding loop, shared by the baseline build (utf8.cpp) and the
// SSSE3 build (fast_ssse3.cpp), each with its own way of writing a checked
// block. Internal linkage throughout, like simd.h.
#pragma once

#include <cstdint>

#include "platform/nls/convert_core.h"
#include "platform/nls/simd.h"

namespace nls {
namespace {

constexpr char32_t kUtf8Replacement = 0xFFFD;
constexpr std::size_t kUtf8Block = 64;
constexpr std::size_t kUtf8Lookahead = 16;  // a block's writer reads up to 2 bytes past it
constexpr std::size_t kUtf8BlockRoom = kUtf8Block + 8;  // a block's writer stores up to 8 units past its text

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
                destination[written] = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
                destination[written + 1] = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
            }
        }
        written += units;
        read += taken;
    }
    return true;
}

// The loop takes 64 bytes at a time. A block of ASCII is widened whole.
// Otherwise, when the block starts a character, it is checked to be well-formed
// characters of one to three bytes (CheckUtf8Block); a character whose lead is
// in the block's last two bytes and may run past it is left to the next block.
// The Writer writes the characters that start in [0, cut) from the mask of their
// first bytes. A block that is not so (ill-formed text, four-byte characters) is
// decoded exactly, one character or subpart at a time, as are the last bytes;
// both ways give the same result on well-formed text.
template <class Writer, bool kWrite>
Converted DecodeUtf8Blocks(const unsigned char* source, std::size_t length, char16_t* destination,
                           std::size_t capacity) {
    std::size_t read = 0;
    std::size_t written = 0;
    for (;;) {
        while (length - read >= kUtf8Block + kUtf8Lookahead && (!kWrite || capacity - written >= kUtf8BlockRoom)) {
            const unsigned char* p = source + read;
            if (AllAscii64(p)) {
                if constexpr (kWrite) {
                    for (std::size_t part = 0; part < kUtf8Block; part += 16) {
                        WidenAscii16(p + part, destination + written + part);
                    }
                }
                read += kUtf8Block;
                written += kUtf8Block;
                continue;
            }
            if (read < 2 || p[-1] >= 0xC0 || p[-2] >= 0xE0) break;
            std::uint64_t continuation;
            if (!CheckUtf8Block(p, continuation)) break;
            unsigned cut = 64;
            if (p[63] >= 0xC0) cut = 63;
            if (p[62] >= 0xE0) cut = 62;
            const std::uint64_t inside = cut == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << cut) - 1;
            const std::uint64_t starts = ~continuation & inside;
            if constexpr (kWrite) {
                written = static_cast<std::size_t>(Writer::Write(p, starts, cut, destination + written) - destination);
            } else {
                written += PopCount(starts);
            }
            read += cut;
        }
        if (read >= length) break;
        const std::size_t stop = length - read > 2 * (kUtf8Block + kUtf8Lookahead) ? read + kUtf8Block : length;
        if (!DecodeUtf8Slowly<kWrite>(source, length, stop, read, destination, capacity, written)) {
            return {written, false};
        }
    }
    return {written, true};
}

// The baseline writer: 16 bytes of ASCII widened at once, other characters one
// at a time from the mask of their first bytes, each one's kind (ASCII, two or
// three bytes) selecting its value by masking, with no branch on the kind.
struct BaselineUtf8Writer {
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

#if defined(PQV_NLS_SSSE3_WRITERS)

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

// The SSSE3 writer: for 16 bytes at a time it works out, at every byte, the
// unit that a character starting there would give (ASCII, two or three bytes,
// chosen by masks), then keeps the units of the bytes that do start one,
// eight lanes at a time through a shuffle. Each store writes eight units; those
// past the kept ones are overwritten next.
struct Ssse3Utf8Writer {
    PQV_NLS_TARGET_SSSE3 static char16_t* Write(const unsigned char* p, std::uint64_t starts, unsigned,
                                                 char16_t* out) {
        const __m128i x03 = _mm_set1_epi8(0x03);
        const __m128i x07 = _mm_set1_epi8(0x07);
        const __m128i x0F = _mm_set1_epi8(0x0F);
        const __m128i x3F = _mm_set1_epi8(0x3F);
        const __m128i xE0 = _mm_set1_epi8(static_cast<char>(0xE0));
        const __m128i minusOne = _mm_set1_epi8(-1);
        for (unsigned part = 0; part < 64; part += 16) {
            const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + part));
            const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + part + 1));
            const __m128i b2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + part + 2));
            // Three bytes: low = (b1 & 3) << 6 | (b2 & 3F), high = (b0 & F) << 4 | (b1 >> 2 & F).
            const __m128i low3 = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(b1, x03), 6), _mm_and_si128(b2, x3F));
            const __m128i high3 = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(b0, x0F), 4),
                                               _mm_and_si128(_mm_srli_epi16(b1, 2), x0F));
            // Two bytes: low = (b0 & 3) << 6 | (b1 & 3F), high = b0 >> 2 & 7.
            const __m128i low2 = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(b0, x03), 6), _mm_and_si128(b1, x3F));
            const __m128i high2 = _mm_and_si128(_mm_srli_epi16(b0, 2), x07);
            const __m128i three = _mm_cmpeq_epi8(_mm_max_epu8(b0, xE0), b0);  // b0 >= E0
            const __m128i ascii = _mm_cmpgt_epi8(b0, minusOne);               // b0 < 80
            __m128i low = _mm_or_si128(_mm_and_si128(three, low3), _mm_andnot_si128(three, low2));
            low = _mm_or_si128(_mm_and_si128(ascii, b0), _mm_andnot_si128(ascii, low));
            const __m128i high =
                _mm_andnot_si128(ascii, _mm_or_si128(_mm_and_si128(three, high3), _mm_andnot_si128(three, high2)));
            const unsigned mask = static_cast<unsigned>(starts >> part) & 0xFFFF;
            const unsigned first = mask & 0xFF;
            const unsigned second = mask >> 8;
            const __m128i units0 = _mm_unpacklo_epi8(low, high);
            const __m128i units1 = _mm_unpackhi_epi8(low, high);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                             _mm_shuffle_epi8(units0, _mm_load_si128(reinterpret_cast<const __m128i*>(
                                                          kCompactShuffles.shuffle[first]))));
            out += __builtin_popcount(first);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                             _mm_shuffle_epi8(units1, _mm_load_si128(reinterpret_cast<const __m128i*>(
                                                          kCompactShuffles.shuffle[second]))));
            out += __builtin_popcount(second);
        }
        return out;
    }
};

#endif

}  // namespace
}  // namespace nls
