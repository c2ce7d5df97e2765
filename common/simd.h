// Block helpers for the conversion loops: tests over 64 bytes of UTF-8 or 32
// units of UTF-16 at a time, as bit masks (bit i for byte or unit i). SSE2 where
// the compiler has it (always on x86-64), plain loops elsewhere.
//
// The helpers live in namespace baseline; simd_avx2.h has the same helpers for
// AVX2 in namespace avx2, and the loops (utf8_loop.inc, cp949_loop.inc) are
// built once in each. Internal linkage throughout: the AVX2 code must never be
// merged into the baseline by the linker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/sys/sys.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define PQV_NLS_SSE2 1
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define PQV_NLS_AVX2 1
#endif

namespace nls {
namespace {

// True when the AVX2 loops are built and the CPU (and the system) can run them.
inline bool HasAvx2() {
#if defined(PQV_NLS_AVX2)
    return sys.cpuHasAvx2();
#else
    return false;
#endif
}

// Stores the two bytes of value, low byte first.
inline void StoreTwoBytes(unsigned char* destination, std::uint16_t value) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(destination, &value, 2);
#else
    destination[0] = static_cast<unsigned char>(value);
    destination[1] = static_cast<unsigned char>(value >> 8);
#endif
}

namespace baseline {

// The number of bits set, inline (no library call where the CPU has no POPCNT).
inline unsigned PopCount(std::uint64_t x) {
#if defined(__POPCNT__)
    return static_cast<unsigned>(__builtin_popcountll(x));
#else
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<unsigned>((x * 0x0101010101010101ull) >> 56);
#endif
}

#if defined(PQV_NLS_SSE2)

inline __m128i Load16(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }

inline std::uint64_t MoveMask64(__m128i a, __m128i b, __m128i c, __m128i d) {
    return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(a))) |
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(b))) << 16 |
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(c))) << 32 |
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(d))) << 48;
}

// True when all 64 bytes at p are ASCII.
inline bool AllAscii64(const unsigned char* p) {
    const __m128i any = _mm_or_si128(_mm_or_si128(Load16(p), Load16(p + 16)), _mm_or_si128(Load16(p + 32), Load16(p + 48)));
    return _mm_movemask_epi8(any) == 0;
}

// Checks that the 64 bytes at p are well-formed characters of one to three bytes
// as far as each byte's predecessors go: a byte is a continuation byte exactly
// when the byte before it begins a sequence of two or more bytes or the one
// before that a sequence of three; E0 is followed by A0..BF and ED by 80..9F; no
// byte is C0, C1 or F0..FF. Reads p[-2] to p[63]; p[-1] must be below C0 and
// p[-2] below E0 (the block starts a character). Sets the mask of continuation
// bytes.
inline bool CheckUtf8Block(const unsigned char* p, std::uint64_t& continuation) {
    const __m128i belowC0 = _mm_set1_epi8(-64);
    const __m128i belowA0 = _mm_set1_epi8(-96);
    const __m128i zero = _mm_setzero_si128();
    const __m128i xBF = _mm_set1_epi8(static_cast<char>(0xBF));
    const __m128i xDF = _mm_set1_epi8(static_cast<char>(0xDF));
    const __m128i xEF = _mm_set1_epi8(static_cast<char>(0xEF));
    const __m128i xFE = _mm_set1_epi8(static_cast<char>(0xFE));
    const __m128i xC0 = _mm_set1_epi8(static_cast<char>(0xC0));
    const __m128i xE0 = _mm_set1_epi8(static_cast<char>(0xE0));
    const __m128i xED = _mm_set1_epi8(static_cast<char>(0xED));
    __m128i ok = _mm_set1_epi8(-1);
    __m128i isC[4];
    for (int part = 0; part < 4; ++part) {
        const unsigned char* q = p + 16 * part;
        const __m128i cur = Load16(q);
        const __m128i prev1 = Load16(q - 1);
        const __m128i prev2 = Load16(q - 2);
        isC[part] = _mm_cmplt_epi8(cur, belowC0);                             // 80..BF
        const __m128i noNeed1 = _mm_cmpeq_epi8(_mm_subs_epu8(prev1, xBF), zero);  // prev1 < C0
        const __m128i noNeed2 = _mm_cmpeq_epi8(_mm_subs_epu8(prev2, xDF), zero);  // prev2 < E0
        // A continuation byte where one is needed, and only there.
        ok = _mm_and_si128(ok, _mm_xor_si128(_mm_and_si128(noNeed1, noNeed2), isC[part]));
        // No F0..FF, no C0 or C1.
        ok = _mm_and_si128(ok, _mm_cmpeq_epi8(_mm_subs_epu8(cur, xEF), zero));
        ok = _mm_andnot_si128(_mm_cmpeq_epi8(_mm_and_si128(cur, xFE), xC0), ok);
        // E0 then 80..9F (overlong), ED then A0..BF (a surrogate).
        const __m128i low = _mm_cmplt_epi8(cur, belowA0);
        const __m128i bad = _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(prev1, xE0), low),
                                         _mm_andnot_si128(low, _mm_cmpeq_epi8(prev1, xED)));
        ok = _mm_andnot_si128(bad, ok);
    }
    continuation = MoveMask64(isC[0], isC[1], isC[2], isC[3]);
    return _mm_movemask_epi8(ok) == 0xFFFF;
}

// Masks of 64 bytes: not ASCII, and E0..FF (the lead of three bytes or more).
inline void Utf8Kinds(const unsigned char* p, std::uint64_t& nonAscii, std::uint64_t& three) {
    const __m128i xDF = _mm_set1_epi8(static_cast<char>(0xDF));
    const __m128i zero = _mm_setzero_si128();
    const __m128i a = Load16(p), b = Load16(p + 16), c = Load16(p + 32), d = Load16(p + 48);
    nonAscii = MoveMask64(a, b, c, d);
    auto atLeastE0 = [&](__m128i v) { return _mm_xor_si128(_mm_cmpeq_epi8(_mm_subs_epu8(v, xDF), zero), _mm_set1_epi8(-1)); };
    three = MoveMask64(atLeastE0(a), atLeastE0(b), atLeastE0(c), atLeastE0(d));
}

// Widens 16 ASCII bytes to 16 units.
inline void WidenAscii16(const unsigned char* source, char16_t* destination) {
    const __m128i v = Load16(source);
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination), _mm_unpacklo_epi8(v, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 8), _mm_unpackhi_epi8(v, zero));
}

using CountTotal = __m128i;
inline CountTotal ZeroTotal() { return _mm_setzero_si128(); }

// For 8 UTF-16 units: lanes of all ones where a unit is Hangul (a syllable,
// U+AC00..U+D7A3, or a compatibility jamo, U+3131..U+318E), and where it is
// that or below U+0080.
inline void AsciiOrHangul8(__m128i v, __m128i& syllable, __m128i& either) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i beyondAscii = _mm_subs_epu16(v, _mm_set1_epi16(0x007F));
    const __m128i beyondHangul = _mm_subs_epu16(_mm_sub_epi16(v, _mm_set1_epi16(static_cast<short>(0xAC00))),
                                                 _mm_set1_epi16(0xD7A3 - 0xAC00));
    const __m128i beyondJamo = _mm_subs_epu16(_mm_sub_epi16(v, _mm_set1_epi16(0x3131)), _mm_set1_epi16(0x318E - 0x3131));
    syllable = _mm_or_si128(_mm_cmpeq_epi16(beyondHangul, zero), _mm_cmpeq_epi16(beyondJamo, zero));
    either = _mm_or_si128(syllable, _mm_cmpeq_epi16(beyondAscii, zero));
}

// For 32 UTF-16 units: true when each is below U+0080 or a Hangul syllable,
// with the mask of the syllables.
inline bool AsciiOrHangul32(const char16_t* p, std::uint32_t& hangul) {
    __m128i s0, s1, s2, s3, e0, e1, e2, e3;
    AsciiOrHangul8(Load16(p), s0, e0);
    AsciiOrHangul8(Load16(p + 8), s1, e1);
    AsciiOrHangul8(Load16(p + 16), s2, e2);
    AsciiOrHangul8(Load16(p + 24), s3, e3);
    const __m128i either = _mm_and_si128(_mm_and_si128(e0, e1), _mm_and_si128(e2, e3));
    hangul = static_cast<std::uint32_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_packs_epi16(s0, s1)))) |
             static_cast<std::uint32_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_packs_epi16(s2, s3)))) << 16;
    return _mm_movemask_epi8(either) == 0xFFFF;
}

// For 32 UTF-16 units: true when each is below U+0080 or a Hangul syllable;
// then adds the number of syllables to the two 64-bit lanes of total.
inline bool CountHangul32(const char16_t* p, __m128i& total) {
    __m128i s0, s1, s2, s3, e0, e1, e2, e3;
    AsciiOrHangul8(Load16(p), s0, e0);
    AsciiOrHangul8(Load16(p + 8), s1, e1);
    AsciiOrHangul8(Load16(p + 16), s2, e2);
    AsciiOrHangul8(Load16(p + 24), s3, e3);
    const __m128i either = _mm_and_si128(_mm_and_si128(e0, e1), _mm_and_si128(e2, e3));
    if (_mm_movemask_epi8(either) != 0xFFFF) return false;
    const __m128i one = _mm_set1_epi8(1);
    const __m128i ones = _mm_add_epi8(_mm_and_si128(_mm_packs_epi16(s0, s1), one),
                                      _mm_and_si128(_mm_packs_epi16(s2, s3), one));
    total = _mm_add_epi64(total, _mm_sad_epu8(ones, _mm_setzero_si128()));
    return true;
}

inline std::size_t SumLanes(__m128i total) {
    std::uint64_t lanes[2];
    std::memcpy(lanes, &total, sizeof lanes);
    return static_cast<std::size_t>(lanes[0] + lanes[1]);
}

// Narrows 8 units below U+0080 to 8 bytes.
inline void NarrowAscii8(const char16_t* source, unsigned char* destination) {
    const __m128i v = Load16(source);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(destination), _mm_packus_epi16(v, v));
}

#else  // plain loops where there is no SSE2

inline bool AllAscii64(const unsigned char* p) {
    std::uint64_t words[8];
    std::memcpy(words, p, sizeof words);
    std::uint64_t any = 0;
    for (std::uint64_t word : words) any |= word;
    return (any & 0x8080808080808080ull) == 0;
}

inline bool CheckUtf8Block(const unsigned char* p, std::uint64_t& continuation) {
    continuation = 0;
    bool ok = true;
    for (int i = 0; i < 64; ++i) {
        const unsigned b = p[i];
        const unsigned prev1 = p[i - 1];
        const unsigned prev2 = p[i - 2];
        const bool isC = b >= 0x80 && b <= 0xBF;
        if (isC) continuation |= std::uint64_t{1} << i;
        const bool need = prev1 >= 0xC0 || prev2 >= 0xE0;
        ok = ok && need == isC && b < 0xF0 && b != 0xC0 && b != 0xC1;
        ok = ok && !(prev1 == 0xE0 && b < 0xA0) && !(prev1 == 0xED && b >= 0xA0);
    }
    return ok;
}

inline void Utf8Kinds(const unsigned char* p, std::uint64_t& nonAscii, std::uint64_t& three) {
    nonAscii = 0;
    three = 0;
    for (int i = 0; i < 64; ++i) {
        if (p[i] >= 0x80) nonAscii |= std::uint64_t{1} << i;
        if (p[i] >= 0xE0) three |= std::uint64_t{1} << i;
    }
}

inline void WidenAscii16(const unsigned char* source, char16_t* destination) {
    for (int i = 0; i < 16; ++i) destination[i] = source[i];
}

struct CountTotal {
    std::size_t value;
};
inline CountTotal ZeroTotal() { return {0}; }

inline bool CountHangul32(const char16_t* p, CountTotal& total) {
    std::size_t syllables = 0;
    for (int i = 0; i < 32; ++i) {
        const bool syllable = (p[i] >= 0xAC00 && p[i] <= 0xD7A3) || (p[i] >= 0x3131 && p[i] <= 0x318E);
        if (!syllable && p[i] >= 0x80) return false;
        syllables += syllable;
    }
    total.value += syllables;
    return true;
}

inline std::size_t SumLanes(CountTotal total) { return total.value; }

inline bool AsciiOrHangul32(const char16_t* p, std::uint32_t& hangul) {
    hangul = 0;
    bool ok = true;
    for (int i = 0; i < 32; ++i) {
        const bool syllable = (p[i] >= 0xAC00 && p[i] <= 0xD7A3) || (p[i] >= 0x3131 && p[i] <= 0x318E);
        if (syllable) hangul |= std::uint32_t{1} << i;
        ok = ok && (syllable || p[i] < 0x80);
    }
    return ok;
}

inline void NarrowAscii8(const char16_t* source, unsigned char* destination) {
    for (int i = 0; i < 8; ++i) destination[i] = static_cast<unsigned char>(source[i]);
}

#endif

// Widens 64 ASCII bytes to 64 units.
inline void WidenAscii64(const unsigned char* source, char16_t* destination) {
    for (int part = 0; part < 64; part += 16) WidenAscii16(source + part, destination + part);
}

// The length of a wide text up to its terminator. With SSE2 it reads aligned
// 16-byte blocks, which never cross a page, so it may read past the terminator
// within the terminator's own block; the address sanitizer is told so.
#if defined(PQV_NLS_SSE2)
__attribute__((no_sanitize("address"))) inline std::size_t WideLength(const char16_t* text) {
    const char16_t* p = text;
    if ((reinterpret_cast<std::uintptr_t>(p) & 1) == 0) {
        while ((reinterpret_cast<std::uintptr_t>(p) & 15) != 0) {
            if (*p == 0) return static_cast<std::size_t>(p - text);
            ++p;
        }
        const __m128i zero = _mm_setzero_si128();
        for (;;) {
            // Four aligned blocks a round while the round stays within one page.
            while ((reinterpret_cast<std::uintptr_t>(p) & 4095) <= 4096 - 64) {
                const __m128i* q = reinterpret_cast<const __m128i*>(p);
                const __m128i any = _mm_or_si128(
                    _mm_or_si128(_mm_cmpeq_epi16(_mm_load_si128(q), zero), _mm_cmpeq_epi16(_mm_load_si128(q + 1), zero)),
                    _mm_or_si128(_mm_cmpeq_epi16(_mm_load_si128(q + 2), zero),
                                 _mm_cmpeq_epi16(_mm_load_si128(q + 3), zero)));
                if (_mm_movemask_epi8(any) != 0) break;
                p += 32;
            }
            // One aligned block at a time up to the next page, or to the terminator.
            do {
                const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(p));
                const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(v, zero)));
                if (mask != 0) {
                    return static_cast<std::size_t>(p - text) + static_cast<std::size_t>(__builtin_ctz(mask)) / 2;
                }
                p += 8;
            } while ((reinterpret_cast<std::uintptr_t>(p) & 4095) != 0);
        }
    }
    while (*p != 0) ++p;
    return static_cast<std::size_t>(p - text);
}
#else
inline std::size_t WideLength(const char16_t* text) {
    std::size_t length = 0;
    while (text[length] != 0) ++length;
    return length;
}
#endif

}  // namespace baseline
}  // namespace
}  // namespace nls
