// The list page reader over small pages: title, anchor, rows and notices, and a
// missing marker at every search.
#include "scrape/list_reader.h"

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/scrape/list_page_fixture.h"
#include "tests/support/case_name.h"

namespace {

using listpage::NoticeRow;
using listpage::Page;
using listpage::Row;
using listpage::Title;

// Runs the list reader over pages built by the listpage helpers and compares what it leaves in a
// ListPage with the pieces the page was built from. Read fills the one ListPage of the test;
// PageTitle, ReadRows and Titles then copy its contents into strings that can be compared whole.
// The pages are mostly temporaries, gone once the Read statement ends, so the texts looked at
// afterwards must not depend on the page. The parameterized suites derive from this class and vary
// one thing each: the title element, the missing marker, the number texts or the author.
class ListReaderTest : public ::testing::Test {
protected:
    void Read(const std::string& page) { ReadListPage(page.c_str(), list.get()); }

    // The page title read, or "(none)".
    std::string PageTitle() const { return list->title != nullptr ? list->title : "(none)"; }

    // The rows read: "number/post/author" each.
    std::vector<std::string> ReadRows() const {
        std::vector<std::string> rows;
        // Stops at rowCount because a slot beyond it is not cleared by a read: ListAuthors finds
        // its fill bytes still in the second row.
        for (int i = 0; i < list->rowCount; ++i)
            rows.push_back(std::to_string(list->rows[i].number) + "/" + std::to_string(list->rows[i].postNumber) +
                           "/" + list->rows[i].author);
        return rows;
    }

    // The rows' title texts.
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (int i = 0; i < list->rowCount; ++i) titles.push_back(list->rows[i].title);
        return titles;
    }

    // Shared by all reads of one test, so a second Read meets what the first one left. Googletest
    // builds a new fixture, and with it a new ListPage, for each test.
    std::unique_ptr<ListPage> list = std::make_unique<ListPage>();
};

TEST_F(ListReaderTest, ReadsTitleAndRowsInPageOrder) {
    Read(Page(Title("Cats &amp; <b>dogs</b>"),
              Row("103", 5003, "third", "kim") + Row("102", 5002, "second", "lee") +
                  Row("101", 5001, "first", "park")));
    // The page title keeps its entity and inner tags as raw bytes, whereas row titles lose their
    // tags.
    EXPECT_EQ(PageTitle(), "Cats &amp; <b>dogs</b>");
    EXPECT_EQ(ReadRows(), (std::vector<std::string>{"103/5003/kim", "102/5002/lee", "101/5001/park"}));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"third", "second", "first"}));
}

TEST_F(ListReaderTest, ReadingAgainStartsOver) {
    Read(Page(Title("First"), Row("2", 20, "a", "x") + Row("1", 10, "b", "y")));
    Read(Page(Title("Second"), Row("9", 90, "c", "z")));
    EXPECT_EQ(PageTitle(), "Second");
    EXPECT_EQ(ReadRows(), (std::vector<std::string>{"9/90/z"}));
    // An empty page has no title to find, so the null title and the zero count must come from a
    // reset that does not depend on any marker.
    Read("");
    EXPECT_EQ(PageTitle(), "(none)");
    EXPECT_EQ(list->rowCount, 0);
}

TEST_F(ListReaderTest, NoticesCountAgainstTheTwentyPasses) {
    std::string rows;
    std::vector<std::string> expected;
    for (int i = 0; i < 20; ++i) {
        // Each notice uses up one of the twenty passes but no slot. The three here leave 20 - 3 =
        // 17 stored rows, packed without gaps; if notices were free, the row added after the loop
        // would be stored too.
        if (i == 0 || i == 1 || i == 9) {
            rows += NoticeRow("rules " + std::to_string(i));
            continue;
        }
        rows += Row(std::to_string(900 - i), 7000 + i, "post " + std::to_string(i), "" + std::to_string(i));
        expected.push_back(std::to_string(900 - i) + "/" + std::to_string(7000 + i) + "/" + std::to_string(i));
    }
    rows += Row("1", 1, "twenty-first", "late");  // beyond the 20 passes
    Read(Page(Title("Board"), rows));
    EXPECT_EQ(list->rowCount, 17);
    EXPECT_EQ(ReadRows(), expected);
    std::vector<std::string> entries = Titles();
    // Calling front() or back() on an empty vector is undefined, so a wrong count has to stop the
    // test here.
    ASSERT_EQ(entries.size(), 17u);
    EXPECT_EQ(entries.front(), "post 2");
    EXPECT_EQ(entries.back(), "post 19");
}

TEST_F(ListReaderTest, OnlyTheFirstTwentyRowStartsAreLookedAt) {
    std::string rows;
    // The displayed numbers run from 0 to 24 in page order, so slot 19 must hold 19, and rows 20
    // to 24 are left out.
    for (int i = 0; i < 25; ++i) rows += Row(std::to_string(i), i, "t", "a");
    Read(Page(Title("Board"), rows));
    EXPECT_EQ(list->rowCount, 20);
    EXPECT_EQ(list->rows[19].number, 19);
    EXPECT_EQ(Titles().size(), 20u);
}

// The search for a third row start finds nothing. That ends the reading early but keeps the title
// and the two rows already stored.
TEST_F(ListReaderTest, FewerRowsAreAllReadWithoutAMessage) {
    Read(Page(Title("Board"), Row("2", 20, "b", "y") + Row("1", 10, "a", "x")));
    EXPECT_EQ(list->rowCount, 2);
    EXPECT_EQ(PageTitle(), "Board");
}

TEST_F(ListReaderTest, RowsBeforeTheAnchorAreNotRead) {
    std::string page = Page(Title("Board"), Row("1", 10, "after", "x"));
    // The extra row lands between the title element and the anchor. A reader that looked for rows
    // straight after the title would store 9/90/y first.
    page.insert(page.find("<body>"), Row("9", 90, "before", "y"));
    Read(page);
    EXPECT_EQ(ReadRows(), (std::vector<std::string>{"1/10/x"}));
}

// Without the anchor the title stays, but the row that is on the page is not reached.
TEST_F(ListReaderTest, TitleWithoutAnchorIsATitleAndNoRows) {
    Read(Page(Title("Lonely"), Row("1", 10, "a", "x"), /*withAnchor=*/false));
    EXPECT_EQ(PageTitle(), "Lonely");
    EXPECT_EQ(list->rowCount, 0);
    EXPECT_TRUE(Titles().empty());
}

TEST_F(ListReaderTest, HangulTitlesAreReadAsTheyStand) {
    // "고양이" (cat) and "가나" in code page 949.
    Read(Page(Title("\xB0\xED\xBE\xE7\xC0\xCC"), Row("1", 10, "\xB0\xA1\xB3\xAA", "\xB0\xA1")));
    EXPECT_EQ(PageTitle(), "\xB0\xED\xBE\xE7\xC0\xCC");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"\xB0\xA1\xB3\xAA"}));
    EXPECT_STREQ(list->rows[0].author, "\xB0\xA1");
}

// A link without text still makes a row. Its title is the empty string, so the following title
// stays in the same slot as its own numbers.
TEST_F(ListReaderTest, EmptyRowTitleIsAnEmptyText) {
    Read(Page(Title("Board"), Row("5", 50, "", "x") + Row("4", 40, "next", "y")));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"", "next"}));
    EXPECT_EQ(ReadRows(), (std::vector<std::string>{"5/50/x", "4/40/y"}));
}

TEST_F(ListReaderTest, TitleRunsAndCountAreJoined) {
    // The "&nbsp;" that TitleCell puts before the link is not part of the title. From the link
    // text on, tags are dropped and the text between them is joined, blank included: "Hello", " "
    // and "[12]" give "Hello [12]". The post number ends at the quote behind 33.
    std::string row = listpage::RowStart() +
                      listpage::Cells("3", listpage::TitleCell("33\" class=x", "Hello") +
                                               " <font color=red>[12]</font>",
                                      "<a href=\"#\">Kim</a> <b>(k)</b>");
    Read(Page(Title("Board"), row));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Hello [12]"}));
    EXPECT_STREQ(list->rows[0].author, "Kim (k)");
    EXPECT_EQ(list->rows[0].postNumber, 33);
}

// --- The page title ---

struct TitleFailureCase {
    const char* name;
    std::string page;
};

class ListTitleFailure : public ListReaderTest,
                         public ::testing::WithParamInterface<TitleFailureCase> {};

// All pages but the empty one carry a readable row behind an anchor, so the zero count shows that
// a missing title ends the reading, not that there was nothing to read.
TEST_P(ListTitleFailure, ReadsNoTitleAndNoRows) {
    Read(GetParam().page);
    EXPECT_EQ(PageTitle(), "(none)");
    EXPECT_EQ(list->rowCount, 0);
    EXPECT_TRUE(Titles().empty());
}

const std::string kRows = Row("1", 10, "a", "x");

// The tags are matched by case, so "<TITLE>" is not found. The closing tag only counts behind the
// opening one, and a title of no bytes is treated like a missing one.
INSTANTIATE_TEST_SUITE_P(
    ListReader, ListTitleFailure,
    ::testing::Values(TitleFailureCase{"NoTitleElement", Page("", kRows)},
                      TitleFailureCase{"EmptyTitle", Page(Title(""), kRows)},
                      TitleFailureCase{"TitleNotClosed", Page("<title>Board", kRows)},
                      TitleFailureCase{"ClosingBeforeOpening", Page("</title><title>Board", kRows)},
                      TitleFailureCase{"TitleInCapitals", Page("<TITLE>Board</TITLE>", kRows)},
                      TitleFailureCase{"EmptyPage", ""}),
    CaseName());

// Blanks are not trimmed: two of them are a title, and the reading goes on to the rows.
TEST_F(ListReaderTest, TitleOfBlanksIsATitle) {
    Read(Page(Title("  "), kRows));
    EXPECT_EQ(PageTitle(), "  ");
    EXPECT_EQ(list->rowCount, 1);
}

// --- A marker missing at each search of a pass ---

// The page is cut inside the second row's marker (its first bytes stay), so that
// search finds nothing from there on; the first row stays, the second is not stored.
struct MissingCase {
    const char* name;
    const char* after;   // searched for from the second row's start
    const char* marker;  // searched for from there
    int rowsKept;
};

class ListMissingMarker : public ListReaderTest, public ::testing::WithParamInterface<MissingCase> {};

// A row counts only once the end of its author cell is found. Cells of the second row that were
// already read before the cut therefore do not raise rowCount.
TEST_P(ListMissingMarker, EndsTheReadingAtThatPass) {
    const MissingCase& c = GetParam();
    std::string rows = Row("2", 20, "first", "x") + Row("1", 10, "second", "y");
    std::string page = Page(Title("Board"), rows);
    // Searching from the text "first" passes over the first row's own start and gives the
    // second's.
    std::size_t second = page.find("<tr onMouseOver", page.find("first"));
    // If the text in after is not found, the inner find gives npos and so does the outer one; the
    // assertion below catches both.
    std::size_t at = page.find(c.marker, page.find(c.after, second));
    ASSERT_NE(at, std::string::npos);
    // Cuts off the marker's last byte and everything behind it: for "</td>" the page now ends in
    // "</td".
    page.resize(at + std::strlen(c.marker) - 1);
    Read(page);
    EXPECT_EQ(list->rowCount, c.rowsKept);
    EXPECT_EQ(Titles().size(), static_cast<std::size_t>(c.rowsKept));
    EXPECT_EQ(PageTitle(), "Board");
}

// Every cell ends in the same "</td>", so the cases for a cell's end start from text inside that
// cell; from "<tr" they would hit the number cell's end instead. The last case cuts the row's own
// "</tr>" and still keeps both rows, since the reader needs nothing behind the author cell.
INSTANTIATE_TEST_SUITE_P(
    ListReader, ListMissingMarker,
    ::testing::Values(
        MissingCase{"RowStart", "<tr", "<tr onMouseOver=this.style.backgroundColor='#F2F0F9' onMouseOut=this.style.backgroundColor=''>", 1},
        MissingCase{"NumberCell", "<tr", "tahoma color=000000", 1},
        MissingCase{"NumberCellEnd", "tahoma", "</td>", 1},
        MissingCase{"TitleCell", "<tr", "td align=left", 1},
        MissingCase{"PostLink", "<tr", "a href=\"/list.php?id=", 1},
        MissingCase{"PostNumber", "<tr", "&no=", 1},
        MissingCase{"TitleCellEnd", "&no=", "</td>", 1},
        MissingCase{"AuthorCell", "<tr", "td nowrap  align=\"center\"", 1},
        MissingCase{"AuthorCellEnd", "nameSearch", "</td>", 1},
        MissingCase{"NothingMissing", "<tr", "</tr>", 2}),
    CaseName());

TEST_F(ListReaderTest, NoticeMissingItsAuthorCellEndsTheReading) {
    std::string page = Page(Title("Board"), Row("2", 20, "first", "x") + NoticeRow("n"));
    // Keeps 8 bytes from there, "admin" and "</t", so the notice's author cell has no end.
    page.resize(page.rfind("admin</td>") + 8);
    Read(page);
    EXPECT_EQ(list->rowCount, 1);
}

TEST_F(ListReaderTest, NoticeNeedsNoPostLink) {
    // This title cell has no link. Searching for one in a notice would run on into the next row
    // and take that row's link, and 1/10/x would be lost.
    std::string notice = listpage::RowStart() + listpage::Cells(listpage::kNotice, "Rules", "admin");
    Read(Page(Title("Board"), notice + Row("1", 10, "a", "x")));
    EXPECT_EQ(ReadRows(), (std::vector<std::string>{"1/10/x"}));
}

// --- Numbers ---

struct NumberCase {
    const char* name;
    std::string numberCell;  // the number cell's text
    std::string afterNo;     // the link's query after "&no="
    bool stored;             // false: the row is a notice
    // Neither number is compared when stored is false.
    int number;
    int postNumber;
};

class ListNumbers : public ListReaderTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(ListNumbers, AreReadAsTheRowShowsThem) {
    const NumberCase& c = GetParam();
    std::string row = listpage::RowStart() +
                      listpage::Cells(c.numberCell, listpage::TitleCell(c.afterNo, "t"), "a");
    Read(Page(Title("Board"), row));
    ASSERT_EQ(list->rowCount, c.stored ? 1 : 0);
    if (!c.stored) return;
    EXPECT_EQ(list->rows[0].number, c.number);
    EXPECT_EQ(list->rows[0].postNumber, c.postNumber);
}

// White space and tags before a number are skipped, one sign is taken, and reading stops at the
// first other character: " 34x" gives 34, and no digits give 0. Values outside int are clamped, so
// 2147483648 gives INT_MAX. A row is a notice only if the cell's text, with tags and "&nbsp;"
// dropped, is exactly kNotice; a blank before it or a line break after it makes an ordinary row
// with number 0.
INSTANTIATE_TEST_SUITE_P(
    ListReader, ListNumbers,
    ::testing::Values(
        NumberCase{"Plain", "123", "456&page=1", true, 123, 456},
        NumberCase{"WhiteSpaceAround", " \t\r\n 42 \r\n", "7\" class=x", true, 42, 7},
        NumberCase{"TagsAround", "<b>9</b>", "8", true, 9, 8},
        NumberCase{"Signs", "+5", "-3&page=1", true, 5, -3},
        NumberCase{"NoDigits", "abc", "&page=1", true, 0, 0},
        NumberCase{"DigitsThenText", "12ab", " 34x&page=1", true, 12, 34},
        NumberCase{"VerticalTabAndFormFeed", "\v\f8", "\v9", true, 8, 9},
        NumberCase{"Largest", "2147483647", "-2147483648", true, INT_MAX, INT_MIN},
        NumberCase{"TooLargeClamps", "2147483648", "-2147483649", true, INT_MAX, INT_MIN},
        NumberCase{"FarTooLargeClamps", "99999999999999999999", "-99999999999999999999", true,
                   INT_MAX, INT_MIN},
        NumberCase{"NoticeInTags", "<b>" + listpage::kNotice + "</b>", "1", false, 0, 0},
        NumberCase{"NoticeWithBlankIsOrdinary", " " + listpage::kNotice, "5", true, 0, 5},
        NumberCase{"NoticeWithLineBreakIsOrdinary", listpage::kNotice + "\r\n", "6", true, 0, 6},
        NumberCase{"NoticeWithNbspIsANotice", listpage::kNotice + "&nbsp;", "1", false, 0, 0}),
    CaseName());

// --- Authors ---

struct AuthorCase {
    const char* name;
    std::string author;
    // Length of the stored text in bytes, without its terminator.
    std::size_t keptBytes;
};

class ListAuthors : public ListReaderTest, public ::testing::WithParamInterface<AuthorCase> {};

TEST_P(ListAuthors, FitTheirSlotAtACharacterBoundary) {
    const AuthorCase& c = GetParam();
    // With the slots filled, a correct string can only come from a terminator the reader wrote
    // itself, and a write running into the next row would show.
    std::memset(list->rows[0].author, 'Z', kAuthorSize);
    std::memset(list->rows[1].author, 'Z', kAuthorSize);
    std::string row = listpage::RowStart() + listpage::Cells("1", listpage::TitleCell("1", "t"), c.author);
    Read(Page(Title("Board"), row));
    ASSERT_EQ(list->rowCount, 1);
    EXPECT_EQ(std::string(list->rows[0].author), c.author.substr(0, c.keptBytes));
    EXPECT_EQ(list->rows[1].author[0], 'Z');  // nothing written past the slot
}

// "가" in code page 949.
const std::string kGa = "\xB0\xA1";

std::string Times(const std::string& text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) result += text;
    return result;
}

// At most 199 bytes are kept, and no two-byte character is split. 150 Hangul take 300 bytes and
// byte 199 would be the first half of the hundredth, so 198 stay; with one "a" in front, 1 + 99 *
// 2 = 199 fits exactly.
INSTANTIATE_TEST_SUITE_P(
    ListReader, ListAuthors,
    ::testing::Values(AuthorCase{"Short", "kim", 3},
                      AuthorCase{"ExactlyFits", std::string(199, 'a'), 199},
                      AuthorCase{"TwoHundredAscii", std::string(200, 'a'), 199},
                      AuthorCase{"LongAscii", std::string(500, 'a'), 199},
                      AuthorCase{"LongHangulCutBeforeASplit", Times(kGa, 150), 198},
                      AuthorCase{"OddStartHangul", "a" + Times(kGa, 150), 199},
                      AuthorCase{"HangulFitsWhole", Times(kGa, 99) + "a", 199},
                      AuthorCase{"HangulEndingAtTheLimit", "a" + Times(kGa, 99) + "bb", 199},
                      // 0xFF leads no character of code page 949: a byte of its own.
                      AuthorCase{"ByteFFStandsAlone", std::string(198, 'a') + "\xFF" + "bb", 199}),
    CaseName());

}  // namespace
