// The code page 949 conversions agree with the host's iconv ("CP949") on every
// character: every byte pair and single byte decoded, every BMP code point
// encoded, and every character round trip.
#include <iconv.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>

namespace {

// Compares code page 949 decoding and encoding with iconv's, character by character. Decode and
// Encode call the conversions under test, Iconv converts the same short input with a descriptor
// kept for the whole test, and FromIconv turns its bytes into UTF-16 units. Where iconv refuses an
// input, the tests supply the replacement themselves: U+FFFD when decoding, '?' when encoding.
// Each test asserts ok() before its first Convert, which needs an open descriptor.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~Iconv() {
        // iconv_open reports failure as -1 rather than null, and such a value must not be closed.
        if (ok()) iconv_close(cd);
    }
    // A copy would close the same descriptor a second time.
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return cd != reinterpret_cast<iconv_t>(-1); }

    // The whole input converted, or false when iconv refuses any of it.
    bool Convert(const void* in, std::size_t length, std::string& out) {
        // Null buffers put the descriptor back in its initial state, so an input refused in one
        // call cannot affect the next.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char buffer[64];
        char* inPointer = static_cast<char*>(const_cast<void*>(in));
        char* outPointer = buffer;
        std::size_t inLeft = length;
        std::size_t outLeft = sizeof buffer;
        // -1 covers an invalid sequence, one cut short and a full buffer. The inputs here are one
        // or two bytes, so 64 bytes of room are plenty.
        if (iconv(cd, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1)) return false;
        out.assign(buffer, sizeof buffer - outLeft);
        return inLeft == 0;
    }

private:
    iconv_t cd;
};

std::u16string Decode(const std::string& narrow) {
    WCHAR buffer[8];
    const int count = MultiByteToWideChar(949, 0, narrow.data(), static_cast<int>(narrow.size()), buffer, 8);
    return std::u16string(buffer, static_cast<std::size_t>(count));
}

std::string Encode(const std::u16string& wide) {
    char buffer[8];
    // CP_ACP is the active code page, so the results can match iconv's CP949 only while that page
    // is 949.
    const int count =
        WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), buffer, 8, nullptr, nullptr);
    return std::string(buffer, static_cast<std::size_t>(count));
}

// What iconv makes of bytes, as UTF-16LE units.
std::u16string FromIconv(const std::string& utf16le) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < utf16le.size(); i += 2) {
        // The low byte comes first: 00 AC becomes 0xAC00. Without the unsigned casts, a byte from
        // 0x80 up could be sign-extended and spoil the other half.
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(utf16le[i]) |
                                       static_cast<unsigned char>(utf16le[i + 1]) << 8));
    }
    return units;
}

TEST(Cp949AgainstIconv, EveryByteOnItsOwn) {
    Iconv decoder("UTF-16LE", "CP949");
    ASSERT_TRUE(decoder.ok());
    for (int byte = 1; byte < 256; ++byte) {
        const std::string narrow(1, static_cast<char>(byte));
        std::string out;
        // A lead byte with nothing after it is incomplete to iconv, so it too is expected as
        // U+FFFD.
        const std::u16string expected = decoder.Convert(narrow.data(), 1, out) ? FromIconv(out) : u"\uFFFD";
        ASSERT_EQ(Decode(narrow), expected) << "byte " << byte;
    }
}

TEST(Cp949AgainstIconv, EveryBytePair) {
    Iconv decoder("UTF-16LE", "CP949");
    ASSERT_TRUE(decoder.ok());
    int characters = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x41; trail <= 0xFE; ++trail) {
            const std::string narrow = {static_cast<char>(lead), static_cast<char>(trail)};
            std::string out;
            std::u16string expected;
            // One unit means that the two bytes made one character; two units would be two
            // separate characters.
            if (decoder.Convert(narrow.data(), 2, out) && FromIconv(out).size() == 1) {
                expected = FromIconv(out);
                ++characters;
            } else {
                // No character: the lead byte is replaced and the trail read afresh.
                const char16_t trailAlone = trail < 0x80 ? static_cast<char16_t>(trail) : char16_t{0xFFFD};
                // For example, C7 41 gives U+FFFD and 'A', while C9 A1 gives U+FFFD twice.
                expected = std::u16string{char16_t{0xFFFD}, trailAlone};
            }
            ASSERT_EQ(Decode(narrow), expected) << std::hex << "pair " << lead << " " << trail;
        }
    }
    EXPECT_GT(characters, 17000);  // KS X 1001 and the extended Hangul
}

TEST(Cp949AgainstIconv, EveryBmpCodePointAndRoundTrip) {
    Iconv encoder("CP949", "UTF-16LE");
    ASSERT_TRUE(encoder.ok());
    int encoded = 0;
    for (std::uint32_t code = 1; code <= 0xFFFF; ++code) {
        // A surrogate is no character by itself, so it has no place in a round trip.
        if (code >= 0xD800 && code <= 0xDFFF) continue;
        const std::u16string wide(1, static_cast<char16_t>(code));
        const unsigned char in[2] = {static_cast<unsigned char>(code), static_cast<unsigned char>(code >> 8)};
        std::string expected;
        if (!encoder.Convert(in, 2, expected)) expected.assign(1, '?');
        const std::string narrow = Encode(wide);
        ASSERT_EQ(narrow, expected) << std::hex << "U+" << code;
        // A result of "?" means a replacement except for '?' itself, which does encode to that
        // byte and must come back.
        if (expected != "?" || code == '?') {
            ++encoded;
            ASSERT_EQ(Decode(narrow), wide) << std::hex << "round trip of U+" << code;
        }
    }
    EXPECT_GT(encoded, 17000);
    // Every Hangul syllable is in code page 949.
    for (char16_t syllable = 0xAC00; syllable <= 0xD7A3; ++syllable) {
        // Two bytes rule out the replacement, which is the single byte '?'.
        ASSERT_EQ(Encode(std::u16string(1, syllable)).size(), 2u) << std::hex << static_cast<int>(syllable);
    }
}

}  // namespace
