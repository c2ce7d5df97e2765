// The edit control: typing, the caret, Backspace and Delete, sideways scroll of a
// single-line box; word wrap, up and down moves and scroll of a multi-line one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user/controls/edit_layout.h"
#include "platform/user/layer_calls.h"
#include "platform/user/view.h"
#include "tests/support/case_name.h"
#include "tests/user/user_support.h"

namespace {

using namespace user_test;

int changes = 0;

LRESULT CALLBACK Parent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) ++changes;
    return DefWindowProcW(window, message, wParam, lParam);
}

class EditTest : public ::testing::Test {
  protected:
    void SetUp() override {
        changes = 0;
        parent = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
        SetWindowLongPtrW(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Parent));
    }
    // width and height in cells.
    HWND Make(DWORD style, int width, int height = 1) {
        return CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE | style, 0, 0, width * 4, height * 8 + 4,
                               parent, reinterpret_cast<HMENU>(1025), nullptr, nullptr);
    }
    static void Type(HWND edit, const std::u16string& text) {
        for (char16_t unit : text) SendMessageW(edit, WM_CHAR, unit, 1);
    }
    static void Key(HWND edit, UINT key, int times = 1) {
        for (int i = 0; i < times; ++i) SendMessageW(edit, WM_KEYDOWN, key, 1);
    }
    // A key through the message queue, as a front end delivers it: GetKeyState
    // tells the Control state while it is handled.
    void QueuedKey(HWND edit, UINT key, bool control = false) {
        SetFocus(edit);
        front.Key(key, false, control);
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0)) DispatchMessageW(&message);  // until input ends
    }
    static std::u16string Text(HWND edit) { return TextOfWindow(edit); }
    static EditView View(HWND edit) {
        EditView view;
        EXPECT_TRUE(ViewEdit(edit, &view));
        return view;
    }

    ScriptedFrontEnd front;
    HWND parent = nullptr;
};

TEST_F(EditTest, TypingGoesInAtTheCaretAndTellsTheParent) {
    HWND edit = Make(ES_AUTOHSCROLL, 20);
    Type(edit, u"abd");
    Key(edit, VK_LEFT);
    Type(edit, u"c");
    EXPECT_EQ(Text(edit), u"abcd");
    EXPECT_EQ(View(edit).caret, 3u);
    Key(edit, VK_HOME);
    Type(edit, u"\u0001\t");  // control characters are not text
    Type(edit, u">");
    EXPECT_EQ(Text(edit), u">abcd");
    EXPECT_EQ(changes, 5);
}

TEST_F(EditTest, BackspaceAndDeleteTakeOutOneCharacter) {
    HWND edit = Make(ES_AUTOHSCROLL, 20);
    Type(edit, u"ab\U0001F600c");  // a surrogate pair is one character
    Key(edit, VK_LEFT);
    Key(edit, VK_BACK);
    EXPECT_EQ(Text(edit), u"abc");
    EXPECT_EQ(View(edit).caret, 2u);
    Key(edit, VK_DELETE);
    EXPECT_EQ(Text(edit), u"ab");
    Key(edit, VK_DELETE);  // at the end: nothing
    Key(edit, VK_HOME);
    Key(edit, VK_BACK);  // at the start: nothing
    EXPECT_EQ(Text(edit), u"ab");
    Key(edit, VK_END);
    EXPECT_EQ(View(edit).caret, 2u);
    EXPECT_EQ(changes, 7);
}

TEST_F(EditTest, ASingleLineBoxScrollsSidewaysToKeepTheCaretShown) {
    HWND edit = Make(ES_AUTOHSCROLL, 5);
    Type(edit, u"abcdefg");
    EditView view = View(edit);
    EXPECT_EQ(view.scroll, 3u);  // "defg" and the caret fill the five cells
    EXPECT_EQ(view.caretColumn, 4);
    Key(edit, VK_HOME);
    EXPECT_EQ(View(edit).scroll, 0u);
    Key(edit, VK_END);
    Key(edit, VK_BACK, 3);
    EXPECT_EQ(View(edit).scroll, 0u);  // "abcd" fits again
}

TEST_F(EditTest, WideCharactersTakeTwoCells) {
    HWND edit = Make(ES_AUTOHSCROLL, 5);
    Type(edit, u"\uac00\ub098\ub2e4");  // 가나다: six cells
    EXPECT_EQ(View(edit).scroll, 1u);  // "나다" and the caret: five cells
    EXPECT_EQ(View(edit).caretColumn, 4);
}

TEST_F(EditTest, WithoutAutoHScrollTypingStopsAtTheWidth) {
    HWND edit = Make(0, 4);
    Type(edit, u"abcdef");
    EXPECT_EQ(Text(edit), u"abcd");
}

TEST_F(EditTest, ReadOnlyRefusesChangesButMovesTheCaret) {
    HWND edit = Make(ES_READONLY | ES_AUTOHSCROLL, 20);
    SetWindowTextW(edit, u"status");
    Type(edit, u"x");
    Key(edit, VK_END);
    Key(edit, VK_BACK);
    EXPECT_EQ(Text(edit), u"status");
    EXPECT_EQ(View(edit).caret, 6u);
    EXPECT_EQ(changes, 0);
}

TEST_F(EditTest, SettingTheTextPutsCaretAndScrollAtTheStart) {
    HWND edit = Make(ES_AUTOHSCROLL, 4);
    Type(edit, u"abcdefgh");
    SetWindowTextW(edit, u"0123456789");
    EXPECT_EQ(View(edit).caret, 0u);
    EXPECT_EQ(View(edit).scroll, 0u);
    EXPECT_EQ(changes, 8);  // the program's own change is not told
    WCHAR text[5];
    EXPECT_EQ(GetWindowTextW(edit, text, 5), 4);
    EXPECT_EQ(std::u16string(text), u"0123");
}

struct WrapCase {
    const char* name;
    const char16_t* text;
    int columns;
    std::vector<std::u16string> lines;
};

class WrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTest, BreaksAtSpacesLineBreaksAndLongWords) {
    std::u16string text = GetParam().text;
    std::vector<std::u16string> lines;
    for (const EditLine& line : WrapText(text, GetParam().columns)) lines.push_back(text.substr(line.start, line.length));
    EXPECT_EQ(lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WrapTest,
    ::testing::Values(WrapCase{"Empty", u"", 5, {u""}},
                      WrapCase{"Fits", u"abc", 5, {u"abc"}},
                      WrapCase{"AtASpace", u"ab cdef", 4, {u"ab ", u"cdef"}},
                      WrapCase{"SpaceAtTheEdgeHangs", u"abcd  ef", 4, {u"abcd  ", u"ef"}},
                      WrapCase{"LongWord", u"abcdefghij", 4, {u"abcd", u"efgh", u"ij"}},
                      WrapCase{"LineBreaks", u"a\r\n\r\nb\nc\r\n", 4, {u"a", u"", u"b", u"c", u""}},
                      WrapCase{"Wide", u"\uac00\ub098\ub2e4 \ub77c", 5, {u"\uac00\ub098", u"\ub2e4 \ub77c"}},
                      WrapCase{"WideInOneColumn", u"\uac00\ub098", 1, {u"\uac00", u"\ub098"}}),
    CaseName());

TEST_F(EditTest, AMultiLineBoxMovesByLinesKeepingTheColumnAndScrolls) {
    // 10 cells less the scroll bar: 9 a line; 3 rows.
    HWND edit = Make(ES_MULTILINE | WS_VSCROLL | ES_WANTRETURN, 10, 3);
    SetWindowTextW(edit, u"line one\r\nx\r\nline three\r\nfour\r\nfive\r\nsix");
    EditView view = View(edit);
    ASSERT_EQ(view.lines.size(), 7u);  // "line three" wraps after "line "
    EXPECT_EQ(view.columns, 9);
    Key(edit, VK_RIGHT, 5);
    Key(edit, VK_DOWN);
    EXPECT_EQ(View(edit).caret, 11u);  // end of "x"
    Key(edit, VK_DOWN);
    EXPECT_EQ(View(edit).caret, 18u);  // column 5 again, in "line three"
    Key(edit, VK_DOWN);
    view = View(edit);
    EXPECT_EQ(view.caretLine, 3u);
    EXPECT_EQ(view.scroll, 1u);
    Key(edit, VK_NEXT);
    view = View(edit);
    EXPECT_EQ(view.caretLine, 6u);
    EXPECT_EQ(view.scroll, 4u);  // the last three lines
    Key(edit, VK_PRIOR, 3);
    view = View(edit);
    EXPECT_EQ(view.caretLine, 0u);
    EXPECT_EQ(view.scroll, 0u);
}

TEST_F(EditTest, EnterPutsInCrLfOnlyWithWantReturn) {
    HWND wants = Make(ES_MULTILINE | ES_WANTRETURN, 10, 3);
    Type(wants, u"ab");
    Key(wants, VK_RETURN);
    Type(wants, u"c");
    EXPECT_EQ(Text(wants), u"ab\r\nc");
    Key(wants, VK_LEFT, 2);
    EXPECT_EQ(View(wants).caret, 2u);  // CR LF is one step
    Key(wants, VK_DELETE);
    EXPECT_EQ(Text(wants), u"abc");

    HWND plain = Make(ES_MULTILINE, 10, 3);
    Type(plain, u"ab");
    Key(plain, VK_RETURN);
    EXPECT_EQ(Text(plain), u"ab");
}

TEST_F(EditTest, EndOnAWrappedLineStaysOnThatLine) {
    HWND edit = Make(ES_MULTILINE, 4, 3);
    SetWindowTextW(edit, u"abcdefgh");
    Key(edit, VK_END);
    EditView view = View(edit);
    EXPECT_EQ(view.caret, 4u);
    EXPECT_EQ(view.caretLine, 0u);
    EXPECT_EQ(view.caretColumn, 4);
    Key(edit, VK_RIGHT);  // on into the next line
    EXPECT_EQ(View(edit).caretLine, 1u);
}

TEST_F(EditTest, HomeAndEndStayInTheLineAndWithControlGoToTheStartAndEndOfTheText) {
    HWND edit = Make(ES_MULTILINE | WS_VSCROLL, 10, 3);
    std::u16string text = u"line one\r\nx\r\nline three\r\nfour\r\nfive\r\nsix";
    SetWindowTextW(edit, text.c_str());
    Key(edit, VK_DOWN, 2);  // "line " of "line three", scrolled to nothing yet
    QueuedKey(edit, VK_END);
    EXPECT_EQ(View(edit).caret, 18u);  // the end of "line ", where it wraps
    QueuedKey(edit, VK_HOME);
    EXPECT_EQ(View(edit).caret, 13u);
    QueuedKey(edit, VK_END, true);
    EditView view = View(edit);
    EXPECT_EQ(view.caret, text.size());
    EXPECT_EQ(view.caretLine, 6u);
    EXPECT_EQ(view.scroll, 4u);  // the last three lines shown
    QueuedKey(edit, VK_HOME);    // Home alone: the start of "six" only
    EXPECT_EQ(View(edit).caret, text.size() - 3);
    QueuedKey(edit, VK_HOME, true);
    view = View(edit);
    EXPECT_EQ(view.caret, 0u);
    EXPECT_EQ(view.scroll, 0u);

    HWND line = Make(ES_AUTOHSCROLL, 5);  // one line: the same as Home and End
    SetWindowTextW(line, u"abcdefgh");
    QueuedKey(line, VK_END, true);
    EXPECT_EQ(View(line).caret, 8u);
    QueuedKey(line, VK_HOME, true);
    EXPECT_EQ(View(line).caret, 0u);
}

TEST_F(EditTest, ATapPutsTheCaretUnderIt) {
    HWND edit = Make(ES_MULTILINE, 10, 3);
    SetWindowTextW(edit, u"first\r\nsecond");
    SendMessageW(edit, WM_LBUTTONDOWN, 1, MAKELPARAM(13, 9));  // row 1, cell 3
    EXPECT_EQ(View(edit).caret, 10u);
    EXPECT_EQ(GetFocus(), edit);
}

TEST_F(EditTest, ShownInOtherCellsItWrapsAgainAndMapsTapsOntoThem) {
    HWND edit = Make(ES_MULTILINE | WS_VSCROLL, 10, 3);  // 40 by 28 units: 9 cells a line, 3 rows
    SetWindowTextW(edit, u"\uac00\ub098\ub2e4\ub77c\ub9c8\ubc14 abc");  // 가나다라마바: twelve cells
    EXPECT_EQ(View(edit).lines.size(), 2u);
    Key(edit, VK_END);
    Key(edit, VK_DOWN);
    SetShownCells(edit, 21, 6);  // 20 cells a line: all on one
    EditView view = View(edit);
    EXPECT_EQ(view.columns, 20);
    EXPECT_EQ(view.rows, 6);
    ASSERT_EQ(view.lines.size(), 1u);
    EXPECT_EQ(view.caretColumn, 16);
    SetShownCells(edit, 6, 6);  // 5 cells a line: two syllables, never one split
    view = View(edit);
    ASSERT_EQ(view.lines.size(), 4u);
    EXPECT_EQ(view.lines[0].length, 2u);
    EXPECT_EQ(view.lines[3].start, 7u);  // the blank hangs at the end of "마바"
    // 40 units across six cells: unit 20 is cell 3, the second half of 나.
    SendMessageW(edit, WM_LBUTTONDOWN, 1, MAKELPARAM(20, 0));
    EXPECT_EQ(View(edit).caret, 1u);
    // 28 units down six rows: unit 15 is row 3, "abc".
    SendMessageW(edit, WM_LBUTTONDOWN, 1, MAKELPARAM(7, 15));  // unit 7 is cell 1
    EXPECT_EQ(View(edit).caret, 8u);
}

}  // namespace
