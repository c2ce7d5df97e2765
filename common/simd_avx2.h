// The block helpers of simd.h for AVX2, 32 bytes a register, in namespace avx2.
// Each is a function of its own target, run only when HasAvx2() says so.
#pragma once

#include "common/simd.h"

#if defined(PQV_NLS_AVX2)

#include <immintrin.h>

#define PQV_NLS_TARGET_AVX2 __attribute__((target("avx2,bmi,popcnt")))

namespace nls {
namespace {
namespace avx2 {

PQV_NLS_TARGET_AVX2 inline __m256i Load32(const void* p) {
    return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}

PQV_NLS_TARGET_AVX2 inline unsigned PopCount(std::uint64_t x) {
    return static_cast<unsigned>(__builtin_popcountll(x));
}

// True when the 32 bytes at p are ASCII.
PQV_NLS_TARGET_AVX2 inline bool AllAsciiBlock(const unsigned char* p) { return _mm256_movemask_epi8(Load32(p)) == 0; }

// Widens 32 ASCII bytes to 32 units.
PQV_NLS_TARGET_AVX2 inline void WidenAsciiBlock(const unsigned char* source, char16_t* destination) {
    for (int part = 0; part < 32; part += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + part));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + part), _mm256_cvtepu8_epi16(bytes));
    }
}

// As baseline::CheckUtf8Block, for 32 bytes: reads p[-2] to p[31].
PQV_NLS_TARGET_AVX2 inline bool CheckUtf8Block(const unsigned char* p, std::uint64_t& continuation) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i belowC0 = _mm256_set1_epi8(-64);
    const __m256i belowA0 = _mm256_set1_epi8(-96);
    const __m256i xBF = _mm256_set1_epi8(static_cast<char>(0xBF));
    const __m256i xDF = _mm256_set1_epi8(static_cast<char>(0xDF));
    const __m256i xEF = _mm256_set1_epi8(static_cast<char>(0xEF));
    const __m256i xFE = _mm256_set1_epi8(static_cast<char>(0xFE));
    const __m256i xC0 = _mm256_set1_epi8(static_cast<char>(0xC0));
    const __m256i xE0 = _mm256_set1_epi8(static_cast<char>(0xE0));
    const __m256i xED = _mm256_set1_epi8(static_cast<char>(0xED));
    __m256i ok = _mm256_set1_epi8(-1);
    std::uint32_t masks[1];
    for (int half = 0; half < 1; ++half) {
        const unsigned char* q = p + 32 * half;
        const __m256i cur = Load32(q);
        const __m256i prev1 = Load32(q - 1);
        const __m256i prev2 = Load32(q - 2);
        const __m256i isC = _mm256_cmpgt_epi8(belowC0, cur);  // 80..BF
        const __m256i noNeed1 = _mm256_cmpeq_epi8(_mm256_subs_epu8(prev1, xBF), zero);
        const __m256i noNeed2 = _mm256_cmpeq_epi8(_mm256_subs_epu8(prev2, xDF), zero);
        ok = _mm256_and_si256(ok, _mm256_xor_si256(_mm256_and_si256(noNeed1, noNeed2), isC));
        ok = _mm256_and_si256(ok, _mm256_cmpeq_epi8(_mm256_subs_epu8(cur, xEF), zero));
        ok = _mm256_andnot_si256(_mm256_cmpeq_epi8(_mm256_and_si256(cur, xFE), xC0), ok);
        const __m256i low = _mm256_cmpgt_epi8(belowA0, cur);  // 80..9F
        const __m256i bad = _mm256_or_si256(_mm256_and_si256(_mm256_cmpeq_epi8(prev1, xE0), low),
                                            _mm256_andnot_si256(low, _mm256_cmpeq_epi8(prev1, xED)));
        ok = _mm256_andnot_si256(bad, ok);
        masks[half] = static_cast<std::uint32_t>(_mm256_movemask_epi8(isC));
    }
    continuation = masks[0];
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(ok)) == 0xFFFFFFFFu;
}

// As baseline::AsciiOrHangul8, for 16 units.
PQV_NLS_TARGET_AVX2 inline void AsciiOrHangul16(__m256i v, __m256i& syllable, __m256i& either) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i beyondAscii = _mm256_subs_epu16(v, _mm256_set1_epi16(0x007F));
    const __m256i beyondHangul = _mm256_subs_epu16(
        _mm256_sub_epi16(v, _mm256_set1_epi16(static_cast<short>(0xAC00))), _mm256_set1_epi16(0xD7A3 - 0xAC00));
    const __m256i beyondJamo = _mm256_subs_epu16(_mm256_sub_epi16(v, _mm256_set1_epi16(0x3131)),
                                                 _mm256_set1_epi16(0x318E - 0x3131));
    syllable = _mm256_or_si256(_mm256_cmpeq_epi16(beyondHangul, zero), _mm256_cmpeq_epi16(beyondJamo, zero));
    either = _mm256_or_si256(syllable, _mm256_cmpeq_epi16(beyondAscii, zero));
}

PQV_NLS_TARGET_AVX2 inline bool AsciiOrHangul32(const char16_t* p, std::uint32_t& hangul) {
    __m256i s0, s1, e0, e1;
    AsciiOrHangul16(Load32(p), s0, e0);
    AsciiOrHangul16(Load32(p + 16), s1, e1);
    // packs works within each half: put the quarters back in order.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi16(s0, s1), 0xD8);
    hangul = static_cast<std::uint32_t>(_mm256_movemask_epi8(packed));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(e0, e1))) == 0xFFFFFFFFu;
}

using CountTotal = __m256i;
PQV_NLS_TARGET_AVX2 inline CountTotal ZeroTotal() { return _mm256_setzero_si256(); }

PQV_NLS_TARGET_AVX2 inline bool CountHangul32(const char16_t* p, __m256i& total) {
    __m256i s0, s1, e0, e1;
    AsciiOrHangul16(Load32(p), s0, e0);
    AsciiOrHangul16(Load32(p + 16), s1, e1);
    if (static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(e0, e1))) != 0xFFFFFFFFu) return false;
    const __m256i ones = _mm256_and_si256(_mm256_packs_epi16(s0, s1), _mm256_set1_epi8(1));
    total = _mm256_add_epi64(total, _mm256_sad_epu8(ones, _mm256_setzero_si256()));
    return true;
}

PQV_NLS_TARGET_AVX2 inline std::size_t SumLanes(__m256i total) {
    std::uint64_t lanes[4];
    std::memcpy(lanes, &total, sizeof lanes);
    return static_cast<std::size_t>(lanes[0] + lanes[1] + lanes[2] + lanes[3]);
}

PQV_NLS_TARGET_AVX2 inline void NarrowAscii8(const char16_t* source, unsigned char* destination) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(destination), _mm_packus_epi16(v, v));
}

// As baseline::WideLength, 32-byte aligned blocks.
__attribute__((no_sanitize("address"))) PQV_NLS_TARGET_AVX2 inline std::size_t WideLength(const char16_t* text) {
    const char16_t* p = text;
    if ((reinterpret_cast<std::uintptr_t>(p) & 1) == 0) {
        while ((reinterpret_cast<std::uintptr_t>(p) & 31) != 0) {
            if (*p == 0) return static_cast<std::size_t>(p - text);
            ++p;
        }
        const __m256i zero = _mm256_setzero_si256();
        for (;;) {
            while ((reinterpret_cast<std::uintptr_t>(p) & 4095) <= 4096 - 128) {
                const __m256i* q = reinterpret_cast<const __m256i*>(p);
                const __m256i any = _mm256_or_si256(
                    _mm256_or_si256(_mm256_cmpeq_epi16(_mm256_load_si256(q), zero),
                                    _mm256_cmpeq_epi16(_mm256_load_si256(q + 1), zero)),
                    _mm256_or_si256(_mm256_cmpeq_epi16(_mm256_load_si256(q + 2), zero),
                                    _mm256_cmpeq_epi16(_mm256_load_si256(q + 3), zero)));
                if (_mm256_movemask_epi8(any) != 0) break;
                p += 64;
            }
            do {
                const __m256i v = _mm256_load_si256(reinterpret_cast<const __m256i*>(p));
                const unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi16(v, zero)));
                if (mask != 0) {
                    return static_cast<std::size_t>(p - text) + static_cast<std::size_t>(__builtin_ctz(mask)) / 2;
                }
                p += 16;
            } while ((reinterpret_cast<std::uintptr_t>(p) & 4095) != 0);
        }
    }
    while (*p != 0) ++p;
    return static_cast<std::size_t>(p - text);
}

}  // namespace avx2
}  // namespace
}  // namespace nls

#endif
