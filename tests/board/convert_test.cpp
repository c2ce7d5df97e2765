// The three conversions of the board: narrow <-> wide, and a downloaded page
// from UTF-8 to code page 949 in its own buffer.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/convert.h"
#include "platform/sys/sys.h"
#include "tests/support/case_name.h"

namespace {

constexpr std::size_t kBufferSize = 65000;
constexpr unsigned char kGuard = 0xA5;
constexpr WCHAR kWideGuard = 0xBEEF;

// --- AnsiToWide ---

TEST(AnsiToWide, EmptySourceLeavesTheDestination) {
    WCHAR destination[8] = {'a', 'b', 'c', 0, kWideGuard, kWideGuard, kWideGuard, kWideGuard};
    AnsiToWide(destination, "");
    EXPECT_EQ(std::u16string(destination), u"abc");
    AnsiToWide(destination, nullptr);
    EXPECT_EQ(std::u16string(destination), u"abc");
    EXPECT_EQ(destination[4], kWideGuard);
}

TEST(AnsiToWide, AsciiFillsItsUnitsAndTheTerminatorOnly) {
    WCHAR destination[8];
    std::fill(std::begin(destination), std::end(destination), kWideGuard);
    AnsiToWide(destination, "abc");
    EXPECT_EQ(destination[0], u'a');
    EXPECT_EQ(destination[1], u'b');
    EXPECT_EQ(destination[2], u'c');
    EXPECT_EQ(destination[3], 0);
    for (int i = 4; i < 8; ++i) EXPECT_EQ(destination[i], kWideGuard) << i;
}

TEST(AnsiToWide, KoreanEndsEarlyAndTheRestOfItsRoomIsZero) {
    WCHAR destination[8];
    std::fill(std::begin(destination), std::end(destination), kWideGuard);
    AnsiToWide(destination, "\xBF\xCF\xB7\xE1");  // 완료
    EXPECT_EQ(destination[0], u'완');
    EXPECT_EQ(destination[1], u'료');
    for (int i = 2; i <= 4; ++i) EXPECT_EQ(destination[i], 0) << i;
    for (int i = 5; i < 8; ++i) EXPECT_EQ(destination[i], kWideGuard) << i;
}

TEST(AnsiToWide, ABrokenByteBecomesTheReplacementCharacter) {
    WCHAR destination[8];
    std::fill(std::begin(destination), std::end(destination), kWideGuard);
    AnsiToWide(destination, "a\x80" "b\xB0");  // a stray byte and a lead byte at the end
    EXPECT_EQ(std::u16string(destination), u"a\uFFFDb\uFFFD");
    EXPECT_EQ(destination[5], kWideGuard);
}

// --- WideToAnsi ---

TEST(WideToAnsi, EmptySourceLeavesTheDestination) {
    char destination[8] = "abc";
    WideToAnsi(destination, u"");
    EXPECT_STREQ(destination, "abc");
    WideToAnsi(destination, nullptr);
    EXPECT_STREQ(destination, "abc");
}

TEST(WideToAnsi, KoreanTakesTwoBytesEachAndLeavesTheBytesAfterItsRoom) {
    char destination[10];
    std::memset(destination, kGuard, sizeof destination);
    WideToAnsi(destination, u"완료");
    EXPECT_EQ(std::string(destination, 5), std::string("\xBF\xCF\xB7\xE1\0", 5));  // 완료
    for (int i = 5; i < 10; ++i) EXPECT_EQ(static_cast<unsigned char>(destination[i]), kGuard) << i;
}

TEST(WideToAnsi, AsciiClearsTheWholeRoomOfTwiceItsLength) {
    char destination[12];
    std::memset(destination, kGuard, sizeof destination);
    WideToAnsi(destination, u"gall");
    EXPECT_STREQ(destination, "gall");
    for (int i = 4; i <= 8; ++i) EXPECT_EQ(destination[i], 0) << i;
    for (int i = 9; i < 12; ++i) EXPECT_EQ(static_cast<unsigned char>(destination[i]), kGuard) << i;
}

TEST(WideToAnsi, WhatCodePage949LacksBecomesOneQuestionMarkEach) {
    char destination[16];
    std::memset(destination, kGuard, sizeof destination);
    // é, an emoji (a surrogate pair), a lone high surrogate, Thai ko kai.
    const WCHAR source[] = {u'a', 0x00E9, 0xD83D, 0xDE00, 0xD800, u'b', 0x0E01, 0};
    WideToAnsi(destination, source);
    EXPECT_STREQ(destination, "a???b?");
}

// --- Utf8ToAnsiInPlace ---

// A page buffer: the text, its NUL, then guard bytes to the end.
class PageTest : public ::testing::Test {
protected:
    void SetUp() override { page.assign(kBufferSize, static_cast<char>(kGuard)); }
    void TearDown() override { sys = defaultSysCalls; }

    void Load(const std::string& text) {
        ASSERT_LT(text.size(), kBufferSize);
        std::memcpy(page.data(), text.data(), text.size());
        page[text.size()] = 0;
        loaded = text.size();
    }
    std::string Text() const { return std::string(page.data()); }
    // Every byte from offset to the end of what was loaded, its NUL included, is untouched.
    void ExpectUntouchedFrom(std::size_t offset, const std::string& original) const {
        for (std::size_t i = offset; i < original.size(); ++i) {
            ASSERT_EQ(page[i], original[i]) << "byte " << i;
        }
        for (std::size_t i = std::max(offset, original.size() + 1); i < kBufferSize; ++i) {
            ASSERT_EQ(static_cast<unsigned char>(page[i]), kGuard) << "byte " << i;
        }
    }

    std::vector<char> page;
    std::size_t loaded = 0;
};

TEST_F(PageTest, KoreanBecomesCodePage949AndLaterBytesKeepTheirValues) {
    const std::string utf8 = "\xEA\xB3\xB5\xEC\xA7\x80";  // 공지
    Load(utf8);
    Utf8ToAnsiInPlace(page.data());
    EXPECT_EQ(std::string(page.data(), 5), std::string("\xB0\xF8\xC1\xF6\0", 5));  // 공지
    ExpectUntouchedFrom(5, utf8);
    EXPECT_EQ(page[5], '\x80');
    EXPECT_EQ(page[6], '\0');
}

TEST_F(PageTest, AsciiStaysAsItIs) {
    const std::string text = "<html><body><td class=\"t\">abc</td></body></html>\r\n";
    Load(text);
    Utf8ToAnsiInPlace(page.data());
    EXPECT_EQ(Text(), text);
    ExpectUntouchedFrom(text.size(), text);
}

TEST_F(PageTest, EmptyStaysEmpty) {
    Load("");
    Utf8ToAnsiInPlace(page.data());
    EXPECT_EQ(page[0], 0);
    ExpectUntouchedFrom(1, "");
}

struct PageCase {
    const char* name;
    std::string utf8;
    std::string narrow;
};

class PageCaseTest : public PageTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageCaseTest, ConvertsAndTouchesNothingAfterTheNewText) {
    const PageCase& c = GetParam();
    Load(c.utf8);
    Utf8ToAnsiInPlace(page.data());
    EXPECT_EQ(Text(), c.narrow);
    ASSERT_LE(c.narrow.size(), c.utf8.size());
    ExpectUntouchedFrom(c.narrow.size() + 1, c.utf8);
}

const PageCase kPageCases[] = {
    {"Mixed", "<b>\xEA\xB0\xA4\xEB\x9F\xAC\xEB\xA6\xAC</b> 1", "<b>\xB0\xB6\xB7\xAF\xB8\xAE</b> 1"},  // 갤러리
    // 똠 exists only in the extended Hangul of code page 949.
    {"ExtendedHangul", "\xEB\x98\xA0", "\x8C\x63"},
    {"Symbol", "\xE2\x96\xB7", "\xA2\xB9"},  // ▷
    {"Hanja", "\xE4\xB8\x80", "\xEC\xE9"},   // 一
    {"LatinOutsideCodePage", "caf\xC3\xA9!", "caf?!"},
    {"EmojiIsOneQuestionMark", "a\xF0\x9F\x98\x80" "b", "a?b"},
    {"ReplacementCharacterItself", "\xEF\xBF\xBD", "?"},
    {"CutInTheMiddleOfAHangulSyllable", "ab\xEA\xB3", "ab?"},
    {"CutAfterTheLeadByte", "ab\xEC", "ab?"},
    {"CutInTheMiddleOfAnEmoji", "ab\xF0\x9F\x98", "ab?"},
    {"LoneContinuationBytes", "a\x80\xBF" "b", "a??b"},
    {"OverlongSlash", "\xC0\xAF", "??"},
    {"OverlongThreeBytes", "\xE0\x80\xAF", "???"},
    {"EncodedSurrogate", "\xED\xA0\x80", "???"},
    {"AboveTheLastCodePoint", "\xF4\x90\x80\x80", "????"},
    {"BytesThatBeginNothing", "\xF5\xFE\xFF", "???"},
    {"TruncatedThenAscii", "\xE1\x80" "A\xC2", "?A?"},
    {"UnicodeMaximalSubpartExample", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64", "a???b?c??d"},
};

INSTANTIATE_TEST_SUITE_P(Utf8ToAnsiInPlace, PageCaseTest, ::testing::ValuesIn(kPageCases), CaseName());

// A realistic full page: markup with Korean titles, 64999 bytes and its NUL.
TEST_F(PageTest, AFullPageConvertsWithinItsBuffer) {
    const std::string row = "<tr><td class=\"t\"><a href=\"list.php?id=x&no=1\">\xEA\xB3\xB5\xEC\xA7\x80 "
                            "\xEC\x82\xAC\xED\x95\xAD</a></td><td>\xEB\x98\xA0</td></tr>\n";  // 공지 사항, 똠
    const std::string narrowRow = "<tr><td class=\"t\"><a href=\"list.php?id=x&no=1\">\xB0\xF8\xC1\xF6 "
                                  "\xBB\xE7\xC7\xD7</a></td><td>\x8C\x63</td></tr>\n";
    std::string utf8;
    std::string expected;
    while (utf8.size() + row.size() <= kBufferSize - 1) {
        utf8 += row;
        expected += narrowRow;
    }
    const std::size_t fill = kBufferSize - 1 - utf8.size();
    utf8.append(fill, 'x');
    expected.append(fill, 'x');
    ASSERT_EQ(utf8.size(), kBufferSize - 1);
    Load(utf8);
    Utf8ToAnsiInPlace(page.data());
    EXPECT_EQ(Text(), expected);
    ExpectUntouchedFrom(expected.size() + 1, utf8);
}

// The two temporaries, in the order they are taken; the nth allocation fails.
int allocationsLeft = 0;
int blocksHeld = 0;
void* FailingAllocate(std::size_t bytes) {
    if (allocationsLeft-- <= 0) return nullptr;
    ++blocksHeld;
    return defaultSysCalls.allocate(bytes);
}
void CountingRelease(void* block) {
    if (block) --blocksHeld;
    defaultSysCalls.release(block);
}

class TemporaryFailureTest : public PageTest, public ::testing::WithParamInterface<int> {};

TEST_P(TemporaryFailureTest, LeavesThePageAsItWasAndReleasesWhatItTook) {
    const std::string utf8 = "<p>\xEA\xB3\xB5\xEC\xA7\x80</p>";  // 공지
    Load(utf8);
    allocationsLeft = GetParam();
    blocksHeld = 0;
    sys.allocate = FailingAllocate;
    sys.release = CountingRelease;
    Utf8ToAnsiInPlace(page.data());
    EXPECT_EQ(Text(), utf8);
    ExpectUntouchedFrom(0, utf8);
    EXPECT_EQ(blocksHeld, 0);
}

INSTANTIATE_TEST_SUITE_P(Utf8ToAnsiInPlace, TemporaryFailureTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& failing) {
                             return failing.param == 0 ? std::string("WideTemporary") : std::string("NarrowTemporary");
                         });

TEST_F(PageTest, ReleasesBothTemporaries) {
    Load("\xEA\xB3\xB5");
    allocationsLeft = 2;
    blocksHeld = 0;
    sys.allocate = FailingAllocate;
    sys.release = CountingRelease;
    Utf8ToAnsiInPlace(page.data());
    EXPECT_EQ(Text(), "\xB0\xF8");  // 공
    EXPECT_EQ(allocationsLeft, 0);
    EXPECT_EQ(blocksHeld, 0);
}

}  // namespace
