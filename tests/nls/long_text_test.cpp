// The conversions on long texts, where they work a block at a time: every
// ill-formed case at every offset around the block edges, and random texts,
// agree with a one-character-at-a-time reading. Each test runs with the loops
// the CPU gets (AVX2 where it has it) and again with the baseline loops.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>

#include "platform/sys/sys.h"
#include "tests/support/reference_utf8.h"
#include "tests/support/outside_calls.h"

namespace {

constexpr WCHAR kWideGuard = 0xBEEF;
constexpr char kGuard = '\xA5';

std::u16string Reference(const std::string& utf8) {
    return ReferenceUtf8ToUtf16(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size());
}

// Counts, then converts into a buffer of exactly that room followed by guards.
std::u16string Decode(const std::string& utf8) {
    const int length = static_cast<int>(utf8.size());
    const int count = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    std::vector<WCHAR> buffer(static_cast<std::size_t>(count) + 8, kWideGuard);
    const int written = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, buffer.data(), count);
    EXPECT_EQ(written, count);
    for (std::size_t i = static_cast<std::size_t>(count); i < buffer.size(); ++i) {
        EXPECT_EQ(buffer[i], kWideGuard) << "written past the room at " << i;
    }
    return std::u16string(buffer.data(), static_cast<std::size_t>(written));
}

// Each wide character converted on its own, one after the other.
std::string EncodeOneByOne(const std::u16string& wide) {
    std::string out;
    for (std::size_t i = 0; i < wide.size();) {
        std::size_t units = 1;
        if (wide[i] >= 0xD800 && wide[i] <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
            wide[i + 1] <= 0xDFFF) {
            units = 2;
        }
        char bytes[4];
        const int n = WideCharToMultiByte(CP_ACP, 0, wide.data() + i, static_cast<int>(units), bytes, 4, nullptr,
                                          nullptr);
        out.append(bytes, static_cast<std::size_t>(n));
        i += units;
    }
    return out;
}

std::string Encode(const std::u16string& wide) {
    const int length = static_cast<int>(wide.size());
    const int count = WideCharToMultiByte(CP_ACP, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::vector<char> buffer(static_cast<std::size_t>(count) + 8, kGuard);
    const int written = WideCharToMultiByte(CP_ACP, 0, wide.data(), length, buffer.data(), count, nullptr, nullptr);
    EXPECT_EQ(written, count);
    for (std::size_t i = static_cast<std::size_t>(count); i < buffer.size(); ++i) {
        EXPECT_EQ(buffer[i], kGuard) << "written past the room at " << i;
    }
    return std::string(buffer.data(), static_cast<std::size_t>(written));
}

// Well-formed filler: markup with Hangul (two and three bytes in UTF-8 as well).
std::string Filler(std::size_t bytes, unsigned seed) {
    static const char* const kPieces[] = {"<td>", "\xEA\xB3\xB5", "\xEC\xA7\x80", " ", "a=\"1\"", "\xED\x9E\xA3",
                                          "\xC2\xB7", "\xEB\x98\xA0", "\xE3\x85\x87", "</a>\n"};
    std::string text;
    while (text.size() < bytes) {
        seed = seed * 1103515245u + 12345u;
        text += kPieces[(seed >> 16) % 10];
    }
    return text;
}

bool NoAvx2() { return false; }

class LongText : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (std::string(GetParam()) == "BaselineLoops") sys.cpuHasAvx2 = NoAvx2;
    }
    void TearDown() override { ResetOutsideCalls(); }
};

const char* const kIllFormed[] = {
    "\x80", "\xBF\x80", "\xC0\xAF", "\xC1\xBF", "\xC2", ("\xC2" "A"), "\xDF", "\xE0\x80\x80", "\xE0\x9F\xBF", "\xE0\xA0",
    "\xE1", "\xE1\x80", "\xED\xA0\x80", "\xED\xBF\xBF", "\xED\x9F", "\xEF\xBF", "\xF0\x80\x80\x80",
    "\xF0\x9F\x98\x80", "\xF0\x9F\x98", "\xF1\x80", "\xF4\x90\x80\x80", "\xF4\x8F\xBF\xBF", "\xF5\x80", "\xFE",
    "\xFF", "\xE1\xE1\x80\x80", "\xC2\xE1\x80", "\xEA\xB3\xB5\xB5",
};

TEST_P(LongText, EveryIllFormedCaseAtEveryOffsetAroundTheBlocks) {
    for (const char* bad : kIllFormed) {
        for (std::size_t offset = 0; offset < 140; ++offset) {
            // Well-formed text up to the offset (a character cut there is dropped
            // and the room filled with ASCII), then the bad bytes, then more text.
            std::string text = Filler(offset, static_cast<unsigned>(offset));
            text.resize(offset);
            while (!text.empty() && static_cast<unsigned char>(text.back()) >= 0x80) text.pop_back();
            text.resize(offset, 'x');
            text += bad;
            text += Filler(200, static_cast<unsigned>(offset) + 7);
            ASSERT_EQ(Decode(text), Reference(text)) << "case at offset " << offset << ": " << testing::PrintToString(std::string(bad));
        }
    }
}

TEST_P(LongText, RandomTextsAgreeWithTheReference) {
    std::mt19937 random(20240601);
    const std::string alphabet[] = {"a", " ", "<", "\xEA\xB3\xB5", "\xED\x9E\xA3", "\xC3\xA9", "\xF0\x9F\x98\x80",
                                    "\x80", "\xE1", "\xED\xA0", "\xF4\x90", "\xC0", "\xFF", "\xE2\x96\xB7"};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const std::size_t length = random() % 2000;
        // Long well-formed stretches with now and then a bad piece.
        const unsigned badEvery = 1 + random() % 200;
        while (text.size() < length) {
            const unsigned pick = random() % badEvery == 0 ? random() % 14 : random() % 6;
            text += alphabet[pick];
        }
        ASSERT_EQ(Decode(text), Reference(text)) << "round " << round;
    }
    for (int round = 0; round < 100; ++round) {  // any bytes at all
        std::string text(random() % 1000, '\0');
        for (char& c : text) c = static_cast<char>(random());
        ASSERT_EQ(Decode(text), Reference(text)) << "bytes round " << round;
    }
}

TEST_P(LongText, WideToCodePage949AgreesCharacterByCharacter) {
    std::mt19937 random(7);
    const char16_t pieces[] = {u'a', u' ', 0xACF5, 0xB620, 0xD7A3, 0xAC00, 0x3147, 0x00E9, 0x25B7,
                               0x4E00, 0xD83D, 0xDE00, 0x0E01, 0xFFFD};
    for (int round = 0; round < 300; ++round) {
        std::u16string text;
        const std::size_t length = random() % 1500;
        const unsigned otherEvery = 1 + random() % 100;
        while (text.size() < length) {
            const unsigned pick = random() % otherEvery == 0 ? random() % 14 : random() % 6;
            text += pieces[pick];
        }
        ASSERT_EQ(Encode(text), EncodeOneByOne(text)) << "round " << round;
    }
}

// The -1 length finds the terminator whatever the text's length and alignment.
TEST_P(LongText, TerminatorFoundAtEveryLengthAndAlignment) {
    std::vector<WCHAR> buffer(3000 + 16, u'a');
    for (std::size_t offset = 0; offset < 16; ++offset) {
        for (std::size_t length : {0u, 1u, 7u, 8u, 9u, 31u, 32u, 33u, 63u, 64u, 65u, 100u, 2047u, 2048u, 2049u, 2999u}) {
            std::fill(buffer.begin(), buffer.end(), u'\uACF5');  // 공
            buffer[offset + length] = 0;
            const int count =
                WideCharToMultiByte(CP_ACP, 0, buffer.data() + offset, -1, nullptr, 0, nullptr, nullptr);
            ASSERT_EQ(count, static_cast<int>(2 * length + 1)) << "offset " << offset << " length " << length;
        }
    }
}

// With more room than it needs, a conversion leaves every byte or unit after
// its result as it was, whatever the length of the text.
TEST_P(LongText, NothingWrittenPastTheResult) {
    std::mt19937 random(99);
    for (int round = 0; round < 400; ++round) {
        std::string utf8;
        const std::size_t length = random() % 600;
        static const char* const kPieces[] = {"a", " ", "\xEA\xB3\xB5", "\xED\x9E\xA3", "\xF0\x9F\x98\x80",
                                              "\xE3\x85\x87", "\xC3\xA9"};
        while (utf8.size() < length) utf8 += kPieces[random() % (round % 3 == 0 ? 7 : 4)];
        const int size = static_cast<int>(utf8.size());
        const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
        std::vector<WCHAR> wide(static_cast<std::size_t>(units) + 200, kWideGuard);
        ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), units + 200), units);
        for (std::size_t i = static_cast<std::size_t>(units); i < wide.size(); ++i) {
            ASSERT_EQ(wide[i], kWideGuard) << "round " << round << " unit " << i;
        }
        const int bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
        std::vector<char> narrow(static_cast<std::size_t>(bytes) + 200, kGuard);
        ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, wide.data(), units, narrow.data(), bytes + 200, nullptr, nullptr),
                  bytes);
        for (std::size_t i = static_cast<std::size_t>(bytes); i < narrow.size(); ++i) {
            ASSERT_EQ(narrow[i], kGuard) << "round " << round << " byte " << i;
        }
    }
}

// Every BMP character in one long text, alone and between ASCII, encodes as
// it does on its own: the block writers' own table of Hangul agrees.
TEST_P(LongText, EveryCharacterInLongTexts) {
    std::u16string alone;
    std::u16string spaced;
    for (std::uint32_t code = 1; code <= 0xFFFF; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF) continue;
        alone += static_cast<char16_t>(code);
        spaced += static_cast<char16_t>(code);
        if (code % 3 == 0) spaced += u' ';
    }
    EXPECT_EQ(Encode(alone), EncodeOneByOne(alone));
    EXPECT_EQ(Encode(spaced), EncodeOneByOne(spaced));
}

// Every code point to UTF-8 and back in one text, and its UTF-8 read as the
// reference reads it.
TEST_P(LongText, EveryCodePointThroughUtf8) {
    std::u16string wide;
    for (std::uint32_t code = 1; code <= 0x10FFFF; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF) continue;
        if (code >= 0x10000) {
            wide += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            wide += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            wide += static_cast<char16_t>(code);
        }
        if (code % 5 == 0) wide += u'a';
    }
    const int length = static_cast<int>(wide.size());
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), bytes, nullptr, nullptr), bytes);
    EXPECT_TRUE(Decode(utf8) == wide);
    EXPECT_TRUE(Reference(utf8) == wide);
}

INSTANTIATE_TEST_SUITE_P(Conversions, LongText, ::testing::Values("CpuLoops", "BaselineLoops"),
                         [](const ::testing::TestParamInfo<const char*>& loops) { return std::string(loops.param); });

}  // namespace
