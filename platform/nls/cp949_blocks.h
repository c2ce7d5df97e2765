// The parts of the UTF-16 to code page 949 encoder that cp949_loop.inc builds
// on: the exact one-character-at-a-time encoding, and the writers of a block of
// ASCII and Hangul for the baseline and for AVX2 (Hangul here: the
// syllables and the compatibility jamo, every one a pair in code page 949). Internal linkage throughout,
// like simd.h.
#pragma once

#include <cstdint>

#include "common/convert_core.h"
#include "common/simd.h"
#include "common/simd_avx2.h"
#include "common/utf16.h"
#include "platform/nls/cp949_tables.h"

namespace nls {
namespace {

constexpr std::size_t kCp949Block = 32;  // counted at a time
// A block of n units writes at most 2n bytes, and its writer may store up to
// 8 bytes past them; the loop leaves at least 16 units (16 bytes or more) after
// its last block, whose text then covers those stores.
constexpr std::size_t kCp949Slack = 16;
constexpr std::size_t kCp949Lookahead = 16;

// Encodes the units from read up to stop (or one past it, to finish a
// surrogate pair) exactly, one character at a time; false when the room runs
// out. A unit is one lookup (the table holds ASCII as itself); only U+0000,
// surrogates and what code page 949 lacks, all of which look up as 0, take
// another way.
template <bool kWrite>
bool EncodeCp949Slowly(const char16_t* source, std::size_t length, std::size_t stop, std::size_t& read,
                       unsigned char* destination, std::size_t capacity, std::size_t& written,
                       const Replacement& replacement, bool& replaced) {
    while (read < stop) {
        const char16_t unit = source[read];
        std::uint16_t value = Cp949Encode(unit);
        std::size_t taken = 1;
        if (value == 0) [[unlikely]] {
            taken = CharacterUnits(source, read, length);  // one replacement for the whole pair
            if (unit != 0) {
                value = static_cast<std::uint16_t>(replacement.bytes[0] |
                                                   (replacement.length == 2 ? replacement.bytes[1] << 8 : 0));
                replaced = true;
            }
        }
        const std::size_t count = value > 0xFF ? 2 : 1;
        if constexpr (kWrite) {
            if (capacity - written >= 3 && read + taken < length) {
                // Both bytes every time: another character follows and has
                // room, and overwrites a single byte's second.
                StoreTwoBytes(destination + written, value);
            } else {
                if (capacity - written < count) return false;
                destination[written] = static_cast<unsigned char>(value);
                if (count == 2) destination[written + 1] = static_cast<unsigned char>(value >> 8);
            }
        }
        written += count;
        read += taken;
    }
    return true;
}

namespace baseline {

struct Cp949Writer {
    static constexpr std::size_t kBlock = kCp949Block;

    static bool AsciiOrHangul(const char16_t* p, std::uint32_t& hangul) { return AsciiOrHangul32(p, hangul); }

    static unsigned char* Write(const char16_t* p, std::uint32_t hangul, unsigned char* out) {
        if (hangul == 0) {
            for (unsigned part = 0; part < kCp949Block; part += 8) NarrowAscii8(p + part, out + part);
            return out + kCp949Block;
        }
        for (unsigned i = 0; i < kCp949Block; ++i) {
            StoreTwoBytes(out, Cp949Encode(p[i]));  // the last one's second byte is past the block's text
            out += 1 + ((hangul >> i) & 1);
        }
        return out;
    }
};

}  // namespace baseline

#if defined(PQV_NLS_AVX2)

// Shuffles that spread 8 bytes over 8 to 16, lane i taking two places when bit
// i of the mask is set (the second a placeholder, filled in afterwards).
struct SpreadShuffles {
    alignas(16) unsigned char shuffle[256][16];
};

constexpr SpreadShuffles MakeSpreadShuffles() {
    SpreadShuffles table{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        unsigned byte = 0;
        for (unsigned lane = 0; lane < 8; ++lane) {
            table.shuffle[mask][byte++] = static_cast<unsigned char>(lane);
            if (((mask >> lane) & 1) != 0) table.shuffle[mask][byte++] = static_cast<unsigned char>(lane);
        }
        for (; byte < 16; ++byte) table.shuffle[mask][byte] = 0x80;
    }
    return table;
}

inline constexpr SpreadShuffles kSpreadShuffles = MakeSpreadShuffles();

namespace avx2 {

// The AVX2 writer, 32 units a block: ASCII is narrowed and spread through a
// shuffle so that each Hangul character leaves two places; then each one's two
// bytes are looked up and stored in its places.
struct Cp949Writer {
    static constexpr std::size_t kBlock = 32;

    PQV_NLS_TARGET_AVX2 static bool AsciiOrHangul(const char16_t* p, std::uint32_t& hangul) {
        return AsciiOrHangul32(p, hangul);
    }

    PQV_NLS_TARGET_AVX2 static unsigned char* Write(const char16_t* p, std::uint32_t hangul, unsigned char* out) {
        if (hangul == 0) {  // markup: runs of such blocks
            const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(Load32(p), Load32(p + 16)), 0xD8);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), bytes);
            return out + kBlock;
        }
        unsigned char* const start = out;
        for (unsigned half = 0; half < kBlock; half += 16) {
            const __m256i v = Load32(p + half);
            const unsigned mask = (hangul >> half) & 0xFFFF;
            const unsigned low = mask & 0xFF;
            const unsigned high = mask >> 8;
            const __m256i shuffles = _mm256_inserti128_si256(
                _mm256_castsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(kSpreadShuffles.shuffle[low]))),
                _mm_load_si128(reinterpret_cast<const __m128i*>(kSpreadShuffles.shuffle[high])), 1);
            // packus works within halves: units 0-7 in the low half, 8-15 in the high.
            const __m256i spread = _mm256_shuffle_epi8(_mm256_packus_epi16(v, v), shuffles);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(spread));
            out += 8 + __builtin_popcount(low);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_extracti128_si256(spread, 1));
            out += 8 + __builtin_popcount(high);
        }
        unsigned before = 0;  // Hangul before this one, each one place more
        for (std::uint32_t bits = hangul; bits != 0; bits &= bits - 1) {
            const unsigned i = static_cast<unsigned>(__builtin_ctz(bits));
            StoreTwoBytes(start + i + before, kCp949Letters[Cp949LetterIndex(p[i])]);
            ++before;
        }
        return out;
    }
};

}  // namespace avx2

#endif

}  // namespace
}  // namespace nls
