// The two loaders end to end: the request through FetchPage to a loopback host
// standing in for the board host, then what the screens' controls and the row
// tables hold afterwards; and a load that cannot connect, which changes nothing.
// A transfer that fails is the fault matrix's (tests/faults).
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/board_state.h"
#include "platform/inet/inet_test_hooks.h"
#include "tests/scrape/list_page_fixture.h"
#include "tests/scrape/text_forms.h"
#include "tests/support/case_name.h"
#include "tests/support/inet_fixture.h"
#include "tests/ui/screen_fixture.h"
#include "tools/sample_board/sample_board.h"
#include "ui/list_screen.h"
#include "ui/post_screen.h"
#include "ui/screens.h"

namespace {

using inettest::RequestLine;
using loopback::Reply;
using loopback::Respond;
using testscreens::Entries;
using testscreens::ItemText;
using testscreens::TextOf;
using textforms::NarrowOfUtf8;
using textforms::WideOfUtf8;

using testscreens::StoredRows;
// kFailure is written in place of a list title that could not be read. kOpening is the status a
// load leaves when it never connects, and kDone the status once a page has been read, even one
// without a title.
const std::u16string& kFailure = testscreens::kTextUnreadable;
const std::u16string& kOpening = testscreens::kTextOpening;
const std::u16string& kDone = testscreens::kTextDone;

// Runs each load against the scripted server and a fresh pair of screen windows. The board is
// global, and SetUp puts back only the page number and the selected row here, so a test that
// depends on the board ID, the row count or a row table sets it itself.
class LoaderTest : public inettest::InetTest {
public:
    void SetUp() override {
        InetTest::SetUp();
        board.pageNumber = 1;
        board.selectedRow = 0;
    }

    // Scripts the reply for a load, so it is called before that load. A test that loads twice
    // calls it twice, unless the second load is meant to be refused before it reaches the server.
    void Serve(const std::string& utf8Body, int status = 200) {
        server.Script(Respond(Reply{status, utf8Body}));
    }
    static void SetBoard(const char* id) {
        // Clears the whole buffer first, so that no tail of a longer earlier ID stays behind the
        // terminator. The ID and its terminator must fit in the buffer, since strcpy does not
        // check.
        std::memset(board.boardId, 0, sizeof board.boardId);
        std::strcpy(board.boardId, id);
    }
    std::string LastRequestLine() const {
        std::vector<std::string> requests = server.Requests();
        // With no request recorded the result is empty, so the comparison in the test fails
        // instead of back() reading an empty vector.
        return requests.empty() ? std::string() : RequestLine(requests.back());
    }
    HWND PostTextBox() const { return GetDlgItem(postWindow, IDC_POST_TEXT); }

    // The rows the model expects stored, as StoredRows gives them.
    static std::vector<std::string> ModelRows(const sample::ListModel& model) {
        std::vector<std::string> rows;
        // The limit of 20 counts the page's rows before notices are dropped, so a notice uses up a
        // place: 20 rows with 3 notices among them give 17 entries, not 20.
        for (std::size_t i = 0; i < model.rows.size() && i < 20; ++i)
            if (!model.rows[i].notice)
                rows.push_back(std::to_string(model.rows[i].number) + "/" +
                               std::to_string(model.rows[i].postNumber) + "/" +
                               NarrowOfUtf8(model.rows[i].author));
        return rows;
    }
    static std::vector<std::u16string> ModelTitles(const sample::ListModel& model) {
        std::vector<std::u16string> titles;
        // The same limit and filter as ModelRows, so title i belongs to stored row i.
        for (std::size_t i = 0; i < model.rows.size() && i < 20; ++i)
            if (!model.rows[i].notice) titles.push_back(WideOfUtf8(model.rows[i].title));
        return titles;
    }

    // Must stay declared before the two handles below, which are initialised from it in
    // declaration order.
    testscreens::ScreenWindows windows;
    HWND listWindow = windows.listWindow;
    HWND postWindow = windows.postWindow;
};

TEST_F(LoaderTest, ListLoadShowsThePage) {
    SetBoard("cooking");
    board.pageNumber = 2;
    // A leftover count and a leftover entry, so that the checks below also show that a load
    // replaces the old list instead of adding to it.
    board.rowCount = 5;
    SendMessageW(GetDlgItem(listWindow, IDC_LIST_ROWS), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"stale"));
    Serve(sample::ListPage("cooking", 2));
    LoadListPage();

    sample::ListModel model = sample::ListOf("cooking", 2);
    // The request line holds the whole address because that is the form a client sends to a proxy.
    EXPECT_EQ(LastRequestLine(),
              "GET http://" + std::string(build::kBoardHost) + "/list.php?page=2&id=cooking HTTP/1.1");
    EXPECT_EQ(TextOf(listWindow), WideOfUtf8(model.title));
    EXPECT_EQ(ItemText(listWindow, IDC_LIST_TITLE), WideOfUtf8(model.title));
    EXPECT_EQ(ItemText(listWindow, IDC_PAGE_NUMBER), u"2");
    EXPECT_EQ(ItemText(listWindow, IDC_LIST_STATUS), kDone);
    EXPECT_EQ(Entries(listWindow), ModelTitles(model));
    EXPECT_EQ(StoredRows(), ModelRows(model));
    EXPECT_EQ(SendMessageW(GetDlgItem(listWindow, IDC_LIST_ROWS), LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(LoaderTest, ListLoadOfANoticeHeavyPage) {
    // 3 notices among the first 20 rows, Hangul titles, over the wire in UTF-8.
    std::string rows;
    // Rows 3, 10 and 17 are notices, and rows 20 and 21 lie past the limit. That leaves 20 - 3 =
    // 17 stored rows, the last of them row 19 at index 16.
    for (int i = 0; i < 22; ++i)
        rows += i % 7 == 3 ? listpage::NoticeRow("n") : listpage::Row(std::to_string(i), 100 + i, "\xB0\xA1", "a");
    Serve(textforms::Utf8OfNarrow(listpage::Page(listpage::Title("\xB0\xED\xBE\xE7\xC0\xCC"), rows)));
    LoadListPage();
    EXPECT_EQ(TextOf(listWindow), u"고양이");
    EXPECT_EQ(board.rowCount, 17);
    std::vector<std::u16string> entries = Entries(listWindow);
    ASSERT_EQ(entries.size(), 17u);
    EXPECT_EQ(entries[16], u"가");
    EXPECT_EQ(board.rowNumbers[16], 19);
}

TEST_F(LoaderTest, ListLoadOfAPageWithoutTitleShowsTheFailure) {
    board.pageNumber = 7;
    Serve(sample::ErrorPage());
    LoadListPage();
    EXPECT_EQ(ItemText(listWindow, IDC_LIST_TITLE), kFailure);
    // Only the title control gets the failure text; the window keeps its caption. The page number,
    // the status and the emptied list are still updated as for a readable page.
    EXPECT_EQ(TextOf(listWindow), u"old caption");
    EXPECT_EQ(ItemText(listWindow, IDC_PAGE_NUMBER), u"7");
    EXPECT_EQ(ItemText(listWindow, IDC_LIST_STATUS), kDone);
    EXPECT_TRUE(Entries(listWindow).empty());
    EXPECT_EQ(board.rowCount, 0);
}

TEST_F(LoaderTest, ListErrorResponseIsReadAsThePage) {
    SetBoard("food");
    // The body is a normal list page under status 404, so the rows can only match if the loader
    // reads the body whatever the status.
    Serve(sample::ListPage("food", 1), 404);
    LoadListPage();
    EXPECT_EQ(StoredRows(), ModelRows(sample::ListOf("food", 1)));
}

struct RefusalCase {
    const char* name;
    // True makes opening the internet handle fail; false lets that succeed and makes the
    // connection fail.
    bool refuseOpen;
};

class ListLoadRefused : public LoaderTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ListLoadRefused, KeepsTheOldList) {
    SetBoard("travel");
    Serve(sample::ListPage("travel", 1));
    // A load that succeeds comes first, so there are real rows, a title and a page number for the
    // refused load to leave alone.
    LoadListPage();
    std::vector<std::u16string> entries = Entries(listWindow);
    std::vector<std::string> rows = StoredRows();
    ASSERT_FALSE(rows.empty());

    (GetParam().refuseOpen ? inetTestHooks.refuseOpen : inetTestHooks.refuseConnect) = true;
    board.pageNumber = 3;
    LoadListPage();
    EXPECT_EQ(Entries(listWindow), entries);
    EXPECT_EQ(StoredRows(), rows);
    EXPECT_EQ(ItemText(listWindow, IDC_PAGE_NUMBER), u"1");
    // The status is the one control that does change: the first load left it at kDone, and the
    // refused one stops after writing the opening text.
    EXPECT_EQ(ItemText(listWindow, IDC_LIST_STATUS), kOpening);
    EXPECT_EQ(TextOf(listWindow), WideOfUtf8(sample::ListOf("travel", 1).title));
    EXPECT_EQ(server.Requests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Loaders, ListLoadRefused,
                         ::testing::Values(RefusalCase{"NoInternetHandle", true},
                                           RefusalCase{"NoConnection", false}),
                         CaseName());

TEST_F(LoaderTest, PostLoadShowsThePostAndFocusesIt) {
    SetBoard("camping");
    int postNumber = sample::ListOf("camping", 1).rows.back().postNumber;
    // Index 2 rather than 0, so that a loader ignoring the selected row would ask for another
    // post.
    board.rowPostNumbers[2] = postNumber;
    board.selectedRow = 2;
    SetFocus(GetDlgItem(postWindow, IDC_BACK_BUTTON));
    Serve(sample::PostPage("camping", postNumber));
    LoadPost();
    EXPECT_EQ(LastRequestLine(), "GET http://" + std::string(build::kBoardHost) + "/list.php?id=camping&no=" +
                                     std::to_string(postNumber) + " HTTP/1.1");
    EXPECT_EQ(TextOf(PostTextBox()), WideOfUtf8(sample::PostText(sample::PostOf("camping", postNumber))));
    EXPECT_EQ(GetFocus(), PostTextBox());
}

TEST_F(LoaderTest, PostRefreshReplacesTheWholeText) {
    SetBoard("cat");
    board.rowPostNumbers[0] = 11;
    Serve(sample::PostPage("cat", 11));
    LoadPost();
    // The selected row still names post 11, but the server now answers with post 12. The box must
    // hold the second text alone, with nothing of the first before or after it.
    Serve(sample::PostPage("cat", 12));
    LoadPost();
    EXPECT_EQ(TextOf(PostTextBox()), WideOfUtf8(sample::PostText(sample::PostOf("cat", 12))));
}

TEST_F(LoaderTest, PostPageWithoutAuthorMarkersLeavesTheBoxEmptyAndFocused) {
    Serve(sample::ErrorPage());
    LoadPost();
    EXPECT_EQ(TextOf(PostTextBox()), u"");
    EXPECT_EQ(GetFocus(), PostTextBox());
}

class PostLoadRefused : public LoaderTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PostLoadRefused, KeepsTheTextBoxAsItWas) {
    (GetParam().refuseOpen ? inetTestHooks.refuseOpen : inetTestHooks.refuseConnect) = true;
    HWND back = GetDlgItem(postWindow, IDC_BACK_BUTTON);
    SetFocus(back);
    LoadPost();
    EXPECT_EQ(TextOf(PostTextBox()), u"old post text");
    EXPECT_EQ(GetFocus(), back);
    // Both refusals come before a connection reaches the server, and this test makes no successful
    // load first.
    EXPECT_EQ(server.Connections(), 0);
}

INSTANTIATE_TEST_SUITE_P(Loaders, PostLoadRefused,
                         ::testing::Values(RefusalCase{"NoInternetHandle", true},
                                           RefusalCase{"NoConnection", false}),
                         CaseName());

TEST_F(LoaderTest, PostPageOfAnotherShapeReadWholeStillEmptiesTheBox) {
    // Gives the box a text first, so that an empty box afterwards shows that the load cleared it.
    SetWindowTextW(PostTextBox(), u"previous post");
    Serve("<html>no post here</html>");
    LoadPost();
    EXPECT_EQ(TextOf(PostTextBox()), u"");
}

}  // namespace
