// Code page 949 to and from UTF-16, over the tables generated from iconv.
#include <cstdint>

#include "platform/nls/convert_core.h"
#include "platform/nls/cp949_tables.h"
#include "platform/nls/simd.h"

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

namespace {

constexpr std::size_t kBlock = 32;
constexpr std::size_t kBlockRoom = 2 * kBlock + 2;  // a block writes at most 64 bytes, and stores in pairs

// Encodes the units from read up to stop (or one past it, to finish a
// surrogate pair) exactly, one character at a time; false when the room runs out.
template <bool kWrite>
bool EncodeSlowly(const char16_t* source, std::size_t length, std::size_t stop, std::size_t& read,
                  unsigned char* destination, std::size_t capacity, std::size_t& written,
                  const Replacement& replacement, bool& replaced) {
    while (read < stop) {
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
        if constexpr (kWrite) {
            if (capacity - written < count) return false;
            destination[written] = bytes[0];
            if (count == 2) destination[written + 1] = bytes[1];
        }
        written += count;
        read += taken;
    }
    return true;
}

// The fast loop takes 32 units at a time when they are all ASCII or Hangul
// syllables (every one of which code page 949 has, in two bytes): it counts them
// from the masks, or narrows ASCII eight units at a time and looks the rest up
// with no branch on their kind. Any other block, and the last units, go one
// character at a time.
template <bool kWrite>
Converted Encode(const char16_t* source, std::size_t length, unsigned char* destination, std::size_t capacity,
                 const Replacement& replacement, bool* usedReplacement) {
    std::size_t read = 0;
    std::size_t written = 0;
    bool replaced = false;
    bool complete = true;
    for (;;) {
        while (length - read >= kBlock && (!kWrite || capacity - written >= kBlockRoom)) {
            const char16_t* p = source + read;
            const Utf16Classes k = ClassifyUtf16(p);
            if ((k.ascii | k.hangul) != 0xFFFFFFFFu) break;
            if constexpr (kWrite) {
                unsigned char* out = destination + written;
                for (unsigned part = 0; part < kBlock; part += 8) {
                    if (((k.ascii >> part) & 0xFF) == 0xFF) {
                        NarrowAscii8(p + part, out);
                        out += 8;
                        continue;
                    }
                    // The table holds ASCII as itself, and the mask tells a
                    // syllable's two bytes from ASCII's one: no branch on the kind.
                    // Two bytes are stored every time; after a single byte the
                    // next character overwrites the second.
                    for (unsigned i = part; i < part + 8; ++i) {
                        const std::uint32_t value = Cp949Encode(p[i]);
                        const std::uint32_t two = (k.hangul >> i) & 1;
                        out[0] = static_cast<unsigned char>(value >> (two << 3));
                        out[1] = static_cast<unsigned char>(value);
                        out += 1 + two;
                    }
                }
                written = static_cast<std::size_t>(out - destination);
            } else {
                written += kBlock + PopCount(k.hangul);
            }
            read += kBlock;
        }
        if (read >= length) break;
        const std::size_t stop = length - read > 2 * kBlock ? read + kBlock : length;
        if (!EncodeSlowly<kWrite>(source, length, stop, read, destination, capacity, written, replacement,
                                  replaced)) {
            complete = false;
            break;
        }
    }
    if (usedReplacement) *usedReplacement = replaced;
    return {written, complete};
}

}  // namespace

Converted Utf16ToCp949(const char16_t* source, std::size_t length, unsigned char* destination,
                       std::size_t capacity, const Replacement& replacement, bool* usedReplacement) {
    return destination ? Encode<true>(source, length, destination, capacity, replacement, usedReplacement)
                       : Encode<false>(source, length, nullptr, 0, replacement, usedReplacement);
}

}  // namespace nls
