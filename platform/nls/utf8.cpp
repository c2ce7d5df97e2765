// UTF-8 to and from UTF-16, for CP_UTF8.
#include <cstdint>

#include "platform/nls/convert_core.h"

namespace nls {

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Reads one character, or one maximal ill-formed subpart as U+FFFD, from the
// left (at least 1) bytes at s; returns the bytes it took.
std::size_t DecodeOne(const unsigned char* s, std::size_t left, char32_t* code) {
    const unsigned char lead = s[0];
    if (lead < 0x80) {
        *code = lead;
        return 1;
    }
    std::size_t trailing;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t value;
    if (lead < 0xC2) {  // a continuation byte, or C0/C1 (always overlong)
        *code = kReplacementCharacter;
        return 1;
    } else if (lead < 0xE0) {
        trailing = 1;
        value = lead & 0x1F;
    } else if (lead < 0xF0) {
        trailing = 2;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // overlong below U+0800
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead < 0xF5) {
        trailing = 3;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;   // overlong below U+10000
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {  // F5..FF begin nothing
        *code = kReplacementCharacter;
        return 1;
    }
    for (std::size_t i = 1; i <= trailing; ++i) {
        if (i >= left || s[i] < low || s[i] > high) {
            *code = kReplacementCharacter;
            return i;  // the subpart so far
        }
        value = value << 6 | (s[i] & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    *code = value;
    return trailing + 1;
}

}  // namespace

Converted Utf8ToUtf16(const unsigned char* source, std::size_t length, char16_t* destination,
                      std::size_t capacity) {
    std::size_t read = 0;
    std::size_t written = 0;
    while (read < length) {
        char32_t code;
        const std::size_t taken = DecodeOne(source + read, length - read, &code);
        const std::size_t units = code >= 0x10000 ? 2 : 1;
        if (destination) {
            if (capacity - written < units) return {written, false};
            if (units == 1) {
                destination[written] = static_cast<char16_t>(code);
            } else {
                destination[written] = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
                destination[written + 1] = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
            }
        }
        written += units;
        read += taken;
    }
    return {written, true};
}

Converted Utf16ToUtf8(const char16_t* source, std::size_t length, unsigned char* destination,
                      std::size_t capacity) {
    std::size_t read = 0;
    std::size_t written = 0;
    while (read < length) {
        char32_t code = source[read];
        std::size_t taken = 1;
        if (code >= 0xD800 && code <= 0xDFFF) {
            if (code <= 0xDBFF && read + 1 < length && source[read + 1] >= 0xDC00 && source[read + 1] <= 0xDFFF) {
                code = 0x10000 + ((code - 0xD800) << 10) + (source[read + 1] - 0xDC00);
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
            if (capacity - written < count) return {written, false};
            for (std::size_t i = 0; i < count; ++i) destination[written + i] = bytes[i];
        }
        written += count;
        read += taken;
    }
    return {written, true};
}

}  // namespace nls
