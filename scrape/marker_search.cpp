// Marker search: thirty-two candidate places at a time are filtered on the
// marker's two least common bytes, and each place that passes is compared in full.
#include "scrape/marker_search.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace scan {

namespace {

// True when the marker's bytes stand at place (place + length within the page).
// Kept out of the scanning loop so that the loop keeps its registers.
__attribute__((noinline)) bool MatchesAt(const char* place, const Marker& marker) {
    const char* want = marker.bytes;
    int length = marker.length;
#if defined(__SSE2__)
    if (length >= 16) {
        // Blocks of 16, the last one overlapping the one before it.
        for (int at = 0;; at += 16) {
            if (at > length - 16) at = length - 16;
            __m128i got = _mm_loadu_si128(reinterpret_cast<const __m128i*>(place + at));
            __m128i expected = _mm_loadu_si128(reinterpret_cast<const __m128i*>(want + at));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(got, expected)) != 0xFFFF) return false;
            if (at == length - 16) return true;
        }
    }
#endif
    for (int i = 0; i < length; ++i)
        if (place[i] != want[i]) return false;
    return true;
}

}  // namespace

const char* FindMarker(const char* from, const char* pageEnd, const Marker& marker) {
    if (from == nullptr || pageEnd - from < marker.length) return nullptr;
    // Every place from `from` to `last` leaves room for the whole marker.
    const char* last = pageEnd - marker.length;
    const char* p = from;
    const int first = marker.first;
    const int second = marker.second;
    const char firstByte = marker.bytes[first];
    const char secondByte = marker.bytes[second];
#if defined(__SSE2__)
    const __m128i wantFirst = _mm_set1_epi8(firstByte);
    const __m128i wantSecond = _mm_set1_epi8(secondByte);
    // Places p .. p + 31: every load ends within the last place's marker bytes.
    while (last - p >= 31) {
        __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + first));
        __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + second));
        __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + first + 16));
        __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + second + 16));
        unsigned low = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(a0, wantFirst), _mm_cmpeq_epi8(b0, wantSecond))));
        unsigned high = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(a1, wantFirst), _mm_cmpeq_epi8(b1, wantSecond))));
        unsigned mask = low | (high << 16);
        while (mask != 0) {
            const char* place = p + __builtin_ctz(mask);
            if (MatchesAt(place, marker)) return place;
            mask &= mask - 1;
        }
        p += 32;
    }
#endif
    for (; p <= last; ++p)
        if (p[first] == firstByte && p[second] == secondByte && MatchesAt(p, marker)) return p;
    return nullptr;
}

}  // namespace scan
