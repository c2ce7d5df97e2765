// The list box: its messages, the keys that move the highlight, taps and double
// taps, and the notifications its parent gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user/layer_calls.h"
#include "platform/user/view.h"
#include "tests/support/case_name.h"
#include "tests/user/user_support.h"

namespace {

using namespace user_test;

// Each notification is kept as "control id:code", so "1007:1" is LBN_SELCHANGE from the list made
// in SetUp and "1007:2" is LBN_DBLCLK. Tests compare the whole vector, which checks order and
// number as well as content. It outlives a single test, so SetUp has to empty it.
std::vector<std::string> notices;

LRESULT CALLBACK Parent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Focus changes are left out because a tap also gives the list the focus; recording them would
    // mix extra entries into the sequences the tests expect.
    if (message == WM_COMMAND && HIWORD(wParam) != LBN_SETFOCUS && HIWORD(wParam) != LBN_KILLFOCUS)
        notices.push_back(std::to_string(LOWORD(wParam)) + ":" + std::to_string(HIWORD(wParam)));
    return DefWindowProcW(window, message, wParam, lParam);
}

class ListBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        notices.clear();
        parent = CreateWindowExW(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 0, 0, 120, 200, nullptr, nullptr,
                                 nullptr, nullptr);
        // The parent is a plain STATIC, so its window procedure is replaced to let Parent see the
        // WM_COMMAND messages. This comes before the list exists, so none of its notifications can
        // be missed.
        SetWindowLongPtrW(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Parent));
        // 40 units high: five rows.
        list = CreateWindowExW(0, u"LISTBOX", u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, 0, 0, 120, 40,
                               parent, reinterpret_cast<HMENU>(1007), nullptr, nullptr);
    }
    // Entries are "row A", "row B" and so on, added in rising order. SendMessageW returns only
    // after the message is handled, so the local text outlives its use.
    void Fill(int count) {
        for (int i = 0; i < count; ++i) {
            std::u16string text = u"row " + std::u16string(1, static_cast<char16_t>(u'A' + i));
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
    }
    int Selection() { return static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0)); }
    int Top() { return static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0)); }

    ScriptedFrontEnd front;
    HWND parent = nullptr;
    HWND list = nullptr;
};

TEST_F(ListBoxTest, KeepsEntriesInTheOrderAddedAndAnswersItsMessages) {
    EXPECT_EQ(SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"zeta")), 0);
    EXPECT_EQ(SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"alpha")), 1);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageW(list, LB_GETTEXTLEN, 1, 0), 5);
    WCHAR text[8];
    EXPECT_EQ(SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text)), 4);
    EXPECT_EQ(std::u16string(text), u"zeta");
    // Two entries means indexes 0 and 1, so 2 is the first one out of range.
    EXPECT_EQ(SendMessageW(list, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(text)), LB_ERR);
    EXPECT_EQ(Selection(), LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(Selection(), 1);
    // An index past the end does more than fail: the highlight that was on entry 1 is gone
    // afterwards.
    EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 5, 0), LB_ERR);
    EXPECT_EQ(Selection(), LB_ERR);
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Selection(), LB_ERR);
    EXPECT_TRUE(notices.empty());  // nothing the program did itself is told to the parent
}

// Every case runs on twelve entries in five rows, so the top index can be at most 12 - 5 = 7. A
// page moves four entries, one less than the rows shown: PageDown goes from 0 to 4, PageDownAgain
// from 4 to 8, which scrolls the top to 8 - 4 = 4.
struct KeyCase {
    const char* name;
    int start;            // the highlight before (-1: none)
    UINT key;
    int selection;        // after
    int top;              // the first row shown after
    bool notified;
};

class ListBoxKeyTest : public ListBoxTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ListBoxKeyTest, MovesTheHighlightAndTellsTheParent) {
    Fill(12);
    // LB_SETCURSEL also scrolls the entry into view, which sets the top each case starts from:
    // start 9 gives top 5, so PageUp to entry 5 needs no scrolling. With -1 nothing is sent and
    // the list stays without a highlight.
    if (GetParam().start >= 0) SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(GetParam().start), 0);
    notices.clear();
    SendMessageW(list, WM_KEYDOWN, GetParam().key, 0);
    EXPECT_EQ(Selection(), GetParam().selection);
    EXPECT_EQ(Top(), GetParam().top);
    // A key that leaves the highlight where it was, as UpAtTop and DownAtBottom do, must not
    // notify.
    EXPECT_EQ(notices, GetParam().notified ? std::vector<std::string>{"1007:1"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ListBoxKeyTest,
    ::testing::Values(KeyCase{"DownFromNone", -1, VK_DOWN, 0, 0, true},
                      KeyCase{"Down", 2, VK_DOWN, 3, 0, true},
                      KeyCase{"DownScrolls", 4, VK_DOWN, 5, 1, true},
                      KeyCase{"UpAtTop", 0, VK_UP, 0, 0, false},
                      KeyCase{"DownAtBottom", 11, VK_DOWN, 11, 7, false},
                      KeyCase{"PageDown", 0, VK_NEXT, 4, 0, true},
                      KeyCase{"PageDownAgain", 4, VK_NEXT, 8, 4, true},
                      KeyCase{"PageUp", 9, VK_PRIOR, 5, 5, true},
                      KeyCase{"End", 1, VK_END, 11, 7, true},
                      KeyCase{"Home", 11, VK_HOME, 0, 0, true},
                      KeyCase{"OtherKey", 3, VK_LEFT, 3, 0, false}),
    CaseName());

TEST_F(ListBoxTest, KeysOnAnEmptyListDoNothing) {
    SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(Selection(), LB_ERR);
    EXPECT_TRUE(notices.empty());
}

TEST_F(ListBoxTest, ATapHighlightsTheEntryUnderItAndTellsEvenTheSameOneAgain) {
    Fill(12);
    SendMessageW(list, LB_SETTOPINDEX, 3, 0);
    // Rows are 8 units high, so 17 / 8 is row 2 counted from 0; with top index 3 that is entry 5.
    SendMessageW(list, WM_LBUTTONDOWN, 1, MAKELPARAM(4, 17));  // third row shown
    EXPECT_EQ(Selection(), 5);
    EXPECT_EQ(GetFocus(), list);
    SendMessageW(list, WM_LBUTTONDOWN, 1, MAKELPARAM(4, 17));
    SendMessageW(list, WM_LBUTTONDOWN, 1, MAKELPARAM(4, 45));  // below the rows: nothing
    EXPECT_EQ(Selection(), 5);
    EXPECT_EQ(notices, (std::vector<std::string>{"1007:1", "1007:1"}));
}

TEST_F(ListBoxTest, ADoubleTapTellsTheDoubleClickEvenWithNothingHighlighted) {
    Fill(2);
    // 30 / 8 is row 3, but only entries 0 and 1 exist. The parent still gets the double click
    // while the highlight stays unset.
    SendMessageW(list, WM_LBUTTONDBLCLK, 1, MAKELPARAM(4, 30));  // past the entries
    EXPECT_EQ(Selection(), LB_ERR);
    SendMessageW(list, WM_LBUTTONDOWN, 1, MAKELPARAM(4, 9));
    SendMessageW(list, WM_LBUTTONDBLCLK, 1, MAKELPARAM(4, 9));
    EXPECT_EQ(notices, (std::vector<std::string>{"1007:2", "1007:1", "1007:2"}));
}

TEST_F(ListBoxTest, WithoutLbsNotifyNothingIsTold) {
    // Writing the whole style drops LBS_NOTIFY. The highlight must still move: Down goes to entry
    // 0, then the double tap at unit 9 goes to entry 1.
    SetWindowLongPtrW(list, GWL_STYLE, WS_CHILD | WS_VISIBLE);
    Fill(3);
    SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageW(list, WM_LBUTTONDBLCLK, 1, MAKELPARAM(4, 9));
    EXPECT_EQ(Selection(), 1);
    EXPECT_TRUE(notices.empty());
}

TEST_F(ListBoxTest, TheTopIndexStaysWithinTheEntriesAndFollowsSetCurSel) {
    Fill(12);
    SendMessageW(list, LB_SETTOPINDEX, 10, 0);
    EXPECT_EQ(Top(), 7);  // the last five rows
    // Entry 1 lies above the top index of 7, so the list scrolls up just far enough to make it the
    // first row.
    SendMessageW(list, LB_SETCURSEL, 1, 0);
    EXPECT_EQ(Top(), 1);
    ListBoxView view;
    ASSERT_TRUE(ViewListBox(list, &view));
    EXPECT_EQ(view.rows, 5);
    EXPECT_EQ(view.columns, 29);  // 30 cells less the scroll bar's
    EXPECT_EQ(view.entries.size(), 12u);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(Top(), 0);
}

TEST_F(ListBoxTest, SortedWhenAskedToBe) {
    // The style is changed while the list is still empty, so all three strings are added under
    // LBS_SORT.
    SetWindowLongPtrW(list, GWL_STYLE, WS_CHILD | LBS_SORT);
    for (const char16_t* text : {u"b", u"c", u"a"}) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    ListBoxView view;
    ViewListBox(list, &view);
    EXPECT_EQ(view.entries, (std::vector<std::u16string>{u"a", u"b", u"c"}));
}

}  // namespace

namespace {

// A front end that shows the list in more rows than its rect holds on the grid.
TEST_F(ListBoxTest, ShownInMoreRowsItPagesByThemAndMapsTapsOntoThem) {
    Fill(30);
    SendMessageW(list, LB_SETCURSEL, 20, 0);
    SetShownCells(list, 60, 10);  // 40 units high, shown in ten rows
    ListBoxView view;
    ASSERT_TRUE(ViewListBox(list, &view));
    EXPECT_EQ(view.rows, 10);
    EXPECT_EQ(view.columns, 59);
    EXPECT_LE(view.topIndex, 20);
    EXPECT_GT(view.topIndex + view.rows, 20);  // the highlight stays in view
    // Home puts the top back at 0, so the page that follows starts from a known place; the same
    // step before the taps makes row number and entry index equal.
    SendMessageW(list, WM_KEYDOWN, VK_HOME, 0);
    SendMessageW(list, WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(Selection(), 9);  // a page is the rows shown, less one
    SendMessageW(list, WM_KEYDOWN, VK_HOME, 0);
    // Units are scaled by the rows shown instead of a fixed 8: 28 * 10 / 40 = 7, and 39 * 10 / 40
    // rounds down to 9, which keeps the last unit inside the list.
    SendMessageW(list, WM_LBUTTONDOWN, 1, MAKELPARAM(4, 28));  // 28 of 40 units: row 7
    EXPECT_EQ(Selection(), 7);
    SendMessageW(list, WM_LBUTTONDOWN, 1, MAKELPARAM(4, 39));  // the last unit: row 9
    EXPECT_EQ(Selection(), 9);
    // Fewer rows again: the highlight is kept in view.
    SendMessageW(list, WM_KEYDOWN, VK_END, 0);
    // Zero cells returns the list to the size its own rect gives, five rows. End had highlighted
    // entry 29, so the top must become 25 for rows 25 to 29 to show it.
    SetShownCells(list, 0, 0);
    ASSERT_TRUE(ViewListBox(list, &view));
    EXPECT_EQ(view.rows, 5);
    EXPECT_EQ(view.topIndex, 25);
}

}  // namespace
