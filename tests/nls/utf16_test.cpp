// UTF-16's surrogate pairs (common/utf16.h), and whole texts between
// UTF-16 and UTF-8 (common/utf8.h).
#include <string>

#include <gtest/gtest.h>

#include "common/utf16.h"
#include "common/utf8.h"
#include "tests/support/case_name.h"

namespace {

// The character at the start of a text: its code point and how many units it takes.
struct CharacterCase {
    const char* name;
    std::u16string text;
    // For a lone surrogate this is the surrogate's own value, such as 0xD83D, and not U+FFFD.
    char32_t character;
    std::size_t units;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CharacterCase; failures then show the row's name instead of the struct's raw bytes.
void PrintTo(const CharacterCase& testCase, std::ostream* out) { *out << testCase.name; }

class CharacterAtTest : public ::testing::TestWithParam<CharacterCase> {};

TEST_P(CharacterAtTest, JoinsAPairAndTakesAnyOtherUnitAsItself) {
    const std::u16string& text = GetParam().text;
    EXPECT_EQ(nls::CharacterAt(text.data(), 0, text.size()), GetParam().character);
    EXPECT_EQ(nls::CharacterUnits(text.data(), 0, text.size()), GetParam().units);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, CharacterAtTest,
    ::testing::Values(CharacterCase{"Ascii", u"ab", u'a', 1}, CharacterCase{"Hangul", u"\uac00", 0xAC00, 1},
                      CharacterCase{"FirstPair", std::u16string({0xD800, 0xDC00}), 0x10000, 2},
                      CharacterCase{"Pair", u"\U0001F600", 0x1F600, 2},
                      CharacterCase{"LastPair", std::u16string({0xDBFF, 0xDFFF}), 0x10FFFF, 2},
                      CharacterCase{"HighAtTheEnd", std::u16string({0xD83D}), 0xD83D, 1},
                      CharacterCase{"HighBeforeAnother", std::u16string({0xD83D, u'a'}), 0xD83D, 1},
                      CharacterCase{"LoneLow", std::u16string({0xDE00, 0xD83D}), 0xDE00, 1},
                      CharacterCase{"TwoHighs", std::u16string({0xD83D, 0xD83D}), 0xD83D, 1},
                      CharacterCase{"BeforeSurrogates", std::u16string({0xD7FF, 0xDC00}), 0xD7FF, 1},
                      CharacterCase{"AfterSurrogates", std::u16string({0xE000, 0xDC00}), 0xE000, 1}),
    CaseName());

TEST(SurrogateTest, PairEndsAtTheGivenEnd) {
    const std::u16string text = u"\U0001F600";
    // The low surrogate is there in memory, but an end of 1 shuts it out, so the high one has to
    // read as a single unit.
    EXPECT_FALSE(nls::PairStartsAt(text.data(), 0, 1));
    EXPECT_EQ(nls::CharacterAt(text.data(), 0, 1), 0xD83D);
    EXPECT_EQ(nls::CharacterUnits(text.data(), 0, 1), 1u);
}

TEST(SurrogateTest, KindsOfUnits) {
    EXPECT_TRUE(nls::IsHighSurrogate(0xD800) && nls::IsHighSurrogate(0xDBFF));
    EXPECT_FALSE(nls::IsHighSurrogate(0xD7FF) || nls::IsHighSurrogate(0xDC00));
    EXPECT_TRUE(nls::IsLowSurrogate(0xDC00) && nls::IsLowSurrogate(0xDFFF));
    EXPECT_FALSE(nls::IsLowSurrogate(0xDBFF) || nls::IsLowSurrogate(0xE000));
    EXPECT_TRUE(nls::IsSurrogate(0xD800) && nls::IsSurrogate(0xDFFF));
    // 0x1D800 has 0xD800 in its low 16 bits; a check that narrowed its argument to one unit would
    // wrongly accept it.
    EXPECT_FALSE(nls::IsSurrogate(0xD7FF) || nls::IsSurrogate(0xE000) || nls::IsSurrogate(0x1D800));
}

TEST(SurrogateTest, SplitsEveryCodePointBeyondTheBmpAndJoinsItAgain) {
    for (char32_t code = 0x10000; code <= 0x10FFFF; ++code) {
        const nls::SurrogatePair pair = nls::SplitIntoSurrogates(code);
        ASSERT_TRUE(nls::IsHighSurrogate(pair.high) && nls::IsLowSurrogate(pair.low)) << static_cast<unsigned>(code);
        ASSERT_EQ(nls::JoinSurrogates(pair.high, pair.low), code);
    }
    // The round trip alone would miss an error that splitting and joining share, so one pair is
    // fixed: 0x1F600 - 0x10000 = 0xF600, whose upper bits are 0x3D and lower ten 0x200, giving
    // 0xD83D and 0xDE00.
    EXPECT_EQ(nls::SplitIntoSurrogates(0x1F600).high, 0xD83D);
    EXPECT_EQ(nls::SplitIntoSurrogates(0x1F600).low, 0xDE00);
}

// A UTF-16 text and its UTF-8.
struct TextCase {
    const char* name;
    std::u16string wide;
    std::string utf8;
};

void PrintTo(const TextCase& testCase, std::ostream* out) { *out << testCase.name; }

class Utf8FromUtf16Test : public ::testing::TestWithParam<TextCase> {};

TEST_P(Utf8FromUtf16Test, WritesTheTextAndALoneSurrogateAsReplacement) {
    EXPECT_EQ(nls::Utf8FromUtf16(std::u16string_view(GetParam().wide)), GetParam().utf8);
    // The pointer form stops at the terminator, so a row with a zero unit inside its text could
    // not match in both calls.
    EXPECT_EQ(nls::Utf8FromUtf16(GetParam().wide.c_str()), GetParam().utf8);
}

// Each unpaired surrogate becomes its own three-byte U+FFFD, so SwappedPair expects six bytes.
// LoneHigh splits its literal before "b" because the hex escape would otherwise take the b as
// another digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8FromUtf16Test,
    ::testing::Values(TextCase{"Empty", u"", ""}, TextCase{"Ascii", u"a.php?b=1", "a.php?b=1"},
                      TextCase{"Korean", u"\uacf5\uc9c0", "\xEA\xB3\xB5\xEC\xA7\x80"},
                      TextCase{"Pair", u"a\U0001F600", "a\xF0\x9F\x98\x80"},
                      TextCase{"LoneHigh", std::u16string({u'a', 0xD800, u'b'}), "a\xEF\xBF\xBD" "b"},
                      TextCase{"HighAtTheEnd", std::u16string({u'a', 0xD83D}), "a\xEF\xBF\xBD"},
                      TextCase{"LoneLow", std::u16string({0xDE00}), "\xEF\xBF\xBD"},
                      TextCase{"SwappedPair", std::u16string({0xDE00, 0xD83D}), "\xEF\xBF\xBD\xEF\xBF\xBD"}),
    CaseName());

TEST(Utf8FromTerminatedTest, NullIsTheEmptyText) {
    // The cast gives the null a pointer type, which selects the overload for terminated text.
    EXPECT_EQ(nls::Utf8FromUtf16(static_cast<const char16_t*>(nullptr)), "");
}

TEST(Utf16FromUtf8Test, ReadsWellFormedText) {
    std::u16string out = u"old";
    // The input has sequences of one, three and four bytes, then a genuine U+FFFD, which is valid
    // text and must not count as a decoding error.
    EXPECT_TRUE(nls::Utf16FromUtf8("a\xEA\xB0\x80\xF0\x9F\x98\x80\xEF\xBF\xBD", &out));
    EXPECT_EQ(out, u"a\uac00\U0001F600\uFFFD");
    // out still holds the previous result here, so an empty input has to clear it and still
    // succeed.
    EXPECT_TRUE(nls::Utf16FromUtf8("", &out));
    EXPECT_EQ(out, u"");
}

TEST(Utf16FromUtf8Test, RefusesIllFormedTextAndLeavesItEmpty) {
    // In order: an encoded surrogate, a stray continuation byte after a good character, an
    // overlong slash, 0x110000 (one past the last code point), and a three-byte character cut
    // short.
    for (const char* bad : {"\xED\xA0\x80", "a\x80", "\xC0\xAF", "\xF4\x90\x80\x80", "\xEA\xB0"}) {
        // Refilled for each case, so the check for empty shows that both the old content and any
        // good prefix, like the "a" before \x80, are dropped.
        std::u16string out = u"old";
        EXPECT_FALSE(nls::Utf16FromUtf8(bad, &out)) << bad;
        EXPECT_EQ(out, u"");
    }
}

}  // namespace
