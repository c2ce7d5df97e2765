// Marker search: sixteen candidate places at a time are filtered on the marker's
// two least common bytes, and each place that passes is compared in full.
#include "scrape/marker_search.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace scan {

namespace {

// True when the marker's bytes stand at p (p + length within the page).
inline bool MatchesAt(const char* p, const Marker& marker) {
    return std::memcmp(p, marker.bytes, static_cast<std::size_t>(marker.length)) == 0;
}

}  // namespace

const char* FindMarker(const char* from, const char* pageEnd, const Marker& marker) {
    if (from == nullptr || pageEnd - from < marker.length) return nullptr;
    // Every place from `from` to `last` leaves room for the whole marker.
    const char* last = pageEnd - marker.length;
    const char* p = from;
    const char firstByte = marker.bytes[marker.first];
    const char secondByte = marker.bytes[marker.second];
#if defined(__SSE2__)
    const __m128i wantFirst = _mm_set1_epi8(firstByte);
    const __m128i wantSecond = _mm_set1_epi8(secondByte);
    // Places p .. p + 15: both loads end within the last place's marker bytes.
    while (last - p >= 15) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + marker.first));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + marker.second));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(a, wantFirst), _mm_cmpeq_epi8(b, wantSecond))));
        while (mask != 0) {
            const char* place = p + __builtin_ctz(mask);
            if (MatchesAt(place, marker)) return place;
            mask &= mask - 1;
        }
        p += 16;
    }
#endif
    for (; p <= last; ++p)
        if (p[marker.first] == firstByte && p[marker.second] == secondByte && MatchesAt(p, marker))
            return p;
    return nullptr;
}

}  // namespace scan
