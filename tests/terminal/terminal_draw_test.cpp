// Drawing for the terminal: what each character of page content is sent as,
// whole characters only at a control's edge, and the screens as curses is asked
// to draw them (caption, controls, bar, open menu, notice).
#include <gtest/gtest.h>

#include <wininet.h>

#include <string>

#include "front/terminal/stand_in.h"
#include "front/terminal/terminal_draw.h"
#include "front/terminal/transfer_words.h"
#include "platform/user/controls/soft_key_bar.h"
#include "tests/support/case_name.h"
#include "tests/terminal/terminal_support.h"
#include "ui/resources/resource.h"

namespace {

using namespace terminal_test;

struct FormCase {
    const char* name;
    char32_t character;
    int libraryWidth;  // what wcwidth says
    DrawnKind kind;
    char32_t glyph;
    int cells;
    bool narrow = false;  // the terminal's encoding lacks characters (not UTF-8)
};

class DrawnFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(DrawnFormTest, SendsTheCharacterOrAStandInOfItsCells) {
    const FormCase& c = GetParam();
    SetEveryCharacterEncoded(!c.narrow);
    DrawnCharacter form = DrawnFormOf(c.character, c.libraryWidth);
    SetEveryCharacterEncoded(true);
    EXPECT_EQ(form.kind, c.kind);
    EXPECT_EQ(form.glyph, c.glyph);
    EXPECT_EQ(form.cells, c.cells);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, DrawnFormTest,
    ::testing::Values(
        FormCase{"Letter", U'a', 1, DrawnKind::Character, U'a', 1},
        FormCase{"Hangul", 0xD55C, 2, DrawnKind::Character, 0xD55C, 2},
        FormCase{"Escape", 0x1B, -1, DrawnKind::StandIn, 0x241B, 1},
        FormCase{"Bell", 0x07, -1, DrawnKind::StandIn, 0x2407, 1},
        FormCase{"CarriageReturn", 0x0D, -1, DrawnKind::StandIn, 0x240D, 1},
        FormCase{"Null", 0x00, 0, DrawnKind::StandIn, 0x2400, 1},
        FormCase{"Delete", 0x7F, -1, DrawnKind::StandIn, 0x2421, 1},
        FormCase{"ControlSequenceIntroducer", 0x9B, -1, DrawnKind::StandIn, kStandInOneCell, 1},
        FormCase{"LoneSurrogate", 0xDC00, -1, DrawnKind::StandIn, kStandInOneCell, 1},
        FormCase{"Noncharacter", 0xFFFF, -1, DrawnKind::StandIn, kStandInOneCell, 1},
        FormCase{"UnassignedToTheLibrary", 0x0378, -1, DrawnKind::StandIn, kStandInOneCell, 1},
        FormCase{"WideButNarrowToTheLibrary", 0x1F914, 1, DrawnKind::StandIn, kStandInTwoCells, 2},
        FormCase{"CombiningAcute", 0x0301, 0, DrawnKind::Mark, 0x0301, 0},
        FormCase{"RightToLeftOverrideLeftOut", 0x202E, 0, DrawnKind::Nothing, 0, 0},
        FormCase{"VariationSelectorLeftOut", 0xFE0F, 0, DrawnKind::Nothing, 0, 0},
        FormCase{"HeavyLineInOneCell", 0x2501, 1, DrawnKind::Character, 0x2501, 1},
        // An encoding such as EUC-KR: what it has is sent, and every stand-in is "?"
        // (the C library counts a character the encoding lacks as unprintable).
        FormCase{"NarrowHangul", 0xD55C, 2, DrawnKind::Character, 0xD55C, 2, true},
        FormCase{"NarrowLacksEAcute", 0xE9, -1, DrawnKind::StandIn, U'?', 1, true},
        FormCase{"NarrowLacksAWideSyllable", 0xB620, -1, DrawnKind::StandIn, U'?', 2, true},
        FormCase{"NarrowEscape", 0x1B, -1, DrawnKind::StandIn, U'?', 1, true},
        FormCase{"NarrowLoneSurrogate", 0xDC00, -1, DrawnKind::StandIn, U'?', 1, true},
        FormCase{"NarrowCombiningAcute", 0x0301, 0, DrawnKind::Mark, 0x0301, 0, true}),
    CaseName());

TEST(DrawnFormTest, AnAmbiguousCharacterInTwoCellsIsDrawnOverBlanks) {
    SetAmbiguousCells(2);
    DrawnCharacter form = DrawnFormOf(0x25B7, 1);
    SetAmbiguousCells(1);
    EXPECT_EQ(form.kind, DrawnKind::Overlay);
    EXPECT_EQ(form.glyph, 0x25B7u);
    EXPECT_EQ(form.cells, 2);
    // Where the encoding lacks characters nothing is written past curses: "?".
    SetAmbiguousCells(2);
    SetEveryCharacterEncoded(false);
    form = DrawnFormOf(0x25B7, 1);
    SetEveryCharacterEncoded(true);
    SetAmbiguousCells(1);
    EXPECT_EQ(form.kind, DrawnKind::StandIn);
    EXPECT_EQ(form.glyph, U'?');
    EXPECT_EQ(form.cells, 2);
}

class DrawTextTest : public ::testing::Test {
  protected:
    // DrawText is not handed this object, yet what it draws is read from curses.grid, so it must
    // exist before the first draw. Three rows let a test draw on a fresh line.
    RecordingCurses curses{3, 20};
    Drawing drawing;
};

TEST_F(DrawTextTest, StopsBeforeACharacterThatWouldNotFitWhole) {
    // 가나다 in five cells: 가나, and nothing of 다.
    int used = DrawText(0, 0, 5, u"\uac00\ub098\ub2e4", 0, 3, 0, &drawing);
    // Each syllable takes 2 cells: 2 + 2 = 4 fit, and the third would need columns 4 and 5 where
    // only 4 is left. The result is the cells used, not the width offered.
    EXPECT_EQ(used, 4);
    EXPECT_EQ(curses.grid.At(0, 0), 0xAC00u);
    EXPECT_EQ(curses.grid.At(0, 2), 0xB098u);
    EXPECT_EQ(curses.grid.At(0, 4), U' ');
    EXPECT_EQ(curses.grid.outOfBounds, 0);
    // A surrogate pair is one wide character; a lone half is a stand-in.
    std::u16string text = {u'a', 0xD83E, 0xDD14, 0xD800, u'b'};
    used = DrawText(1, 0, 20, text, 0, text.size(), 0, &drawing);
    EXPECT_EQ(used, 5);
    EXPECT_EQ(curses.grid.At(1, 1), 0x1F914u);
    EXPECT_EQ(curses.grid.At(1, 3), kStandInOneCell);
    EXPECT_EQ(curses.grid.At(1, 4), U'b');
}

TEST_F(DrawTextTest, NeverSendsAControlCharacter) {
    std::u16string hostile = u"\x1b]0;pwned\x07\x1b[2J\u009b31m\r\n";
    // The text has 20 units of one cell each, so it fills the row exactly and the loop below sees
    // what became of every one, the final line break included.
    DrawText(0, 0, 20, hostile, 0, hostile.size(), 0, &drawing);
    for (int column = 0; column < 20; ++column) {
        char32_t c = curses.grid.At(0, column);
        // Covers the C0 controls, Delete and the C1 range, where 0x9B alone can begin a control
        // sequence.
        EXPECT_FALSE(c < 0x20 || (c >= 0x7F && c <= 0x9F)) << "column " << column;
    }
    // Line gives UTF-8, so three bytes are one character here.
    EXPECT_EQ(curses.grid.Line(0).substr(0, 3), "\xe2\x90\x9b");  // ␛
}

TEST_F(DrawTextTest, AmbiguousCharactersMeasuredWideAreOverlaidAndNeverSpill) {
    SetAmbiguousCells(2);
    int used = DrawText(0, 0, 5, u"\u2501\u2501\u2501", 0, 3, 0, &drawing);
    SetAmbiguousCells(1);
    // Three characters of 2 cells in a width of 5: two fit, at columns 0 and 2, and the third is
    // dropped whole.
    EXPECT_EQ(used, 4);
    ASSERT_EQ(drawing.overlays.size(), 2u);
    EXPECT_EQ(drawing.overlays[1].column, 2);
    // Overlay characters are kept apart in drawing.overlays; the grid holds blanks under them, so
    // curses counts the cells as the layout does.
    for (int column = 0; column < 5; ++column) EXPECT_EQ(curses.grid.At(0, column), U' ');
    std::string bytes = OverlayBytes(drawing.overlays);
    // The bytes save the cursor, move to row 1 and column 1 (counted from 1, unlike column 0
    // here), reset the look and send the character: 2 + 6 + 4 + 3 = 15. ESC 8 at the end restores
    // the cursor. The literal is split after \x1b because a 7 right behind it would be read as
    // another hex digit.
    EXPECT_EQ(bytes.substr(0, 15), "\x1b" "7\x1b[1;1H\x1b[0m\xe2\x94\x81");
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\x1b" "8");
}

class DrawScreenTest : public ::testing::Test {
  protected:
    Grid Draw(HWND screen, int rows, int columns) {
        RecordingCurses curses(rows, columns);
        ScreenLayout layout = LayOutDialog(screen, rows, columns);
        ApplyLayout(screen, layout);
        Drawing drawing;
        DrawTerminal(screen, layout, rows, columns, Looks{}, note, &drawing);
        cursor = drawing;
        return curses.grid;
    }
    user_test::ScriptedFrontEnd front;
    Drawing cursor;
    std::u16string note;  // what the bar says in place of the keys (a load's hint, a failure)
};

TEST_F(DrawScreenTest, TheListScreenShowsCaptionRowsFieldsAndSoftKeys) {
    HWND list = MakeScreen(IDD_LIST);
    SetWindowTextW(list, u"\uc694\ub9ac \uac24\ub7ec\ub9ac");  // 요리 갤러리
    HWND rows = GetDlgItem(list, IDC_LIST_ROWS);
    // A title wider than the list: cut before the character that would not fit.
    std::u16string longTitle;
    for (int i = 0; i < 60; ++i) longTitle += u'\ud55c';  // 한 x 60: 120 cells
    SendMessageW(rows, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(longTitle.c_str()));
    SendMessageW(rows, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"a\x1b[2Jb"));
    SetDlgItemTextW(list, IDC_ROW_NUMBER, u"48213");
    SetDlgItemTextW(list, IDC_ROW_AUTHOR, u"\ubc25\ub3c4\ub451");  // 밥도둑
    SetDlgItemTextW(list, IDC_LIST_STATUS, u"\uc644\ub8cc");       // 완료
    HWND bar = nullptr;
    SHMENUBARINFO info{};
    info.cbSize = sizeof info;
    info.hwndParent = list;
    info.dwFlags = SHCMBF_HMENU;
    info.nToolBarId = IDM_LIST;
    info.hInstRes = nullptr;
    if (SHCreateMenuBar(&info)) bar = info.hwndMB;
    ASSERT_NE(bar, nullptr);

    Grid grid = Draw(list, 24, 80);
    EXPECT_EQ(grid.outOfBounds, 0) << grid.Text();
    EXPECT_EQ(grid.Line(0).rfind(" \xec\x9a\x94\xeb\xa6\xac", 0), 0u);  // " 요리" on the caption line
    ScreenLayout layout = LayOutDialog(list, 24, 80);
    const Placement* list_ = PlacementOf(layout, rows);
    ASSERT_NE(list_, nullptr);
    // The first entry: 39 syllables in 79 cells (the scroll bar takes the last),
    // and the 80th cell is not half of a 40th.
    int row = list_->cells.row;
    int syllables = 0;
    for (int column = 0; column < 80; ++column) syllables += grid.At(row, column) == 0xD55C ? 1 : 0;
    EXPECT_EQ(syllables, 39);
    EXPECT_EQ(grid.At(row, 78), U' ');
    EXPECT_EQ(grid.Line(row + 1).substr(0, 5), "a\xe2\x90\x9b[");  // a␛[
    std::string text = grid.Text();
    EXPECT_NE(text.find("48213"), std::string::npos);
    EXPECT_NE(text.find("\xeb\xb0\xa5\xeb\x8f\x84\xeb\x91\x91"), std::string::npos);  // 밥도둑
    EXPECT_EQ(grid.Line(23).rfind(" F1 \xec\x8b\xa4\xed\x96\x89", 0), 0u);           // " F1 실행"
    std::string barLine = grid.Line(23);
    EXPECT_EQ(barLine.substr(barLine.size() - 10), "\xeb\x8b\xa4\xec\x9d\x8c F2 ");  // "다음 F2 "
    EXPECT_EQ(grid.LookAt(23, 40), cell_look::kReverse);  // monochrome: the bar in reverse video

    // While a page loads, the bar says how to give it up in place of the keys;
    // while it waits for a route, that the network is gone; after a failure, why.
    note = GiveUpHint();
    grid = Draw(list, 24, 80);
    EXPECT_EQ(grid.Line(23).rfind(" Esc \xec\xa4\x91\xec\xa7\x80 ", 0), 0u) << grid.Line(23);  // " Esc 중지"
    EXPECT_EQ(grid.Line(23).find("F"), std::string::npos) << grid.Line(23);
    EXPECT_EQ(grid.LookAt(23, 40), cell_look::kReverse);
    struct {
        std::u16string note;
        const char* bar;  // how the bar line starts
    } const kNotes[] = {
        {OfflineHint(), " \xeb\x84\xa4\xed\x8a\xb8\xec\x9b\x8c\xed\x81\xac \xec\x97\x86\xec\x9d\x8c \xe2\x80\x94 Esc"},  // " 네트워크 없음 — Esc"
        {FailureNote(ERROR_CONNECTION_REFUSED, 0),
         " \xec\x8b\xa4\xed\x8c\xa8: \xec\x97\xb0\xea\xb2\xb0 \xea\xb1\xb0\xeb\xb6\x80\xeb\x90\xa8 "},  // " 실패: 연결 거부됨"
        {FailureNote(ERROR_INTERNET_CONNECTION_ABORTED, 16590),
         " \xec\x8b\xa4\xed\x8c\xa8: \xec\x97\xb0\xea\xb2\xb0\xec\x9d\xb4 \xec\x9d\xbc\xec\xb0\x8d \xeb\x8b\xab\xed\x9e\x98 "
         "(16590\xeb\xb0\x94\xec\x9d\xb4\xed\x8a\xb8 \xeb\x92\xa4)"},  // " 실패: 연결이 일찍 닫힘 (16590바이트 뒤)"
        {FailureNote(12345, 0), " \xec\x8b\xa4\xed\x8c\xa8: \xec\x98\xa4\xeb\xa5\x98 12345"},  // " 실패: 오류 12345"
    };
    for (const auto& c : kNotes) {
        note = c.note;
        grid = Draw(list, 24, 80);
        EXPECT_EQ(grid.Line(23).rfind(c.bar, 0), 0u) << grid.Line(23);
        EXPECT_EQ(grid.Line(23).find(" F"), std::string::npos) << grid.Line(23);
    }
    note.clear();

    // The left key's menu over the bar, above the key, numbered.
    SendMessageW(bar, SKB_PRESS, 0, 0);
    grid = Draw(list, 24, 80);
    EXPECT_EQ(grid.Line(20).rfind(" 1 \xec\x83\x88\xeb\xa1\x9c\xea\xb3\xa0\xec\xb9\xa8", 0), 0u);  // " 1 새로고침"
    EXPECT_EQ(grid.Line(22).rfind(" 3 \xeb\x82\x98\xea\xb0\x80\xea\xb8\xb0", 0), 0u);              // " 3 나가기"
    EXPECT_FALSE(cursor.cursorShown);
}

TEST_F(DrawScreenTest, TheCaretIsOnTheBoardIdBoxWhenItHasTheFocus) {
    HWND start = MakeScreen(IDD_START);
    HWND box = GetDlgItem(start, IDC_BOARD_ID);
    SetFocus(box);
    // WM_CHAR carries one UTF-16 unit, so the text is typed unit by unit.
    for (char16_t unit : std::u16string(u"\uac00a")) SendMessageW(box, WM_CHAR, unit, 1);  // 가a
    Grid grid = Draw(start, 24, 80);
    ASSERT_TRUE(cursor.cursorShown);
    ScreenLayout layout = LayOutDialog(start, 24, 80);
    const Placement* place = PlacementOf(layout, box);
    EXPECT_EQ(cursor.cursorRow, place->cells.row);
    EXPECT_EQ(cursor.cursorColumn, place->cells.column + 3);  // after two cells and one
    EXPECT_EQ(grid.At(place->cells.row, place->cells.column + 3), U'_');
}

// Where the cursor rests: on what has the focus, shown only as an edit box's caret.
struct CursorCase {
    const char* name;
    int screen;                            // the template
    int rows, columns;                     // the terminal
    // A plain function run on the new screen before it is laid out, so one arrangement can serve
    // several terminal sizes.
    void (*arrange)(HWND screen);          // focus, entries, menu
    int control;                           // the control the cursor is on; 0: the bar; -1: the open menu
    int rowInControl;                      // the row within it (the list's shown row, the menu's item)
};

// Gives the bar's window, or null when it could not be made.
HWND MakeBar(HWND screen, int menu) {
    SHMENUBARINFO info{};
    info.cbSize = sizeof info;
    info.hwndParent = screen;
    info.dwFlags = SHCMBF_HMENU;
    info.nToolBarId = menu;
    return SHCreateMenuBar(&info) ? info.hwndMB : nullptr;
}

void FillRows(HWND list, int count) {
    HWND rows = GetDlgItem(list, IDC_LIST_ROWS);
    for (int i = 0; i < count; ++i) SendMessageW(rows, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"title"));
}

void ThirdRowHighlighted(HWND list) {
    // 30 entries are more than the terminal has rows in any case of the table, so the list cannot
    // show them all.
    FillRows(list, 30);
    HWND rows = GetDlgItem(list, IDC_LIST_ROWS);
    SendMessageW(rows, LB_SETCURSEL, 2, 0);
    SetFocus(rows);
}

void ScrolledHighlight(HWND list) {
    FillRows(list, 30);
    HWND rows = GetDlgItem(list, IDC_LIST_ROWS);
    // Entry 12 with entry 10 at the top is shown row 2, which the table expects. The top is set
    // after the selection because selecting can scroll the list by itself.
    SendMessageW(rows, LB_SETCURSEL, 12, 0);
    SendMessageW(rows, LB_SETTOPINDEX, 10, 0);
    SetFocus(rows);
}

void NothingHighlighted(HWND list) {
    FillRows(list, 3);
    SetFocus(GetDlgItem(list, IDC_LIST_ROWS));
}

void ButtonFocused(HWND start) { SetFocus(GetDlgItem(start, IDC_START_BUTTON)); }

// Gives the focus to no control, so the bar is left as the place for the cursor.
void NothingFocused(HWND start) { MakeBar(start, IDM_START); }

void MenuOpenOnItemTwo(HWND list) {
    // The list keeps its highlight and focus under the menu, so the case also shows that an open
    // menu comes before the focused control. The menu opens on item 0, and the down key moves it
    // to item 1.
    ThirdRowHighlighted(list);
    HWND bar = MakeBar(list, IDM_LIST);
    SendMessageW(bar, SKB_PRESS, 0, 0);
    SendMessageW(bar, WM_KEYDOWN, VK_DOWN, 1);
}

// DrawScreenTest is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class CursorTest : public DrawScreenTest, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(CursorTest, RestsOnWhatHasTheFocusHidden) {
    const CursorCase& c = GetParam();
    HWND screen = MakeScreen(c.screen);
    c.arrange(screen);
    Draw(screen, c.rows, c.columns);
    ScreenLayout layout = LayOutDialog(screen, c.rows, c.columns);
    // Holds for all cases of the table, since none of them focuses an edit box. The position still
    // matters while the cursor is hidden.
    EXPECT_FALSE(cursor.cursorShown);
    if (c.control > 0) {
        const Placement* place = PlacementOf(layout, GetDlgItem(screen, c.control));
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(cursor.cursorRow, place->cells.row + c.rowInControl);
        EXPECT_EQ(cursor.cursorColumn, place->cells.column);
    } else if (c.control == 0) {
        EXPECT_EQ(cursor.cursorRow, layout.barRow);
        // Column 0 is the blank before the key's name.
        EXPECT_EQ(cursor.cursorColumn, 1);  // on " F1 ..."
    } else {
        SoftKeyBarView bar;
        ASSERT_TRUE(ViewSoftKeyBar(SoftKeyBarOf(screen), &bar));
        // Checks first that the arrangement really highlighted the expected item, so a failure
        // below is about the cursor and not about the menu.
        EXPECT_EQ(bar.highlight, c.rowInControl);
        CellRect panel = MenuPanel(layout, c.columns, bar);
        EXPECT_EQ(cursor.cursorRow, panel.row + c.rowInControl);
        EXPECT_EQ(cursor.cursorColumn, panel.column);
    }
}

// Cases that share an arrangement differ in the terminal's size only: the expected row within the
// control stays the same while the layout around it changes.
INSTANTIATE_TEST_SUITE_P(
    Focus, CursorTest,
    ::testing::Values(
        CursorCase{"OnTheHighlightedRow", IDD_LIST, 24, 80, ThirdRowHighlighted, IDC_LIST_ROWS, 2},
        CursorCase{"OnTheHighlightedRowAfterAResize", IDD_LIST, 16, 60, ThirdRowHighlighted, IDC_LIST_ROWS, 2},
        CursorCase{"OnTheHighlightedRowScrolled", IDD_LIST, 24, 80, ScrolledHighlight, IDC_LIST_ROWS, 2},
        CursorCase{"OnTheListsFirstRowWithNoHighlight", IDD_LIST, 24, 80, NothingHighlighted, IDC_LIST_ROWS, 0},
        CursorCase{"OnTheFocusedButton", IDD_START, 24, 80, ButtonFocused, IDC_START_BUTTON, 0},
        CursorCase{"OnTheLeftSoftKeyWithNoFocus", IDD_START, 24, 80, NothingFocused, 0, 0},
        CursorCase{"OnTheOpenMenusHighlightedItem", IDD_LIST, 24, 80, MenuOpenOnItemTwo, -1, 1},
        CursorCase{"OnTheOpenMenuAfterAResize", IDD_LIST, 14, 50, MenuOpenOnItemTwo, -1, 1}),
    CaseName());

TEST_F(DrawScreenTest, ThePostsCaretIsShownAndStaysOnTheBoxWhenScrolledAway) {
    HWND post = MakeScreen(IDD_POST);
    HWND box = GetDlgItem(post, IDC_POST_TEXT);
    SHMENUBARINFO info{};
    info.cbSize = sizeof info;
    info.hwndParent = post;
    info.dwFlags = SHCMBF_HMENU;
    info.nToolBarId = IDM_POST;
    ASSERT_TRUE(SHCreateMenuBar(&info));
    std::u16string text;
    for (int i = 0; i < 100; ++i) text += u"line\r\n";
    SetWindowTextW(box, text.c_str());
    SetFocus(box);
    Draw(post, 24, 80);
    ScreenLayout layout = LayOutDialog(post, 24, 80);
    const Placement* place = PlacementOf(layout, box);
    ASSERT_NE(place, nullptr);
    EXPECT_TRUE(cursor.cursorShown);
    EXPECT_EQ(cursor.cursorRow, place->cells.row);
    EXPECT_EQ(cursor.cursorColumn, place->cells.column);
    SendMessageW(box, EM_LINESCROLL, 0, 50);  // the wheel: the caret stays on line 0
    Grid grid = Draw(post, 24, 80);
    EXPECT_FALSE(cursor.cursorShown);
    // Where the view is, on the bar between the soft keys, as less says it: the
    // lines shown and the lines in all; at the end, marked so.
    EditView view;
    ASSERT_TRUE(ViewEdit(box, &view));
    EXPECT_EQ(view.scroll, 50u);
    const std::string total = std::to_string(view.lines.size());
    std::string position = "51-" + std::to_string(50 + view.rows) + "/" + total;
    std::string bar = grid.Line(layout.barRow);
    EXPECT_NE(bar.find("  " + position + "  "), std::string::npos) << bar;
    EXPECT_NE(bar.find(" F1 "), std::string::npos) << bar;
    SendMessageW(box, EM_LINESCROLL, 0, 1000);  // to the end
    grid = Draw(post, 24, 80);
    ASSERT_TRUE(ViewEdit(box, &view));
    position = std::to_string(view.scroll + 1) + "-" + total + "/" + total + " (END)";
    bar = grid.Line(layout.barRow);
    EXPECT_NE(bar.find("  " + position + "  "), std::string::npos) << bar;
    SendMessageW(box, EM_LINESCROLL, 0, -950);  // back to line 51
    // With fewer cells between the keys, a shorter form or none; never over a key.
    for (int columns : {40, 44, 50}) {
        grid = Draw(post, 24, columns);
        const std::string narrow = grid.Line(LayOutDialog(post, 24, columns).barRow);
        EXPECT_EQ(narrow.rfind(" F1 ", 0), 0u) << narrow;
        EXPECT_EQ(narrow.substr(narrow.size() - 4), " F2 ") << narrow;
    }
    EXPECT_EQ(cursor.cursorRow, place->cells.row);
    EXPECT_EQ(cursor.cursorColumn, place->cells.column);
}

// At the end of a line that fills the box's width the caret stays shown, on
// that line: in the post (after End on a wrapped line) and in the board ID box.
TEST_F(DrawScreenTest, TheCaretStaysShownAtTheEndOfAFullLine) {
    HWND post = MakeScreen(IDD_POST);
    HWND box = GetDlgItem(post, IDC_POST_TEXT);
    Draw(post, 24, 80);
    EditView view;
    ASSERT_TRUE(ViewEdit(box, &view));
    ScreenLayout layout = LayOutDialog(post, 24, 80);
    const Placement* place = PlacementOf(layout, box);
    ASSERT_NE(place, nullptr);
    // A first line of exactly the width a line may take, then more.
    std::u16string text(static_cast<std::size_t>(view.columns), u'a');
    text += u" more words on the next line";
    SetWindowTextW(box, text.c_str());
    SetFocus(box);
    SendMessageW(box, WM_KEYDOWN, VK_END, 0);
    Draw(post, 24, 80);
    ASSERT_TRUE(ViewEdit(box, &view));
    ASSERT_EQ(view.caretLine, 0u);
    EXPECT_TRUE(cursor.cursorShown);
    EXPECT_EQ(cursor.cursorRow, place->cells.row);
    EXPECT_GE(cursor.cursorColumn, place->cells.column + view.columns - 1);
    EXPECT_LT(cursor.cursorColumn, place->cells.column + place->cells.columns);

    HWND start = MakeScreen(IDD_START);
    HWND id = GetDlgItem(start, IDC_BOARD_ID);
    SetFocus(id);
    Draw(start, 24, 80);
    layout = LayOutDialog(start, 24, 80);
    place = PlacementOf(layout, id);
    ASSERT_NE(place, nullptr);
    for (int i = 0; i < place->cells.columns; ++i) SendMessageW(id, WM_CHAR, u'b', 1);
    Draw(start, 24, 80);
    EXPECT_TRUE(cursor.cursorShown);
    EXPECT_EQ(cursor.cursorRow, place->cells.row);
    EXPECT_LT(cursor.cursorColumn, place->cells.column + place->cells.columns);
}

TEST_F(DrawScreenTest, ATerminalTooSmallShowsANoticeWithTheLeastSize) {
    HWND list = MakeScreen(IDD_LIST);
    Grid grid = Draw(list, 10, 30);
    std::string text = grid.Text();
    EXPECT_NE(text.find("\xec\xb0\xbd\xec\x9d\xb4 \xeb\x84\x88\xeb\xac\xb4"), std::string::npos);  // 창이 너무
    // Columns by rows: the 30 columns and 10 rows drawn here both fall short.
    EXPECT_NE(text.find("40x12"), std::string::npos);
    EXPECT_EQ(grid.outOfBounds, 0);
    EXPECT_FALSE(cursor.cursorShown);
    EXPECT_EQ(cursor.cursorRow, 9);  // the corner
    EXPECT_EQ(cursor.cursorColumn, 0);
}

}  // namespace
