// Our mbstowcs and wcstombs: code page 949 and UTF-16, within the count given.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include <windows.h>

#include "tests/support/case_name.h"

namespace {

// Runs mbstowcs and wcstombs on short texts and checks both the returned length, which leaves out
// the terminator, and what lands in the buffer. Guard values after the results reveal a write that
// goes too far. A table covers decoding with ample room, and the other tests set counts around the
// size of the result, where the terminator is written only if room is left.
constexpr WCHAR kWideGuard = 0xBEEF;
constexpr char kGuard = '\xA5';

struct NarrowCase {
    const char* name;
    const char* narrow;
    std::u16string wide;
};

class MbstowcsTest : public ::testing::TestWithParam<NarrowCase> {};

TEST_P(MbstowcsTest, DecodesAndTerminates) {
    const NarrowCase& c = GetParam();
    WCHAR buffer[16];
    // With guards everywhere, the comparison as a terminated string holds only if mbstowcs wrote
    // the NUL itself.
    std::fill(std::begin(buffer), std::end(buffer), kWideGuard);
    EXPECT_EQ(mbstowcs(buffer, c.narrow, 15), c.wide.size());
    EXPECT_EQ(std::u16string(buffer), c.wide);
    // A null destination asks for the length alone, so the count of 0 does not limit it.
    EXPECT_EQ(mbstowcs(static_cast<WCHAR*>(nullptr), c.narrow, 0), c.wide.size());
}

// Literals such as "\x80" "b" are split because a hex escape takes in every hex digit that
// follows, and 'b' is one.
const NarrowCase kNarrowCases[] = {
    {"Ascii", "abc", u"abc"},
    {"Korean", "\xBF\xCF\xB7\xE1", u"완료"},  // 완료
    {"ExtendedHangul", "\x8C\x63", u"똠"},
    {"Symbols", "\xA2\xB9\xA1\xDB", u"▷○"},
    {"StrayByte", "a\x80" "b", u"a\uFFFDb"},
    {"ByteFF", "\xFF", u"\uFFFD"},
    {"LeadAtTheEnd", "ab\xB0", u"ab\uFFFD"},
    {"LeadBeforeAscii", "\xB0 x", u"\uFFFD x"},
    {"LeadBeforeALetter", "\xC7" "A", u"\uFFFD" "A"},  // C7 41 is no character
    {"UserDefinedArea", "\xC9\xA1", u"\uFFFD\uFFFD"},
};

INSTANTIATE_TEST_SUITE_P(CodePage949, MbstowcsTest, ::testing::ValuesIn(kNarrowCases), CaseName());

TEST(Mbstowcs, WritesAtMostCountUnitsAndNoTerminatorWithoutRoom) {
    WCHAR buffer[4] = {kWideGuard, kWideGuard, kWideGuard, kWideGuard};
    EXPECT_EQ(mbstowcs(buffer, "\xBF\xCF\xB7\xE1", 1), 1u);
    EXPECT_EQ(buffer[0], u'완');
    EXPECT_EQ(buffer[1], kWideGuard);
    EXPECT_EQ(mbstowcs(buffer, "abc", 3), 3u);
    EXPECT_EQ(buffer[3], kWideGuard);
    // An empty text still writes its terminator, here over the 'a' left by the call before.
    EXPECT_EQ(mbstowcs(buffer, "", 3), 0u);
    EXPECT_EQ(buffer[0], 0);
}

TEST(Wcstombs, EncodesWholeCharactersWithinCount) {
    char buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), kGuard);
    EXPECT_EQ(wcstombs(buffer, u"완료", 8), 4u);
    EXPECT_EQ(std::string(buffer, 5), std::string("\xBF\xCF\xB7\xE1\0", 5));
    EXPECT_EQ(buffer[5], kGuard);

    std::fill(std::begin(buffer), std::end(buffer), kGuard);
    EXPECT_EQ(wcstombs(buffer, u"완료", 3), 2u);  // room for 완 and a NUL, never half of 료
    EXPECT_EQ(std::string(buffer, 3), std::string("\xBF\xCF\0", 3));
    EXPECT_EQ(buffer[3], kGuard);

    std::fill(std::begin(buffer), std::end(buffer), kGuard);
    EXPECT_EQ(wcstombs(buffer, u"완료", 4), 4u);  // no room for the NUL
    EXPECT_EQ(buffer[4], kGuard);
}

TEST(Wcstombs, ReplacesWhatCodePage949LacksOncePerCodePoint) {
    char buffer[16] = {};
    // The first DE00 completes a pair and the second stands alone, so the pair, the lone unit and
    // U+00E9 give one '?' each: five bytes with x and y.
    const WCHAR source[] = {u'x', 0xD83D, 0xDE00, 0xDE00, 0x00E9, u'y', 0};
    EXPECT_EQ(wcstombs(buffer, source, 16), 5u);
    EXPECT_STREQ(buffer, "x???y");
    EXPECT_EQ(wcstombs(nullptr, source, 0), 5u);
}

}  // namespace
