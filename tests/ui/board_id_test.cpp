// The board ID as the start screen stores it: whole when it fits, otherwise cut
// at a character boundary to the 51 bytes of the field, never past it.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "board/board_state.h"
#include "tests/support/case_name.h"
#include "ui/screens.h"
#include "ui/start_screen.h"

namespace {

struct BoardIdCase {
    const char* name;
    std::string typed;     // narrow text, code page 949
    std::string stored;
};

const std::string kHangul = "\xB0\xA1";  // 가, two bytes

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

const BoardIdCase kCases[] = {
    {"Empty", "", ""},
    {"ShortAscii", "abc", "abc"},
    {"FiftyOneBytesFit", std::string(51, 'x'), std::string(51, 'x')},
    {"FiftyTwoBytesLoseTheLast", std::string(52, 'x'), std::string(51, 'x')},
    {"NinetyNineAscii", std::string(99, 'q'), std::string(51, 'q')},
    {"HangulFillingFiftyBytesAndOneMore", Repeat(kHangul, 25) + "z", Repeat(kHangul, 25) + "z"},
    {"HangulStraddlingTheLimitIsLeftOut", "a" + Repeat(kHangul, 26), "a" + Repeat(kHangul, 25)},
    {"TwentySixHangulKeepTwentyFive", Repeat(kHangul, 26), Repeat(kHangul, 25)},
    {"NothingAfterACutCharacterIsKept", std::string(50, 'x') + kHangul + "yz", std::string(50, 'x')},
};

class StoreBoardIdTest : public ::testing::TestWithParam<BoardIdCase> {};

TEST_P(StoreBoardIdTest, FitsTheField) {
    // Whatever the field held before leaves no trace, and the byte past it stays untouched.
    std::memset(board.boardId, 'o', sizeof board.boardId);
    int rowBefore = board.selectedRow;
    StoreBoardId(GetParam().typed.c_str());
    EXPECT_EQ(std::string(board.boardId), GetParam().stored);
    EXPECT_EQ(board.selectedRow, rowBefore) << "the field after boardId";
}

INSTANTIATE_TEST_SUITE_P(Typed, StoreBoardIdTest, ::testing::ValuesIn(kCases), CaseName());

// The board ID a command line gives, as far as box IDC_BOARD_ID is read (99 units).
struct OpeningBoardCase {
    const char* name;
    const char16_t* boardId;  // null: none
    std::u16string kept;
};

class TakeOpeningBoardTest : public ::testing::TestWithParam<OpeningBoardCase> {};

TEST_P(TakeOpeningBoardTest, KeepsWhatTheBoxWouldBeRead) {
    TakeOpeningBoard(u"left over");
    TakeOpeningBoard(GetParam().boardId);
    EXPECT_EQ(std::u16string(screens.openingBoard), GetParam().kept);
}

const std::u16string kNinetyNine(99, u'q');
const std::u16string kHundred(100, u'q');

INSTANTIATE_TEST_SUITE_P(
    BoardIds, TakeOpeningBoardTest,
    ::testing::Values(OpeningBoardCase{"None", nullptr, u""}, OpeningBoardCase{"Empty", u"", u""},
                      OpeningBoardCase{"Plain", u"cooking", u"cooking"},
                      OpeningBoardCase{"QuotesAreText", u"\"x\"", u"\"x\""},
                      OpeningBoardCase{"Hangul", u"고양이", u"고양이"},
                      OpeningBoardCase{"NinetyNineUnitsFit", kNinetyNine.c_str(), kNinetyNine},
                      OpeningBoardCase{"AHundredKeepNinetyNine", kHundred.c_str(), kNinetyNine}),
    CaseName());

}  // namespace
