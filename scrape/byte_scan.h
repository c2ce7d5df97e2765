// Fast forward scans over a stretch of a page for the few bytes the text walks
// react to, so a walk handles runs of plain bytes in one go. A scan reads only
// [from, end] (the byte at end at most, for the blank-pair test), never further.
//
// The copying scans also write: they copy the run in front of the byte they stop
// at to the output, sixteen bytes at a time. A block store may write up to 15
// bytes past the run; it is only made while the block read lies within the range,
// and since no walk writes more bytes than it has passed over, those bytes stay
// within the range's length from the output's start (the room every caller gives).
#pragma once

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace scan {

// A scan's result: where it stopped in the page, and how far the output reached.
struct Stop {
    const char* at;  // the byte that stopped the scan, or end
    char* out;       // the output position after the copied run
};

#if defined(__SSE2__)
inline __m128i Load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(char* o, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v); }
inline unsigned Mask(__m128i v) { return static_cast<unsigned>(_mm_movemask_epi8(v)); }
inline __m128i Is(__m128i v, char b) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(b)); }
#endif

// First byte equal to a in [from, end), or end.
inline const char* FindByte(const char* from, const char* end, char a) {
    const char* p = from;
#if defined(__SSE2__)
    while (end - p >= 16) {
        unsigned mask = Mask(Is(Load(p), a));
        if (mask != 0) return p + __builtin_ctz(mask);
        p += 16;
    }
#endif
    for (; p < end; ++p)
        if (*p == a) return p;
    return end;
}

// First byte equal to a, b or c in [from, end), or end.
inline const char* FindAny3(const char* from, const char* end, char a, char b, char c) {
    const char* p = from;
#if defined(__SSE2__)
    while (end - p >= 16) {
        __m128i v = Load(p);
        unsigned mask = Mask(_mm_or_si128(_mm_or_si128(Is(v, a), Is(v, b)), Is(v, c)));
        if (mask != 0) return p + __builtin_ctz(mask);
        p += 16;
    }
#endif
    for (; p < end; ++p)
        if (*p == a || *p == b || *p == c) return p;
    return end;
}

// Copies [from, stop) to out, where stop is the first '<', '>' or '&' in
// [from, end), or end.
inline Stop CopyToMarkup(const char* from, const char* end, char* out) {
    const char* p = from;
    char* o = out;
#if defined(__SSE2__)
    while (end - p >= 16) {
        __m128i v = Load(p);
        Store(o, v);
        unsigned mask = Mask(_mm_or_si128(_mm_or_si128(Is(v, '<'), Is(v, '>')), Is(v, '&')));
        if (mask != 0) {
            int run = __builtin_ctz(mask);
            return Stop{p + run, o + run};
        }
        p += 16;
        o += 16;
    }
#endif
    for (; p < end; ++p) {
        char b = *p;
        if (b == '<' || b == '>' || b == '&') break;
        *o++ = b;
    }
    return Stop{p, o};
}

// The body walk's run: copies [from, stop) to out, where stop is the first byte in
// [from, end) that is '<', '>', '&' or a tab, or a blank followed by a blank (the
// follower may be the byte at end); or end.
inline Stop CopyBodyRun(const char* from, const char* end, char* out) {
    const char* p = from;
    char* o = out;
#if defined(__SSE2__)
    // The second load reaches p + 16, which must lie within [from, end].
    while (end - p >= 17) {
        __m128i v = Load(p);
        __m128i next = Load(p + 1);
        Store(o, v);
        __m128i hit = _mm_or_si128(_mm_or_si128(Is(v, '<'), Is(v, '>')),
                                   _mm_or_si128(Is(v, '&'), Is(v, '\t')));
        hit = _mm_or_si128(hit, _mm_and_si128(Is(v, ' '), Is(next, ' ')));
        unsigned mask = Mask(hit);
        if (mask != 0) {
            int run = __builtin_ctz(mask);
            return Stop{p + run, o + run};
        }
        p += 16;
        o += 16;
    }
#endif
    for (; p < end; ++p) {
        char b = *p;
        if (b == '<' || b == '>' || b == '&' || b == '\t') break;
        if (b == ' ' && p[1] == ' ') break;
        *o++ = b;
    }
    return Stop{p, o};
}

}  // namespace scan
