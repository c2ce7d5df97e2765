// The UTF-16 to code page 949 loop, shared by the baseline build (cp949.cpp)
// and the SSSE3 build (fast_ssse3.cpp), each with its own way of writing a
// block. Internal linkage throughout, like simd.h.
#pragma once

#include <cstdint>

#include "platform/nls/convert_core.h"
#include "platform/nls/cp949_tables.h"
#include "platform/nls/simd.h"

namespace nls {
namespace {

constexpr std::size_t kCp949Block = 32;
constexpr std::size_t kCp949BlockRoom = 2 * kCp949Block + 16;  // 64 bytes at most, and writers store ahead

// Encodes the units from read up to stop (or one past it, to finish a
// surrogate pair) exactly, one character at a time; false when the room runs out.
template <bool kWrite>
bool EncodeCp949Slowly(const char16_t* source, std::size_t length, std::size_t stop, std::size_t& read,
                       unsigned char* destination, std::size_t capacity, std::size_t& written,
                       const Replacement& replacement, bool& replaced) {
    while (read < stop) {
        const char16_t unit = source[read];
        std::size_t taken = 1;
        unsigned char bytes[2];
        std::size_t count;
        if (unit < 0x80) {
            bytes[0] = static_cast<unsigned char>(unit);
            count = 1;
        } else {
            std::uint16_t value = 0;  // surrogates are never in code page 949
            if (unit >= 0xD800 && unit <= 0xDFFF) {
                if (unit <= 0xDBFF && read + 1 < length && source[read + 1] >= 0xDC00 && source[read + 1] <= 0xDFFF) {
                    taken = 2;  // one replacement for the whole pair
                }
            } else {
                value = Cp949Encode(unit);
            }
            if (value == 0) {
                bytes[0] = replacement.bytes[0];
                bytes[1] = replacement.bytes[1];
                count = replacement.length;
                replaced = true;
            } else {
                bytes[0] = static_cast<unsigned char>(value);
                bytes[1] = static_cast<unsigned char>(value >> 8);
                count = value > 0xFF ? 2 : 1;
            }
        }
        if constexpr (kWrite) {
            if (capacity - written < count) return false;
            destination[written] = bytes[0];
            if (count == 2) destination[written + 1] = bytes[1];
        }
        written += count;
        read += taken;
    }
    return true;
}

// The loop takes 32 units at a time when they are all ASCII or Hangul
// syllables (every one of which code page 949 has, in two bytes): it counts
// them from the mask of syllables, or has the Writer write them. Any other
// block, and the last units, go one character at a time.
template <class Writer, bool kWrite>
Converted EncodeCp949Blocks(const char16_t* source, std::size_t length, unsigned char* destination,
                            std::size_t capacity, const Replacement& replacement, bool* usedReplacement) {
    std::size_t read = 0;
    std::size_t written = 0;
    bool replaced = false;
    bool complete = true;
    for (;;) {
        if constexpr (kWrite) {
            while (length - read >= kCp949Block && capacity - written >= kCp949BlockRoom) {
                const char16_t* p = source + read;
                std::uint32_t hangul;
                if (!AsciiOrHangul32(p, hangul)) break;
                written = static_cast<std::size_t>(Writer::Write(p, hangul, destination + written) - destination);
                read += kCp949Block;
            }
        } else {
            // One byte a unit, and one more for each syllable, summed in lanes.
#if defined(PQV_NLS_SSE2)
            __m128i syllables = _mm_setzero_si128();
#else
            CountTotal syllables;
#endif
            const std::size_t from = read;
            while (length - read >= kCp949Block && CountHangul32(source + read, syllables)) read += kCp949Block;
            written += (read - from) + SumLanes(syllables);
        }
        if (read >= length) break;
        const std::size_t stop = length - read > 2 * kCp949Block ? read + kCp949Block : length;
        if (!EncodeCp949Slowly<kWrite>(source, length, stop, read, destination, capacity, written, replacement,
                                       replaced)) {
            complete = false;
            break;
        }
    }
    if (usedReplacement) *usedReplacement = replaced;
    return {written, complete};
}

// The baseline writer: ASCII narrowed eight units at a time when the block has
// no syllable; otherwise each unit is one lookup (the table holds ASCII as
// itself, and every character's bytes in the order they are written) and one
// two-byte store, with no branch on its kind; after a single byte the next
// character overwrites the second.
struct BaselineCp949Writer {
    static unsigned char* Write(const char16_t* p, std::uint32_t hangul, unsigned char* out) {
        if (hangul == 0) {
            for (unsigned part = 0; part < kCp949Block; part += 8) NarrowAscii8(p + part, out + part);
            return out + kCp949Block;
        }
        for (unsigned i = 0; i < kCp949Block; ++i) {
            StoreTwoBytes(out, Cp949Encode(p[i]));
            out += 1 + ((hangul >> i) & 1);
        }
        return out;
    }
};

#if defined(PQV_NLS_SSSE3_WRITERS)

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

// The SSSE3 writer: the block's ASCII is narrowed eight units at a time and
// spread through a shuffle so that each syllable leaves two places; then each
// syllable's two bytes are looked up and stored in its places.
struct Ssse3Cp949Writer {
    PQV_NLS_TARGET_SSSE3 static unsigned char* Write(const char16_t* p, std::uint32_t hangul, unsigned char* out) {
        unsigned char* const start = out;
        for (unsigned part = 0; part < kCp949Block; part += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + part));
            const unsigned mask = (hangul >> part) & 0xFF;
            const __m128i spread = _mm_shuffle_epi8(
                _mm_packus_epi16(v, v),
                _mm_load_si128(reinterpret_cast<const __m128i*>(kSpreadShuffles.shuffle[mask])));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), spread);
            out += 8 + __builtin_popcount(mask);
        }
        unsigned before = 0;  // syllables before this one, each one place more
        for (std::uint32_t bits = hangul; bits != 0; bits &= bits - 1) {
            const unsigned i = static_cast<unsigned>(__builtin_ctz(bits));
            StoreTwoBytes(start + i + before, kCp949Hangul[p[i] - 0xAC00]);
            ++before;
        }
        return out;
    }
};

#endif

}  // namespace
}  // namespace nls
