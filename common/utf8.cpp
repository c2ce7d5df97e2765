// UTF-8 to and from UTF-16, for CP_UTF8 and for the layer's own whole texts.
#include "common/utf8.h"

#include <cstdint>

#include "common/convert_core.h"
#include "common/utf16.h"
#include "common/utf8_blocks.h"

namespace nls {

namespace {

// Encoded by the three-byte branch below, it comes out as EF BF BD.
constexpr char32_t kReplacementCharacter = 0xFFFD;

namespace baseline {
#define PQV_NLS_LOOP_TARGET
#include "common/utf8_loop.inc"
#undef PQV_NLS_LOOP_TARGET
}  // namespace baseline

#if defined(PQV_NLS_AVX2)
namespace avx2 {
// The same include text is compiled a second time inside this namespace, so both builds of
// DecodeUtf8Blocks can exist side by side and Utf8ToUtf16 can choose between them at run time.
#define PQV_NLS_LOOP_TARGET PQV_NLS_TARGET_AVX2
#include "common/utf8_loop.inc"
#undef PQV_NLS_LOOP_TARGET
}  // namespace avx2
#endif

}  // namespace

// A null destination selects the counting instance, which gets capacity 0 and gives only the
// length needed. The AVX2 instance runs only where HasAvx2 says so, even when it is compiled in.
Converted Utf8ToUtf16(const unsigned char* source, std::size_t length, char16_t* destination,
                      std::size_t capacity) {
#if defined(PQV_NLS_AVX2)
    if (HasAvx2()) {
        return destination ? avx2::DecodeUtf8Blocks<true>(source, length, destination, capacity)
                           : avx2::DecodeUtf8Blocks<false>(source, length, nullptr, 0);
    }
#endif
    return destination ? baseline::DecodeUtf8Blocks<true>(source, length, destination, capacity)
                       : baseline::DecodeUtf8Blocks<false>(source, length, nullptr, 0);
}

// Encodes one character at a time. With a null destination it only counts and cannot fail;
// otherwise it stops at the first character that does not fit whole and returns the bytes written
// so far with false.
Converted Utf16ToUtf8(const char16_t* source, std::size_t length, unsigned char* destination,
                      std::size_t capacity) {
    std::size_t read = 0;
    std::size_t written = 0;
    while (read < length) {
        char32_t code = source[read];
        std::size_t taken = 1;
        if (IsSurrogate(code)) {
            // D83D DE00 joins to U+1F600, which the last branch writes as F0 9F 98 80. Both units
            // are consumed together, or the low one would be read again as a lone surrogate.
            if (PairStartsAt(source, read, length)) {
                code = JoinSurrogates(code, source[read + 1]);
                taken = 2;
            } else {
                code = kReplacementCharacter;  // a lone surrogate
            }
        }
        unsigned char bytes[4];
        std::size_t count;
        if (code < 0x80) {
            bytes[0] = static_cast<unsigned char>(code);
            count = 1;
        } else if (code < 0x800) {
            // The shift binds tighter than the or: U+00E9 gives C0 | 3 = C3, then 80 | 29 = A9.
            bytes[0] = static_cast<unsigned char>(0xC0 | code >> 6);
            bytes[1] = static_cast<unsigned char>(0x80 | (code & 0x3F));
            count = 2;
        } else if (code < 0x10000) {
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
            // written never passes capacity here, so the subtraction cannot wrap.
            if (capacity - written < count) return {written, false};
            for (std::size_t i = 0; i < count; ++i) destination[written + i] = bytes[i];
        }
        written += count;
        read += taken;
    }
    return {written, true};
}

// The first pass measures and the second fills a string of exactly that size, so the second cannot
// run out of room.
std::string Utf8FromUtf16(std::u16string_view text) {
    const std::size_t bytes = Utf16ToUtf8(text.data(), text.size(), nullptr, 0).length;
    std::string out(bytes, '\0');
    Utf16ToUtf8(text.data(), text.size(), reinterpret_cast<unsigned char*>(out.data()), bytes);
    return out;
}

std::string Utf8FromUtf16(const char16_t* text) {
    return text == nullptr ? std::string() : Utf8FromUtf16(std::u16string_view(text));
}

// Decodes, then encodes the result again and compares. A lone byte FF becomes U+FFFD and returns
// as three bytes, so it fails; a genuine EF BF BD returns unchanged and passes.
bool Utf16FromUtf8(std::string_view text, std::u16string* out) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t units = Utf8ToUtf16(bytes, text.size(), nullptr, 0).length;
    out->assign(units, u'\0');
    Utf8ToUtf16(bytes, text.size(), out->data(), units);
    // Ill-formed bytes came out as U+FFFD: then the text does not make the same bytes again.
    if (Utf8FromUtf16(*out) == text) return true;
    out->clear();
    return false;
}

}  // namespace nls
