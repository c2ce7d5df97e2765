// The three conversions of the board: narrow <-> wide, and a downloaded page
// from UTF-8 to code page 949 in its own buffer.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/board_state.h"
#include "board/convert.h"
#include "platform/sys/sys.h"
#include "tests/support/case_name.h"
#include "tests/support/outside_calls.h"

namespace {

constexpr unsigned char kGuard = 0xA5;
constexpr WCHAR kWideGuard = 0xBEEF;

// --- NarrowToWide and WideToNarrow ---

// A conversion into a buffer of guard units: the text it writes, the room it
// clears (the text, its terminator and zeros to the end of the room), and
// nothing after the room.
struct WideCase {
    const char* name;
    const char* source;   // narrow (code page 949); may be null
    std::u16string text;  // what the destination reads afterwards
    std::size_t room;     // units written: strlen(source) + 1, or 0
};

class NarrowToWideTest : public ::testing::TestWithParam<WideCase> {};

TEST_P(NarrowToWideTest, WritesTheTextAndZerosToTheEndOfItsRoomOnly) {
    const WideCase& c = GetParam();
    WCHAR destination[8];
    std::fill(std::begin(destination), std::end(destination), kWideGuard);
    NarrowToWide(destination, c.source);
    ASSERT_LE(c.text.size() + (c.room ? 1 : 0), c.room);
    for (std::size_t i = 0; i < 8; ++i) {
        WCHAR expected = i < c.text.size() ? c.text[i] : i < c.room ? WCHAR(0) : kWideGuard;
        EXPECT_EQ(destination[i], expected) << "unit " << i;
    }
}

const WideCase kNarrowToWideCases[] = {
    {"EmptySourceLeavesTheDestination", "", u"", 0},
    {"NullSourceLeavesTheDestination", nullptr, u"", 0},
    {"AsciiFillsItsUnitsAndTheTerminatorOnly", "abc", u"abc", 4},
    {"KoreanEndsEarlyAndTheRestOfItsRoomIsZero", "\xBF\xCF\xB7\xE1", u"완료", 5},
    // A stray byte and a lead byte at the end.
    {"ABrokenByteBecomesTheReplacementCharacter", "a\x80" "b\xB0", u"a\uFFFDb\uFFFD", 5},
};

INSTANTIATE_TEST_SUITE_P(NarrowToWide, NarrowToWideTest, ::testing::ValuesIn(kNarrowToWideCases), CaseName());

// The same the other way: room for 2 x units + 1 bytes.
struct NarrowCase {
    const char* name;
    std::u16string source;  // wide; empty stands for a null source too (see nullSource)
    bool nullSource;
    std::string text;       // what the destination reads afterwards (code page 949)
    std::size_t room;       // bytes written: 2 x units + 1, or 0
};

class WideToNarrowTest : public ::testing::TestWithParam<NarrowCase> {};

TEST_P(WideToNarrowTest, WritesTheTextAndZerosToTheEndOfItsRoomOnly) {
    const NarrowCase& c = GetParam();
    char destination[16];
    std::memset(destination, kGuard, sizeof destination);
    WideToNarrow(destination, c.nullSource ? nullptr : c.source.c_str());
    ASSERT_LE(c.text.size() + (c.room ? 1 : 0), c.room);
    for (std::size_t i = 0; i < sizeof destination; ++i) {
        unsigned char expected = i < c.text.size() ? static_cast<unsigned char>(c.text[i]) : i < c.room ? 0 : kGuard;
        EXPECT_EQ(static_cast<unsigned char>(destination[i]), expected) << "byte " << i;
    }
}

const NarrowCase kWideToNarrowCases[] = {
    {"EmptySourceLeavesTheDestination", u"", false, "", 0},
    {"NullSourceLeavesTheDestination", u"", true, "", 0},
    {"KoreanTakesTwoBytesEach", u"완료", false, "\xBF\xCF\xB7\xE1", 5},
    {"AsciiClearsTheWholeRoomOfTwiceItsLength", u"gall", false, "gall", 9},
    // é, an emoji (a surrogate pair), a lone high surrogate, Thai ko kai.
    {"WhatCodePage949LacksBecomesOneQuestionMarkEach",
     std::u16string{u'a', 0x00E9, 0xD83D, 0xDE00, 0xD800, u'b', 0x0E01}, false, "a???b?", 15},
};

INSTANTIATE_TEST_SUITE_P(WideToNarrow, WideToNarrowTest, ::testing::ValuesIn(kWideToNarrowCases), CaseName());

// --- Utf8ToNarrowInPlace ---

// A page buffer: the text, its NUL, then guard bytes to the end.
class PageTest : public ::testing::Test {
protected:
    void SetUp() override { page.assign(kBufferSize, static_cast<char>(kGuard)); }
    void TearDown() override { ResetOutsideCalls(); }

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

struct PageCase {
    const char* name;
    std::string utf8;
    std::string narrow;
};

class PageCaseTest : public PageTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageCaseTest, ConvertsAndTouchesNothingAfterTheNewText) {
    const PageCase& c = GetParam();
    Load(c.utf8);
    Utf8ToNarrowInPlace(page.data());
    EXPECT_EQ(Text(), c.narrow);
    ASSERT_LE(c.narrow.size(), c.utf8.size());
    ExpectUntouchedFrom(c.narrow.size() + 1, c.utf8);
}

// A realistic full page: markup with Korean titles, 64999 bytes and its NUL.
PageCase FullPage() {
    const std::string row = "<tr><td class=\"t\"><a href=\"list.php?id=x&no=1\">\xEA\xB3\xB5\xEC\xA7\x80 "
                            "\xEC\x82\xAC\xED\x95\xAD</a></td><td>\xEB\x98\xA0</td></tr>\n";  // 공지 사항, 똠
    const std::string narrowRow = "<tr><td class=\"t\"><a href=\"list.php?id=x&no=1\">\xB0\xF8\xC1\xF6 "
                                  "\xBB\xE7\xC7\xD7</a></td><td>\x8C\x63</td></tr>\n";
    PageCase full{"AFullPageConvertsWithinItsBuffer", "", ""};
    while (full.utf8.size() + row.size() <= kBufferSize - 1) {
        full.utf8 += row;
        full.narrow += narrowRow;
    }
    const std::size_t fill = kBufferSize - 1 - full.utf8.size();
    full.utf8.append(fill, 'x');
    full.narrow.append(fill, 'x');
    return full;
}

const PageCase kPageCases[] = {
    {"EmptyStaysEmpty", "", ""},
    {"AsciiStaysAsItIs", "<html><body><td class=\"t\">abc</td></body></html>\r\n",
     "<html><body><td class=\"t\">abc</td></body></html>\r\n"},
    // The bytes after the new NUL keep their values: 0x80 and the old NUL.
    {"KoreanBecomesCodePage949AndLaterBytesKeepTheirValues", "\xEA\xB3\xB5\xEC\xA7\x80", "\xB0\xF8\xC1\xF6"},  // 공지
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
    FullPage(),
};

INSTANTIATE_TEST_SUITE_P(Utf8ToNarrowInPlace, PageCaseTest, ::testing::ValuesIn(kPageCases), CaseName());

// The two temporaries, in the order they are taken, counted; the allowed number
// are given, the next is refused.
int allocationsLeft = 0;
int allocationsAsked = 0;
int blocksHeld = 0;
void* FailingAllocate(std::size_t bytes) {
    ++allocationsAsked;
    if (allocationsLeft-- <= 0) return nullptr;
    ++blocksHeld;
    return defaultSysCalls.allocate(bytes);
}
void CountingRelease(void* block) {
    if (block) --blocksHeld;
    defaultSysCalls.release(block);
}

struct TemporaryCase {
    const char* name;
    int allowed;       // allocations that succeed
    int asked;         // allocations asked for
    std::string text;  // the page afterwards
};

class TemporaryTest : public PageTest, public ::testing::WithParamInterface<TemporaryCase> {};

TEST_P(TemporaryTest, ReleasesWhatItTook) {
    const TemporaryCase& c = GetParam();
    const std::string utf8 = "<p>\xEA\xB3\xB5\xEC\xA7\x80</p>";  // 공지
    Load(utf8);
    allocationsLeft = c.allowed;
    allocationsAsked = 0;
    blocksHeld = 0;
    sys.allocate = FailingAllocate;
    sys.release = CountingRelease;
    Utf8ToNarrowInPlace(page.data());
    EXPECT_EQ(Text(), c.text);
    ExpectUntouchedFrom(c.text.size() + 1, utf8);
    EXPECT_EQ(allocationsAsked, c.asked);
    EXPECT_EQ(blocksHeld, 0);
}

const TemporaryCase kTemporaryCases[] = {
    {"WideTemporaryRefusedLeavesThePageAsItWas", 0, 1, "<p>\xEA\xB3\xB5\xEC\xA7\x80</p>"},
    {"NarrowTemporaryRefusedLeavesThePageAsItWas", 1, 2, "<p>\xEA\xB3\xB5\xEC\xA7\x80</p>"},
    {"BothTakenConvertsAndReleasesBoth", 2, 2, "<p>\xB0\xF8\xC1\xF6</p>"},  // 공지
};

INSTANTIATE_TEST_SUITE_P(Utf8ToNarrowInPlace, TemporaryTest, ::testing::ValuesIn(kTemporaryCases), CaseName());

// A load converts a page of about the same size each time: from the second on,
// the conversion takes the blocks the first one freed, and asks for no memory.
TEST_F(PageTest, APageAfterTheFirstAsksForNoMemory) {
    const PageCase full = FullPage();
    Load(full.utf8);
    Utf8ToNarrowInPlace(page.data());
    ASSERT_EQ(Text(), full.narrow);

    Load(full.utf8);
    allocationsLeft = 0;
    allocationsAsked = 0;
    sys.allocate = FailingAllocate;
    Utf8ToNarrowInPlace(page.data());
    EXPECT_EQ(allocationsAsked, 0);
    EXPECT_EQ(Text(), full.narrow);
}

}  // namespace
