// The request paths, as the board host sees them.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "board/board_state.h"
#include "ui/screens.h"
#include "tests/support/case_name.h"

namespace {

// Checks the request paths built from the shared global board: a test stores a board ID, and for
// lists a page number, calls BuildListPath or BuildPostPath, and compares the text left in
// board.requestPath. The fixture restores nothing afterwards, so each path test sets the inputs
// its path depends on. The two suites ahead of the path tests pin the starting values and the
// buffer sizes.
class PathTest : public ::testing::Test {
protected:
    static void SetBoardId(const char* id) {
        // strncpy below may fill 51 bytes without writing a terminator; this zero in the last byte
        // ends such an ID. Longer IDs are cut to 51 characters.
        std::memset(board.boardId, 0, sizeof board.boardId);
        std::strncpy(board.boardId, id, sizeof board.boardId - 1);
    }
};

// Holds only while nothing in the process has written to board: after the PageTen case, for one,
// pageNumber stays 10.
TEST(BoardStateStart, StartsOnPageOneWithNothingReadAndNoScreenOpen) {
    EXPECT_EQ(board.pageNumber, 1);
    EXPECT_EQ(board.rowCount, 0);
    EXPECT_EQ(board.selectedRow, 0);
    EXPECT_STREQ(board.boardId, "");
    EXPECT_STREQ(board.requestPath, "");
    EXPECT_EQ(screens.instance, nullptr);
    EXPECT_EQ(screens.listBoxProc, nullptr);
}

TEST(BoardStateLayout, FieldsHaveTheirSizes) {
    // 51 characters of ID and the terminator; the longest-ID test below relies on that 51.
    EXPECT_EQ(sizeof board.boardId, 52u);
    EXPECT_EQ(sizeof board.requestPath, 304u);
    EXPECT_EQ(sizeof board.rowAuthors, 50u * 200u);
    EXPECT_EQ(sizeof board.rowNumbers / sizeof board.rowNumbers[0], 50u);
    EXPECT_EQ(sizeof board.rowPostNumbers / sizeof board.rowPostNumbers[0], 50u);
}

struct ListCase {
    const char* name;
    int page;
    const char* boardId;
    const char* path;
};

class ListPathTest : public PathTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListPathTest, BuildsListPath) {
    board.pageNumber = GetParam().page;
    SetBoardId(GetParam().boardId);
    BuildListPath();
    EXPECT_STREQ(board.requestPath, GetParam().path);
}

// Bytes outside letters, digits and "-._~" become %XX one at a time, so an ID cannot add a
// parameter: in "a b&page=9" the blank gives %20, "&" %26 and "=" %3D. A "%" is escaped too, so
// "%41" arrives as "%2541", not as "A".
INSTANTIATE_TEST_SUITE_P(
    Paths, ListPathTest,
    ::testing::Values(
        ListCase{"PageTen", 10, "abc", "list.php?page=10&id=abc"},
        ListCase{"PageOne", 1, "programming", "list.php?page=1&id=programming"},
        ListCase{"EmptyId", 1, "", "list.php?page=1&id="},
        ListCase{"UnreservedKept", 3, "a-b.c_d~9Z", "list.php?page=3&id=a-b.c_d~9Z"},
        ListCase{"BlankAndAmpersand", 1, "a b&page=9", "list.php?page=1&id=a%20b%26page%3D9"},
        ListCase{"HashAndPercent", 2, "x#y%41", "list.php?page=2&id=x%23y%2541"},
        ListCase{"LineBreaks", 1, "a\r\nHost: evil", "list.php?page=1&id=a%0D%0AHost%3A%20evil"},
        ListCase{"SlashAndQuery", 1, "../?a", "list.php?page=1&id=..%2F%3Fa"},
        ListCase{"KoreanBytes", 1, "\xB0\xF8\xC1\xF6", "list.php?page=1&id=%B0%F8%C1%F6"}),
    CaseName());

struct PostCase {
    const char* name;
    const char* boardId;
    int postNumber;
    const char* path;
};

class PostPathTest : public PathTest, public ::testing::WithParamInterface<PostCase> {};

// The page number is left unset here, since a post path does not contain it.
TEST_P(PostPathTest, BuildsPostPathOfTheNumber) {
    SetBoardId(GetParam().boardId);
    BuildPostPath(GetParam().postNumber);
    EXPECT_STREQ(board.requestPath, GetParam().path);
}

// The smallest int is written as a subtraction because 2147483648 alone does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Paths, PostPathTest,
    ::testing::Values(PostCase{"Ordinary", "abc", 123, "list.php?id=abc&no=123"},
                      PostCase{"PostZero", "abc", 0, "list.php?id=abc&no=0"},
                      PostCase{"EmptyId", "", 42, "list.php?id=&no=42"},
                      PostCase{"Negative", "abc", -7, "list.php?id=abc&no=-7"},
                      PostCase{"Largest", "abc", 2147483647, "list.php?id=abc&no=2147483647"},
                      PostCase{"Smallest", "abc", -2147483647 - 1, "list.php?id=abc&no=-2147483648"},
                      PostCase{"Escaped", "a&no=1", 5, "list.php?id=a%26no%3D1&no=5"}),
    CaseName());

// The worst case for length: each "&" triples, so 51 of them take 153 bytes. With the 20 of
// "list.php?page=10&id=" that is 173, well below 304.
TEST_F(PathTest, LongestEscapedIdFitsThePathBuffer) {
    std::memset(board.boardId, '&', sizeof board.boardId - 1);
    board.boardId[sizeof board.boardId - 1] = '\0';
    board.pageNumber = 10;
    BuildListPath();
    std::string expected = "list.php?page=10&id=";
    for (int i = 0; i < 51; ++i) expected += "%26";
    EXPECT_EQ(std::string(board.requestPath), expected);
    // Strictly less, as the terminator needs a byte as well.
    EXPECT_LT(std::strlen(board.requestPath), sizeof board.requestPath);

    // Reuses the ID of 51 "&" set above, now with the longest number an int can print.
    BuildPostPath(-2147483647 - 1);
    // "list.php?id=", the escaped ID, "&no=" and "-2147483648": 180 in all.
    EXPECT_EQ(std::strlen(board.requestPath), 12u + 153u + 4u + 11u);
}

}  // namespace
