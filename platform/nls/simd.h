// Block classification for the conversion loops: 64 bytes of UTF-8 or 32 units
// of UTF-16 at a time, each class a bit mask (bit i for byte or unit i). SSE2
// where the compiler has it (always on x86-64), a plain loop elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define PQV_NLS_SSE2 1
#endif

namespace nls {

// The classes of 64 bytes of UTF-8 that the fast loop needs.
struct Utf8Classes {
    std::uint64_t nonAscii;      // 80..FF
    std::uint64_t continuation;  // 80..BF
    std::uint64_t low80to9F;     // 80..9F
    std::uint64_t atLeastE0;     // E0..FF
    std::uint64_t atLeastF0;     // F0..FF
    std::uint64_t atMostC1;      // 80..C1
    std::uint64_t isE0;
    std::uint64_t isED;
};

// Units below U+0080, and Hangul syllables (U+AC00..U+D7A3), of 32 UTF-16 units.
struct Utf16Classes {
    std::uint32_t ascii;
    std::uint32_t hangul;
};

#if defined(PQV_NLS_SSE2)

inline std::uint64_t NonAscii64(const unsigned char* p) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48));
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) == 0) return 0;
    return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(a))) |
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(b))) << 16 |
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(c))) << 32 |
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(d))) << 48;
}

inline Utf8Classes ClassifyUtf8(const unsigned char* p, std::uint64_t nonAscii) {
    Utf8Classes k = {nonAscii, 0, 0, 0, 0, 0, 0, 0};
    // Signed byte compares: 0x80 is -128, 0xBF is -65, 0xC1 -63, 0xE0 -32, 0xED -19, 0xF0 -16.
    const __m128i belowC0 = _mm_set1_epi8(-64);
    const __m128i belowA0 = _mm_set1_epi8(-96);
    const __m128i belowC2 = _mm_set1_epi8(-62);
    const __m128i aboveDF = _mm_set1_epi8(-33);
    const __m128i aboveEF = _mm_set1_epi8(-17);
    const __m128i e0 = _mm_set1_epi8(-32);
    const __m128i ed = _mm_set1_epi8(-19);
    for (int part = 0; part < 4; ++part) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
        const int shift = 16 * part;
        auto bits = [shift](__m128i m) {
            return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(m))) << shift;
        };
        k.continuation |= bits(_mm_cmplt_epi8(v, belowC0));
        k.low80to9F |= bits(_mm_cmplt_epi8(v, belowA0));
        k.atMostC1 |= bits(_mm_cmplt_epi8(v, belowC2));
        k.atLeastE0 |= bits(_mm_and_si128(_mm_cmpgt_epi8(v, aboveDF), _mm_cmplt_epi8(v, _mm_setzero_si128())));
        k.atLeastF0 |= bits(_mm_and_si128(_mm_cmpgt_epi8(v, aboveEF), _mm_cmplt_epi8(v, _mm_setzero_si128())));
        k.isE0 |= bits(_mm_cmpeq_epi8(v, e0));
        k.isED |= bits(_mm_cmpeq_epi8(v, ed));
    }
    return k;
}

// Widens 16 ASCII bytes to 16 units.
inline void WidenAscii16(const unsigned char* source, char16_t* destination) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination), _mm_unpacklo_epi8(v, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 8), _mm_unpackhi_epi8(v, zero));
}

inline Utf16Classes ClassifyUtf16(const char16_t* p) {
    // Unsigned compares through a bias of 0x8000.
    const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i asciiLimit = _mm_set1_epi16(static_cast<short>(0x8080));
    const __m128i hangulFirst = _mm_set1_epi16(static_cast<short>(0xAC00));
    const __m128i hangulLimit = _mm_set1_epi16(static_cast<short>(0x8000 + (0xD7A4 - 0xAC00)));
    Utf16Classes k = {0, 0};
    for (int half = 0; half < 2; ++half) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * half));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * half + 8));
        const __m128i asciiA = _mm_cmplt_epi16(_mm_xor_si128(a, bias), asciiLimit);
        const __m128i asciiB = _mm_cmplt_epi16(_mm_xor_si128(b, bias), asciiLimit);
        const __m128i hangulA = _mm_cmplt_epi16(_mm_xor_si128(_mm_sub_epi16(a, hangulFirst), bias), hangulLimit);
        const __m128i hangulB = _mm_cmplt_epi16(_mm_xor_si128(_mm_sub_epi16(b, hangulFirst), bias), hangulLimit);
        const int shift = 16 * half;
        k.ascii |= static_cast<std::uint32_t>(static_cast<std::uint16_t>(
                       _mm_movemask_epi8(_mm_packs_epi16(asciiA, asciiB))))
                   << shift;
        k.hangul |= static_cast<std::uint32_t>(static_cast<std::uint16_t>(
                        _mm_movemask_epi8(_mm_packs_epi16(hangulA, hangulB))))
                    << shift;
    }
    return k;
}

// Narrows 8 units below U+0080 to 8 bytes.
inline void NarrowAscii8(const char16_t* source, unsigned char* destination) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(destination), _mm_packus_epi16(v, v));
}

#else  // a plain loop where there is no SSE2

inline std::uint64_t NonAscii64(const unsigned char* p) {
    std::uint64_t words[8];
    std::memcpy(words, p, sizeof words);
    std::uint64_t any = 0;
    for (std::uint64_t word : words) any |= word;
    if ((any & 0x8080808080808080ull) == 0) return 0;
    std::uint64_t mask = 0;
    for (int i = 0; i < 64; ++i) mask |= static_cast<std::uint64_t>(p[i] >> 7) << i;
    return mask;
}

inline Utf8Classes ClassifyUtf8(const unsigned char* p, std::uint64_t nonAscii) {
    Utf8Classes k = {nonAscii, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 64; ++i) {
        const unsigned b = p[i];
        const std::uint64_t bit = std::uint64_t{1} << i;
        if (b >= 0x80 && b <= 0xBF) k.continuation |= bit;
        if (b >= 0x80 && b <= 0x9F) k.low80to9F |= bit;
        if (b >= 0x80 && b <= 0xC1) k.atMostC1 |= bit;
        if (b >= 0xE0) k.atLeastE0 |= bit;
        if (b >= 0xF0) k.atLeastF0 |= bit;
        if (b == 0xE0) k.isE0 |= bit;
        if (b == 0xED) k.isED |= bit;
    }
    return k;
}

inline void WidenAscii16(const unsigned char* source, char16_t* destination) {
    for (int i = 0; i < 16; ++i) destination[i] = source[i];
}

inline Utf16Classes ClassifyUtf16(const char16_t* p) {
    Utf16Classes k = {0, 0};
    for (int i = 0; i < 32; ++i) {
        if (p[i] < 0x80) k.ascii |= std::uint32_t{1} << i;
        if (p[i] >= 0xAC00 && p[i] <= 0xD7A3) k.hangul |= std::uint32_t{1} << i;
    }
    return k;
}

inline void NarrowAscii8(const char16_t* source, unsigned char* destination) {
    for (int i = 0; i < 8; ++i) destination[i] = static_cast<unsigned char>(source[i]);
}

#endif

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
            const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(p));
            const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(v, zero)));
            if (mask != 0) return static_cast<std::size_t>(p - text) + static_cast<std::size_t>(__builtin_ctz(mask)) / 2;
            p += 8;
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

}  // namespace nls
