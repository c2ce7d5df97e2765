// Code page 949 to and from UTF-16, over the tables generated from iconv.
#include <cstdint>

#include "common/convert_core.h"
#include "platform/nls/cp949_blocks.h"
#include "platform/nls/cp949_tables.h"

namespace nls {

namespace {

// Malformed input does not fail decoding: a byte that forms no character becomes this unit, and
// reading goes on at the next byte.
constexpr char16_t kReplacementCharacter = 0xFFFD;

// Reads one character from the left (at least 1) bytes at s; returns the bytes it took.
std::size_t DecodeOne(const unsigned char* s, std::size_t left, char16_t* code) {
    const unsigned char first = s[0];
    if (first < 0x80) {
        *code = first;
        return 1;
    }
    // The length test comes before s[1] is read, so a lead byte that ends the input is handled as
    // a single byte. The range tests keep both indexes inside the table: B0 A1 looks up
    // [0x2F][0x60], while a first byte of FF would give row 126, one past the last.
    if (first >= kCp949LeadFirst && left >= 2 && s[1] >= kCp949TrailFirst && s[1] <= kCp949TrailLast &&
        first <= 0xFE) {
        const char16_t pair = kCp949Pairs[first - kCp949LeadFirst][s[1] - kCp949TrailFirst];
        if (pair != 0) {
            *code = pair;
            return 2;
        }
    }
    // Only one byte is taken, so the byte after a failed lead is decoded afresh: 81 20 gives
    // U+FFFD, then a space.
    const char16_t single = kCp949SingleByte[first];
    *code = single == kCp949NoSingle ? kReplacementCharacter : single;
    return 1;
}

}  // namespace

// With a null destination it only counts the units needed and ignores capacity.
Converted Cp949ToUtf16(const unsigned char* source, std::size_t length, char16_t* destination,
                       std::size_t capacity) {
    std::size_t read = 0;
    std::size_t written = 0;
    while (read < length) {
        char16_t code;
        const std::size_t taken = DecodeOne(source + read, length - read, &code);
        if (destination) {
            // Tested before the store, so three characters into a capacity of 2 store two and
            // return {2, false}.
            if (written == capacity) return {written, false};
            destination[written] = code;
        }
        ++written;
        read += taken;
    }
    return {written, true};
}

namespace {

namespace baseline {
#define PQV_NLS_LOOP_TARGET
#include "platform/nls/cp949_loop.inc"
#undef PQV_NLS_LOOP_TARGET
}  // namespace baseline

#if defined(PQV_NLS_AVX2)
namespace avx2 {
#define PQV_NLS_LOOP_TARGET PQV_NLS_TARGET_AVX2
#include "platform/nls/cp949_loop.inc"
#undef PQV_NLS_LOOP_TARGET
}  // namespace avx2
#endif

}  // namespace

Converted Utf16ToCp949(const char16_t* source, std::size_t length, unsigned char* destination,
                       std::size_t capacity, const Replacement& replacement, bool* usedReplacement) {
#if defined(PQV_NLS_AVX2)
    // The AVX2 build of the loop may run only where the processor has those instructions, hence
    // the test at run time.
    if (HasAvx2()) {
        return destination ? avx2::EncodeCp949Blocks<true>(source, length, destination, capacity, replacement,
                                                           usedReplacement)
                           : avx2::EncodeCp949Blocks<false>(source, length, nullptr, 0, replacement, usedReplacement);
    }
#endif
    return destination ? baseline::EncodeCp949Blocks<true>(source, length, destination, capacity, replacement,
                                                           usedReplacement)
                       : baseline::EncodeCp949Blocks<false>(source, length, nullptr, 0, replacement, usedReplacement);
}

}  // namespace nls
