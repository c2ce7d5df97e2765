// UTF-8 to and from UTF-16, for CP_UTF8.
#include <bit>
#include <cstdint>

#include "platform/nls/convert_core.h"
#include "platform/nls/simd.h"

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

namespace {

constexpr std::size_t kBlock = 64;
constexpr std::size_t kLookahead = 16;  // a block's last character reads up to 2 bytes past it

// Decodes left (at least 1) bytes from s exactly, one character or subpart at a
// time, until at least stop bytes are taken or the room runs out.
template <bool kWrite>
bool DecodeSlowly(const unsigned char* s, std::size_t left, std::size_t stop, std::size_t& read,
                  char16_t* destination, std::size_t capacity, std::size_t& written) {
    while (read < stop) {
        char32_t code;
        const std::size_t taken = DecodeOne(s + read, left - read, &code);
        const std::size_t units = code >= 0x10000 ? 2 : 1;
        if constexpr (kWrite) {
            if (capacity - written < units) return false;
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
    return true;
}

// The fast loop takes 64 bytes at a time. A block of ASCII is widened whole.
// Otherwise the block is checked to be well-formed characters of one to three
// bytes (bit masks: every lead byte followed by exactly its continuation bytes,
// E0 and ED by their allowed second bytes, no C0, C1 or F0..FF); a character
// whose lead is in the block's last two bytes and runs past it is left to the
// next block. A block that is not so (ill-formed text, four-byte characters) is
// decoded exactly, one character or subpart at a time, as are the last bytes.
// Both ways give the same result on well-formed text.
template <bool kWrite>
Converted Decode(const unsigned char* source, std::size_t length, char16_t* destination, std::size_t capacity) {
    std::size_t read = 0;
    std::size_t written = 0;
    for (;;) {
        while (length - read >= kBlock + kLookahead && (!kWrite || capacity - written >= kBlock)) {
            const unsigned char* p = source + read;
            const std::uint64_t nonAscii = NonAscii64(p);
            if (nonAscii == 0) {
                if constexpr (kWrite) {
                    for (std::size_t part = 0; part < kBlock; part += 16) {
                        WidenAscii16(p + part, destination + written + part);
                    }
                }
                read += kBlock;
                written += kBlock;
                continue;
            }
            const Utf8Classes k = ClassifyUtf8(p, nonAscii);
            if ((k.atLeastF0 | (k.atMostC1 & ~k.continuation)) != 0) break;
            const std::uint64_t three = k.atLeastE0;
            const std::uint64_t leads = nonAscii & ~k.continuation;
            unsigned cut = 64;
            if ((leads >> 63) != 0) cut = 63;
            if (((three >> 62) & 1) != 0) cut = 62;
            const std::uint64_t inside = cut == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << cut) - 1;
            const std::uint64_t expected = ((leads & inside) << 1) | ((three & inside) << 2);
            const bool wellFormed = (expected & ~inside) == 0 && ((expected ^ k.continuation) & inside) == 0 &&
                                    ((k.isED << 1) & ~k.low80to9F & inside) == 0 &&
                                    ((k.isE0 << 1) & k.low80to9F & inside) == 0;
            if (!wellFormed) break;
            const std::uint64_t starts = inside & ~k.continuation;
            if constexpr (kWrite) {
                char16_t* out = destination + written;
                for (unsigned part = 0; part < 64; part += 16) {
                    if (((nonAscii >> part) & 0xFFFF) == 0 && part + 16 <= cut) {
                        WidenAscii16(p + part, out);
                        out += 16;
                        continue;
                    }
                    std::uint64_t bits = (starts >> part) & 0xFFFF;
                    // Each character's kind comes from the masks, and selects
                    // its value by masking: no branch on the kind.
                    while (bits != 0) {
                        const unsigned at = part + static_cast<unsigned>(std::countr_zero(bits));
                        bits &= bits - 1;
                        const std::uint32_t b0 = p[at];
                        const std::uint32_t b1 = p[at + 1] & 0x3F;
                        const std::uint32_t b2 = p[at + 2] & 0x3F;
                        const std::uint32_t ascii = static_cast<std::uint32_t>((nonAscii >> at) & 1) - 1;
                        const std::uint32_t isThree = 0u - static_cast<std::uint32_t>((three >> at) & 1);
                        const std::uint32_t two = (b0 & 0x1F) << 6 | b1;
                        const std::uint32_t threeBytes = (b0 & 0x0F) << 12 | b1 << 6 | b2;
                        const std::uint32_t multi = (threeBytes & isThree) | (two & ~isThree);
                        *out++ = static_cast<char16_t>((b0 & ascii) | (multi & ~ascii));
                    }
                }
                written = static_cast<std::size_t>(out - destination);
            } else {
                written += PopCount(starts);
            }
            read += cut;
        }
        if (read >= length) break;
        const std::size_t stop = length - read > 2 * (kBlock + kLookahead) ? read + kBlock : length;
        if (!DecodeSlowly<kWrite>(source, length, stop, read, destination, capacity, written)) {
            return {written, false};
        }
    }
    return {written, true};
}

}  // namespace

Converted Utf8ToUtf16(const unsigned char* source, std::size_t length, char16_t* destination,
                      std::size_t capacity) {
    return destination ? Decode<true>(source, length, destination, capacity)
                       : Decode<false>(source, length, nullptr, 0);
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
