// Code page 949 to and from UTF-16, over the tables generated from iconv.
#include "platform/nls/convert_core.h"
#include "platform/nls/cp949_tables.h"

namespace nls {

namespace {

constexpr char16_t kReplacementCharacter = 0xFFFD;

// Reads one character from the left (at least 1) bytes at s; returns the bytes it took.
std::size_t DecodeOne(const unsigned char* s, std::size_t left, char16_t* code) {
    const unsigned char first = s[0];
    if (first < 0x80) {
        *code = first;
        return 1;
    }
    if (first >= kCp949LeadFirst && left >= 2 && s[1] >= kCp949TrailFirst && s[1] <= kCp949TrailLast &&
        first <= 0xFE) {
        const char16_t pair = kCp949Pairs[first - kCp949LeadFirst][s[1] - kCp949TrailFirst];
        if (pair != 0) {
            *code = pair;
            return 2;
        }
    }
    const char16_t single = kCp949SingleByte[first];
    *code = single == kCp949NoSingle ? kReplacementCharacter : single;
    return 1;
}

}  // namespace

Converted Cp949ToUtf16(const unsigned char* source, std::size_t length, char16_t* destination,
                       std::size_t capacity) {
    std::size_t read = 0;
    std::size_t written = 0;
    while (read < length) {
        char16_t code;
        const std::size_t taken = DecodeOne(source + read, length - read, &code);
        if (destination) {
            if (written == capacity) return {written, false};
            destination[written] = code;
        }
        ++written;
        read += taken;
    }
    return {written, true};
}

Converted Utf16ToCp949(const char16_t* source, std::size_t length, unsigned char* destination,
                       std::size_t capacity, const Replacement& replacement, bool* usedReplacement) {
    std::size_t read = 0;
    std::size_t written = 0;
    bool replaced = false;
    Converted result = {0, true};
    while (read < length) {
        const char16_t unit = source[read];
        std::size_t taken = 1;
        unsigned char bytes[2];
        std::size_t count;
        if (unit < 0x80) {
            bytes[0] = static_cast<unsigned char>(unit);
            count = 1;
        } else {
            std::uint16_t value = 0;  // surrogates are never in code page 949
            if (unit >= 0xD800 && unit <= 0xDFFF) {
                if (unit <= 0xDBFF && read + 1 < length && source[read + 1] >= 0xDC00 && source[read + 1] <= 0xDFFF) {
                    taken = 2;  // one replacement for the whole pair
                }
            } else {
                value = Cp949Encode(unit);
            }
            if (value == 0) {
                bytes[0] = replacement.bytes[0];
                bytes[1] = replacement.bytes[1];
                count = replacement.length;
                replaced = true;
            } else if (value < 0x100) {
                bytes[0] = static_cast<unsigned char>(value);
                count = 1;
            } else {
                bytes[0] = static_cast<unsigned char>(value >> 8);
                bytes[1] = static_cast<unsigned char>(value);
                count = 2;
            }
        }
        if (destination) {
            if (capacity - written < count) {
                result.complete = false;
                break;
            }
            for (std::size_t i = 0; i < count; ++i) destination[written + i] = bytes[i];
        }
        written += count;
        read += taken;
    }
    result.length = written;
    if (usedReplacement) *usedReplacement = replaced;
    return result;
}

}  // namespace nls
