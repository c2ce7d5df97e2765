// Fast forward scans over a stretch of a page for the few bytes the text walks
// react to, so a walk handles runs of plain bytes in one go. Every scan reads only
// [from, end] (the byte at end at most, for the blank-pair test), never further.
#pragma once

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace scan {

// Index of the lowest set bit of a non-zero mask.
inline int LowestBit(unsigned mask) { return __builtin_ctz(mask); }

// First byte equal to a in [from, end), or end.
inline const char* FindByte(const char* from, const char* end, char a) {
    if (from >= end) return end;
    const void* hit = std::memchr(from, static_cast<unsigned char>(a), static_cast<std::size_t>(end - from));
    return hit != nullptr ? static_cast<const char*>(hit) : end;
}

// First byte equal to a, b or c in [from, end), or end.
inline const char* FindAny3(const char* from, const char* end, char a, char b, char c) {
    const char* p = from;
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b), vc = _mm_set1_epi8(c);
    while (end - p >= 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)),
                                   _mm_cmpeq_epi8(v, vc));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
        if (mask != 0) return p + LowestBit(mask);
        p += 16;
    }
#endif
    for (; p < end; ++p)
        if (*p == a || *p == b || *p == c) return p;
    return end;
}

// The body walk's plain-byte scan: the first byte in [from, end) that is '<', '>',
// '&' or a tab, or a blank followed by a blank (the follower may be the byte at
// end); or end.
inline const char* FindBodySpecial(const char* from, const char* end) {
    const char* p = from;
#if defined(__SSE2__)
    const __m128i lt = _mm_set1_epi8('<'), gt = _mm_set1_epi8('>'), amp = _mm_set1_epi8('&'),
                  tab = _mm_set1_epi8('\t'), blank = _mm_set1_epi8(' ');
    // The second load reaches p + 16, which must lie within [from, end].
    while (end - p >= 17) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lt), _mm_cmpeq_epi8(v, gt)),
                                   _mm_or_si128(_mm_cmpeq_epi8(v, amp), _mm_cmpeq_epi8(v, tab)));
        hit = _mm_or_si128(hit, _mm_and_si128(_mm_cmpeq_epi8(v, blank), _mm_cmpeq_epi8(next, blank)));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
        if (mask != 0) return p + LowestBit(mask);
        p += 16;
    }
#endif
    for (; p < end; ++p) {
        char b = *p;
        if (b == '<' || b == '>' || b == '&' || b == '\t') return p;
        if (b == ' ' && p[1] == ' ') return p;
    }
    return end;
}

}  // namespace scan
