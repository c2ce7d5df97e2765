// How the list screen shows a list page read: the caption and the title line, the
// rows stored in the tables and listed in step, the failure message.
#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/board_state.h"
#include "scrape/list_reader.h"
#include "tests/scrape/list_page_fixture.h"
#include "tests/ui/screen_fixture.h"
#include "ui/list_screen.h"

namespace {

using listpage::NoticeRow;
using listpage::Page;
using listpage::Row;
using listpage::Title;
using testscreens::Entries;
using testscreens::ItemText;
using testscreens::StoredRows;
using testscreens::TextOf;

// Show runs the two steps in the order they need: ReadListPage fills the ListPage from the page's
// text, then ShowListPage puts it into the controls and the global board tables. The tests then
// read both back, and some prepare the tables first to see what is left alone.
class ListScreenShowTest : public testscreens::ScreenTest {
protected:
    // Reads page and shows it on the list screen.
    void Show(const std::string& page) {
        ReadListPage(page.c_str(), list.get());
        ShowListPage(*list);
    }

    std::unique_ptr<ListPage> list = std::make_unique<ListPage>();
};

TEST_F(ListScreenShowTest, ShowsTheTitleTwiceAndListsTheRowsInPageOrder) {
    // Three rows fill slots 0 to 2, so slot 3 is the first one the page must not touch.
    std::strcpy(board.rowAuthors[3], "left by an earlier page");
    board.rowNumbers[3] = 77;
    Show(Page(Title("Cats &amp; <b>dogs</b>"),
              Row("103", 5003, "third", "kim") + Row("102", 5002, "second", "lee") +
                  Row("101", 5001, "first", "park")));
    // The title is shown as the page has it: neither the entity is decoded nor the tags removed.
    EXPECT_EQ(TextOf(listWindow), u"Cats &amp; <b>dogs</b>");
    EXPECT_EQ(ItemText(listWindow, IDC_LIST_TITLE), u"Cats &amp; <b>dogs</b>");
    EXPECT_EQ(StoredRows(), (std::vector<std::string>{"103/5003/kim", "102/5002/lee", "101/5001/park"}));
    EXPECT_EQ(Entries(listWindow), (std::vector<std::u16string>{u"third", u"second", u"first"}));
    // Entries past rowCount keep what they held.
    EXPECT_STREQ(board.rowAuthors[3], "left by an earlier page");
    EXPECT_EQ(board.rowNumbers[3], 77);
}

TEST_F(ListScreenShowTest, HangulAndEmptyTitlesReachTheListBox) {
    // "고양이" (cat) and "가나" in code page 949.
    Show(Page(Title("\xB0\xED\xBE\xE7\xC0\xCC"), Row("1", 10, "\xB0\xA1\xB3\xAA", "\xB0\xA1") + Row("0", 9, "", "x")));
    EXPECT_EQ(TextOf(listWindow), u"고양이");
    EXPECT_EQ(Entries(listWindow), (std::vector<std::u16string>{u"가나", u""}));
    // The author stays in the table as code page 949 bytes, while the titles above come back from
    // the list box as wide text.
    EXPECT_STREQ(board.rowAuthors[0], "\xB0\xA1");
}

// The page does hold a row, yet without a title it is neither stored nor listed.
TEST_F(ListScreenShowTest, APageWithoutTitleShowsTheFailureInTheTitleLineAlone) {
    Show(Page("", Row("1", 10, "a", "x")));
    EXPECT_EQ(ItemText(listWindow, IDC_LIST_TITLE), testscreens::kTextUnreadable);
    EXPECT_EQ(TextOf(listWindow), u"old caption");
    EXPECT_EQ(board.rowCount, 0);
    EXPECT_TRUE(Entries(listWindow).empty());
}

// What the tables held each time the list box took an entry.
std::vector<std::string> seenAtAdd;
WNDPROC listBoxProcBefore = nullptr;

// Notes the slot at rowCount when an entry arrives, then hands the message on; without that call
// the box would not take the entry. Reading that slot shows the new row only while the count has
// not grown yet.
LRESULT CALLBACK WatchAddsSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == LB_ADDSTRING) {
        int row = board.rowCount;
        seenAtAdd.push_back(std::to_string(row) + ":" + std::to_string(board.rowNumbers[row]) + "/" +
                            std::to_string(board.rowPostNumbers[row]) + "/" + board.rowAuthors[row]);
    }
    return CallWindowProcW(listBoxProcBefore, window, message, wParam, lParam);
}

TEST_F(ListScreenShowTest, EachEntryIsAddedOnceItsRowIsStoredAndBeforeTheCountGrows) {
    HWND listBox = GetDlgItem(listWindow, IDC_LIST_ROWS);
    seenAtAdd.clear();
    listBoxProcBefore = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(listBox, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchAddsSubclassProc)));
    Show(Page(Title("Board"), Row("9", 90, "a", "x") + NoticeRow("n") + Row("8", 80, "b", "y")));
    // "0:9/90/x" means the count was still 0 while slot 0 already held number 9, post 90 and
    // author x. The notice causes no entry and takes no slot, so the next row is seen at 1.
    EXPECT_EQ(seenAtAdd, (std::vector<std::string>{"0:9/90/x", "1:8/80/y"}));
    EXPECT_EQ(board.rowCount, 2);
}

TEST_F(ListScreenShowTest, RowsAreStoredFromRowCountAndNeverPastTheTables) {
    std::string rows;
    for (int i = 0; i < 20; ++i) rows += Row(std::to_string(i), i, "t", "a");
    // Five slots are free and 20 rows are offered, so rows 0 to 4 go into the last five slots and
    // the final slot holds number 4. The -1 just before them shows that earlier rows are not
    // overwritten.
    board.rowCount = kRowSlots - 5;
    board.rowNumbers[kRowSlots - 6] = -1;
    Show(Page(Title("Board"), rows));
    EXPECT_EQ(board.rowCount, kRowSlots);
    EXPECT_EQ(board.rowNumbers[kRowSlots - 6], -1);
    EXPECT_EQ(board.rowNumbers[kRowSlots - 5], 0);
    EXPECT_EQ(board.rowNumbers[kRowSlots - 1], 4);
    // Rows that found no slot must not be listed either.
    EXPECT_EQ(Entries(listWindow).size(), 5u);
}

}  // namespace
