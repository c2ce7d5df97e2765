// UTF-8 to and from UTF-16, for CP_UTF8.
#include <cstdint>

#include "platform/nls/convert_core.h"
#include "platform/nls/utf8_blocks.h"

namespace nls {

namespace {

// Stands in for a lone surrogate in Utf16ToUtf8, where it takes three bytes: EF BF BD.
constexpr char32_t kReplacementCharacter = 0xFFFD;

namespace baseline {
#define PQV_NLS_LOOP_TARGET
#include "platform/nls/utf8_loop.inc"
#undef PQV_NLS_LOOP_TARGET
}  // namespace baseline

#if defined(PQV_NLS_AVX2)
namespace avx2 {
// The loop text is included a second time inside its own namespace, so both copies can keep the
// same names.
#define PQV_NLS_LOOP_TARGET PQV_NLS_TARGET_AVX2
#include "platform/nls/utf8_loop.inc"
#undef PQV_NLS_LOOP_TARGET
}  // namespace avx2
#endif

}  // namespace

Converted Utf8ToUtf16(const unsigned char* source, std::size_t length, char16_t* destination,
                      std::size_t capacity) {
#if defined(PQV_NLS_AVX2)
    // Asked at run time, because AVX2 instructions fault on a CPU that lacks them.
    if (HasAvx2()) {
        // A null destination selects the counting instantiation, and the caller's capacity is
        // replaced by 0.
        return destination ? avx2::DecodeUtf8Blocks<true>(source, length, destination, capacity)
                           : avx2::DecodeUtf8Blocks<false>(source, length, nullptr, 0);
    }
#endif
    return destination ? baseline::DecodeUtf8Blocks<true>(source, length, destination, capacity)
                       : baseline::DecodeUtf8Blocks<false>(source, length, nullptr, 0);
}

// Encodes one character per pass. With a null destination it only adds up the bytes needed and
// ignores capacity. No terminator is written.
Converted Utf16ToUtf8(const char16_t* source, std::size_t length, unsigned char* destination,
                      std::size_t capacity) {
    std::size_t read = 0;
    std::size_t written = 0;
    while (read < length) {
        char32_t code = source[read];
        std::size_t taken = 1;
        if (code >= 0xD800 && code <= 0xDFFF) {
            // The bound is tested before the next unit is read, so a high surrogate at the very
            // end counts as lone.
            if (code <= 0xDBFF && read + 1 < length && source[read + 1] >= 0xDC00 && source[read + 1] <= 0xDFFF) {
                // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
                code = 0x10000 + ((code - 0xD800) << 10) + (source[read + 1] - 0xDC00);
                taken = 2;
            } else {
                // Only one unit is taken here, so the unit after it is still examined on its own.
                code = kReplacementCharacter;  // a lone surrogate
            }
        }
        unsigned char bytes[4];
        std::size_t count;
        if (code < 0x80) {
            bytes[0] = static_cast<unsigned char>(code);
            count = 1;
        } else if (code < 0x800) {
            bytes[0] = static_cast<unsigned char>(0xC0 | code >> 6);
            bytes[1] = static_cast<unsigned char>(0x80 | (code & 0x3F));
            count = 2;
        } else if (code < 0x10000) {
            // U+AC00 gives E0 | 0A, 80 | 30 and 80 | 00, that is EA B0 80.
            bytes[0] = static_cast<unsigned char>(0xE0 | code >> 12);
            bytes[1] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
            bytes[2] = static_cast<unsigned char>(0x80 | (code & 0x3F));
            count = 3;
        } else {
            bytes[0] = static_cast<unsigned char>(0xF0 | code >> 18);
            bytes[1] = static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F));
            bytes[2] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
            bytes[3] = static_cast<unsigned char>(0x80 | (code & 0x3F));
            count = 4;
        }
        if (destination) {
            // Tested before any byte is stored, so the output never ends inside a character. As
            // written never exceeds capacity, the subtraction cannot wrap.
            if (capacity - written < count) return {written, false};
            for (std::size_t i = 0; i < count; ++i) destination[written + i] = bytes[i];
        }
        written += count;
        read += taken;
    }
    return {written, true};
}

}  // namespace nls
