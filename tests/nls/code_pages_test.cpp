// MultiByteToWideChar and WideCharToMultiByte: UTF-8 with maximal-subpart
// replacement, the ANSI code page 949, the counting mode and the -1 length.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>

#include "tests/support/case_name.h"

namespace {

// Neither guard value occurs in the expected texts, so an overwritten guard cannot go unnoticed.
constexpr WCHAR kWideGuard = 0xBEEF;
constexpr char kGuard = '\xA5';

// Converts with an exactly sized, guard-followed buffer after counting, and
// checks that count and conversion agree and nothing past the room is written.
std::u16string Utf8ToWide(const std::string& utf8, UINT codePage = CP_UTF8) {
    // A null buffer with zero room asks only for the count.
    const int count = MultiByteToWideChar(codePage, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    EXPECT_GT(count, 0);
    // Four guard units follow the room that the conversion is told about.
    std::vector<WCHAR> buffer(static_cast<std::size_t>(count) + 4, kWideGuard);
    const int written =
        MultiByteToWideChar(codePage, 0, utf8.data(), static_cast<int>(utf8.size()), buffer.data(), count);
    EXPECT_EQ(written, count);
    for (std::size_t i = static_cast<std::size_t>(count); i < buffer.size(); ++i) EXPECT_EQ(buffer[i], kWideGuard);
    // A failed conversion gives an empty string here, and a negative result cannot turn into a
    // huge length.
    return std::u16string(buffer.data(), static_cast<std::size_t>(std::max(written, 0)));
}

// The same check in the other direction. The default character and its flag stay null because
// UTF-8 refuses them, and this helper serves both code pages.
std::string WideToBytes(const std::u16string& wide, UINT codePage) {
    const int count =
        WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    EXPECT_GT(count, 0);
    std::vector<char> buffer(static_cast<std::size_t>(count) + 4, kGuard);
    const int written = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), buffer.data(),
                                            count, nullptr, nullptr);
    EXPECT_EQ(written, count);
    for (std::size_t i = static_cast<std::size_t>(count); i < buffer.size(); ++i) EXPECT_EQ(buffer[i], kGuard);
    return std::string(buffer.data(), static_cast<std::size_t>(std::max(written, 0)));
}

struct Utf8Case {
    const char* name;
    std::string utf8;
    std::u16string wide;
};

class Utf8DecodeTest : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8DecodeTest, CountAndConversionAgree) {
    EXPECT_EQ(Utf8ToWide(GetParam().utf8), GetParam().wide);
}

// Each longest piece that could still begin a valid character becomes one U+FFFD. In E1 80 41 the
// first two bytes are such a piece, so one replacement is followed by 'A'. In E0 80 80 the second
// byte is not allowed after E0, so E0 and both continuation bytes are replaced separately, which
// gives three. Literals such as "\xC2" "A" are split because a hex escape would otherwise take the
// A as another digit.
const Utf8Case kUtf8Cases[] = {
    {"Ascii", "abc", u"abc"},
    {"TwoBytes", "\xC3\xA9", u"\u00E9"},
    {"Hangul", "\xEA\xB3\xB5", u"\uACF5"},
    {"SmallestThreeBytes", "\xE0\xA0\x80", u"\u0800"},
    {"LastBeforeSurrogates", "\xED\x9F\xBF", u"\uD7FF"},
    {"AfterSurrogates", "\xEE\x80\x80", u"\uE000"},
    {"Emoji", "\xF0\x9F\x98\x80", u"\U0001F600"},
    {"SmallestFourBytes", "\xF0\x90\x80\x80", u"\U00010000"},
    {"LastCodePoint", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    {"LoneContinuation", "\x80", u"\uFFFD"},
    {"TwoContinuations", "\x80\xBF", u"\uFFFD\uFFFD"},
    {"OverlongC0", "\xC0\xAF", u"\uFFFD\uFFFD"},
    {"OverlongC1", "\xC1\xBF", u"\uFFFD\uFFFD"},
    {"OverlongE0", "\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
    {"OverlongE0High", "\xE0\x9F\xBF", u"\uFFFD\uFFFD\uFFFD"},
    {"OverlongF0", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"SurrogateHigh", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
    {"SurrogateLow", "\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD"},
    {"AboveLastCodePoint", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"F5", "\xF5\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"FEFF", "\xFE\xFF", u"\uFFFD\uFFFD"},
    {"TruncatedTwoBytes", "\xC2" "A", u"\uFFFDA"},
    {"TruncatedThreeBytes", "\xE1\x80" "A", u"\uFFFDA"},
    {"TruncatedFourBytes", "\xF1\x80\x80" "A", u"\uFFFDA"},
    {"TruncatedAtTheEnd", "A\xF0\x9F\x98", u"A\uFFFD"},
    {"LeadAfterLead", "\xE1\xE1\x80\x80", u"\uFFFD\u1000"},
    {"UnicodeExample",
     "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
     u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
    {"NulInside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
};

INSTANTIATE_TEST_SUITE_P(MultiByteToWideChar, Utf8DecodeTest, ::testing::ValuesIn(kUtf8Cases), CaseName());

// A length of -1 reads up to the NUL and includes it: one unit for the Hangul syllable, one for
// 'a' and one for the terminator make 3.
TEST(MultiByteToWideChar, MinusOneCountsAndConvertsTheTerminator) {
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xEA\xB3\xB5" "a", -1, nullptr, 0), 3);
    WCHAR buffer[4] = {kWideGuard, kWideGuard, kWideGuard, kWideGuard};
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xEA\xB3\xB5" "a", -1, buffer, 3), 3);
    EXPECT_EQ(buffer[0], u'공');
    EXPECT_EQ(buffer[1], u'a');
    EXPECT_EQ(buffer[2], 0);
    EXPECT_EQ(buffer[3], kWideGuard);
}

TEST(MultiByteToWideChar, TooSmallABufferFailsWithoutWritingPastIt) {
    WCHAR buffer[4] = {kWideGuard, kWideGuard, kWideGuard, kWideGuard};
    // The text needs 4 units: two letters and a surrogate pair. With room for 3 the call returns
    // 0, but the letters that fitted have been written.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "ab\xF0\x9F\x98\x80", 6, buffer, 3), 0);
    EXPECT_EQ(buffer[0], u'a');
    EXPECT_EQ(buffer[1], u'b');
    EXPECT_EQ(buffer[2], kWideGuard);  // never half a surrogate pair
    EXPECT_EQ(buffer[3], kWideGuard);
}

TEST(MultiByteToWideChar, RefusesWhatItDoesNotKnow) {
    WCHAR buffer[4];
    // Each call changes one argument of an otherwise valid one: flags, null source, zero length, a
    // negative length other than -1, null buffer with room, negative room, and an unsupported code
    // page.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 1, "a", 1, buffer, 4), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, nullptr, 1, buffer, 4), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a", 0, buffer, 4), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a", -2, buffer, 4), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a", 1, nullptr, 4), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a", 1, buffer, -1), 0);
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "a", 1, buffer, 4), 0);
}

TEST(MultiByteToWideChar, AnsiCodePageIsCodePage949ByEitherName) {
    // Seven bytes for four characters. The last pair ends in 0x63, the ASCII code of 'c', so the
    // decoder has to take it as a trail byte and not as a letter.
    const std::string narrow = "\xBF\xCF\xB7\xE1 \x8C\x63";  // 완료 똠
    EXPECT_EQ(Utf8ToWide(narrow, CP_ACP), u"완료 똠");
    EXPECT_EQ(Utf8ToWide(narrow, 949), u"완료 똠");
}

// One text with its expected bytes in UTF-8 and in code page 949, the latter reached through
// CP_ACP.
struct WideCase {
    const char* name;
    std::u16string wide;
    std::string utf8;
    std::string narrow;
};

class WideEncodeTest : public ::testing::TestWithParam<WideCase> {};

TEST_P(WideEncodeTest, CountAndConversionAgreeInBothCodePages) {
    EXPECT_EQ(WideToBytes(GetParam().wide, CP_UTF8), GetParam().utf8);
    EXPECT_EQ(WideToBytes(GetParam().wide, CP_ACP), GetParam().narrow);
}

const WideCase kWideCases[] = {
    {"Ascii", u"list.php", "list.php", "list.php"},
    {"Hangul", u"공지", "\xEA\xB3\xB5\xEC\xA7\x80", "\xB0\xF8\xC1\xF6"},
    {"ExtendedHangul", u"똠", "\xEB\x98\xA0", "\x8C\x63"},
    {"OutsideCodePage949", u"\u00E9\u0E01", "\xC3\xA9\xE0\xB8\x81", "??"},
    {"SurrogatePair", u"\U0001F600", "\xF0\x9F\x98\x80", "?"},
    {"LoneHighSurrogate", std::u16string({0xD83D, u'a'}), "\xEF\xBF\xBD" "a", "?a"},
    {"LoneLowSurrogate", std::u16string({u'a', 0xDE00}), "a\xEF\xBF\xBD", "a?"},
    {"HighSurrogateAtTheEnd", std::u16string({u'a', 0xD83D}), "a\xEF\xBF\xBD", "a?"},
    {"SwappedPair", std::u16string({0xDE00, 0xD83D}), "\xEF\xBF\xBD\xEF\xBF\xBD", "??"},
};

INSTANTIATE_TEST_SUITE_P(WideCharToMultiByte, WideEncodeTest, ::testing::ValuesIn(kWideCases), CaseName());

TEST(WideCharToMultiByte, MinusOneCountsAndConvertsTheTerminator) {
    // Two bytes for the syllable, one for 'a' and one for the terminator.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"공a", -1, nullptr, 0, nullptr, nullptr), 4);
    char buffer[6];
    std::fill(std::begin(buffer), std::end(buffer), kGuard);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"공a", -1, buffer, 4, nullptr, nullptr), 4);
    // The explicit length of 4 brings the terminator into the comparison.
    EXPECT_EQ(std::string(buffer, 4), std::string("\xB0\xF8" "a\0", 4));
    EXPECT_EQ(buffer[4], kGuard);
}

TEST(WideCharToMultiByte, NeverWritesHalfACharacter) {
    char buffer[4];
    std::fill(std::begin(buffer), std::end(buffer), kGuard);
    // The syllable needs two bytes here and one is left after 'a', so the call fails and leaves
    // that byte untouched.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a공", 2, buffer, 2, nullptr, nullptr), 0);
    EXPECT_EQ(buffer[0], 'a');
    EXPECT_EQ(buffer[1], kGuard);
    // Refilled, so that the second check does not see what the first call wrote. In UTF-8 the
    // syllable needs three bytes and two are left.
    std::fill(std::begin(buffer), std::end(buffer), kGuard);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a공", 2, buffer, 3, nullptr, nullptr), 0);
    EXPECT_EQ(buffer[0], 'a');
    EXPECT_EQ(buffer[1], kGuard);
}

TEST(WideCharToMultiByte, DefaultCharacterAndItsFlag) {
    char buffer[8] = {};
    BOOL used = TRUE;
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a\u00E9", 2, buffer, 8, "*", &used), 2);
    EXPECT_EQ(std::string(buffer, 2), "a*");
    EXPECT_EQ(used, TRUE);
    // The count follows the default's own length: one replaced character gives 2 bytes.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u00E9", 1, buffer, 8, "\xA1\xDB", nullptr), 2);  // ○, a two-byte default
    EXPECT_EQ(std::string(buffer, 2), "\xA1\xDB");
    // Nothing needs replacing here, and used, still TRUE from the first call, has to be set back
    // to FALSE.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"ab", 2, buffer, 8, nullptr, &used), 2);
    EXPECT_EQ(used, FALSE);
    // UTF-8 accepts neither a default character nor a flag, even for text that needs no
    // replacement.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, buffer, 8, "?", nullptr), 0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, buffer, 8, nullptr, &used), 0);
}

TEST(WideCharToMultiByte, RefusesWhatItDoesNotKnow) {
    char buffer[4];
    // Again one argument is wrong in each call: flags, null source, zero length, null buffer with
    // room, and an unsupported code page.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 1, u"a", 1, buffer, 4, nullptr, nullptr), 0);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, nullptr, 1, buffer, 4, nullptr, nullptr), 0);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a", 0, buffer, 4, nullptr, nullptr), 0);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a", 1, nullptr, 4, nullptr, nullptr), 0);
    EXPECT_EQ(WideCharToMultiByte(932, 0, u"a", 1, buffer, 4, nullptr, nullptr), 0);
}

}  // namespace
