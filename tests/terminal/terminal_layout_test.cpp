// The terminal layout of the program's three screens at several terminal sizes:
// everything between the caption and the bar, no two lines on one row, a label
// on the row of the box beside it, the list growing with the terminal, the
// least size of a screen that does not fit, and taps mapped back onto cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "front/terminal/terminal_layout.h"
#include "tests/support/case_name.h"
#include "tests/terminal/terminal_support.h"
#include "ui/resources/resource.h"

namespace {

using namespace terminal_test;

struct SizeCase {
    const char* name;
    int screen;
    int rows, columns;
};

class ScreenLayoutTest : public ::testing::TestWithParam<SizeCase> {
  protected:
    user_test::ScriptedFrontEnd front;
};

// Whether two rects in dialog units overlap.
bool OverlapInUnits(const WindowRect& a, const WindowRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool OverlapInColumns(const CellRect& a, const CellRect& b) {
    return a.column < b.column + b.columns && b.column < a.column + a.columns;
}

TEST_P(ScreenLayoutTest, PutsEveryLineOnARowOfItsOwnBetweenCaptionAndBar) {
    const SizeCase& c = GetParam();
    HWND screen = MakeScreen(c.screen);
    ASSERT_NE(screen, nullptr);
    ScreenLayout layout = LayOutDialog(screen, c.rows, c.columns);
    ASSERT_TRUE(layout.fits) << "least " << layout.leastColumns << "x" << layout.leastRows;
    EXPECT_EQ(layout.barRow, c.rows - 1);
    int visible = 0;
    for (HWND control : ControlsOf(screen)) visible += (StyleOfWindow(control) & WS_VISIBLE) != 0 ? 1 : 0;
    ASSERT_EQ(static_cast<int>(layout.placements.size()), visible);
    for (const Placement& place : layout.placements) {
        EXPECT_GT(place.cells.row, layout.captionRow);
        EXPECT_LE(place.cells.row + place.cells.rows, layout.barRow);
        EXPECT_GE(place.cells.column, 0);
        EXPECT_LE(place.cells.column + place.cells.columns, c.columns);
    }
    for (const Placement& a : layout.placements)
        for (const Placement& b : layout.placements) {
            if (&a == &b || !OverlapInColumns(a.cells, b.cells) || OverlapInUnits(a.units, b.units)) continue;
            bool rowsApart = a.cells.row + a.cells.rows <= b.cells.row || b.cells.row + b.cells.rows <= a.cells.row;
            EXPECT_TRUE(rowsApart) << "controls " << GetDlgCtrlID(a.control) << " and " << GetDlgCtrlID(b.control);
            // One above the other in the template: in that order on the screen.
            if (a.units.y + a.units.height <= b.units.y) {
                EXPECT_LT(a.cells.row, b.cells.row);
            }
        }
}

// Pairs of controls side by side whose texts must share a row.
struct SideBySide {
    int screen;
    int leftIndex, rightIndex;  // indices in template order
};

TEST_P(ScreenLayoutTest, KeepsALabelOnTheRowOfTheBoxBesideIt) {
    const SizeCase& c = GetParam();
    HWND screen = MakeScreen(c.screen);
    ScreenLayout layout = LayOutDialog(screen, c.rows, c.columns);
    ASSERT_TRUE(layout.fits);
    const SideBySide pairs[] = {
        {IDD_START, 1, 2},  // "게시판 ID :" and the board ID box
        {IDD_START, 3, 4},  // the two buttons
        {IDD_LIST, 2, 3},   // "번호" and the row's number
        {IDD_LIST, 4, 5},   // "이름" and the row's author
        {IDD_LIST, 3, 5},   // number and author
        {IDD_LIST, 6, 7},   // "<" and the page number
        {IDD_LIST, 7, 8},   // the page number and ">"
    };
    std::vector<HWND> controls = ControlsOf(screen);
    for (const SideBySide& pair : pairs) {
        if (pair.screen != c.screen) continue;
        const Placement* left = PlacementOf(layout, controls[static_cast<std::size_t>(pair.leftIndex)]);
        const Placement* right = PlacementOf(layout, controls[static_cast<std::size_t>(pair.rightIndex)]);
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        EXPECT_EQ(left->cells.row, right->cells.row) << pair.leftIndex << " and " << pair.rightIndex;
        EXPECT_LE(left->cells.column + left->cells.columns, right->cells.column);
    }
}

TEST_P(ScreenLayoutTest, MapsEveryCellOfAControlBackOntoItself) {
    const SizeCase& c = GetParam();
    HWND screen = MakeScreen(c.screen);
    ScreenLayout layout = LayOutDialog(screen, c.rows, c.columns);
    ASSERT_TRUE(layout.fits);
    for (const Placement& place : layout.placements) {
        if (place.units.width < place.cells.columns || place.units.height < place.cells.rows) continue;
        for (int row = place.cells.row; row < place.cells.row + place.cells.rows; ++row)
            for (int column = place.cells.column; column < place.cells.column + place.cells.columns; ++column) {
                int x = 0, y = 0;
                PointOfCell(place.units, place.cells, column, row, &x, &y);
                ASSERT_GE(x, place.units.x);
                ASSERT_LT(x, place.units.x + place.units.width);
                ASSERT_GE(y, place.units.y);
                ASSERT_LT(y, place.units.y + place.units.height);
                // As a control shown in these cells maps a point (platform/user).
                EXPECT_EQ((x - place.units.x) * place.cells.columns / place.units.width, column - place.cells.column);
                EXPECT_EQ((y - place.units.y) * place.cells.rows / place.units.height, row - place.cells.row);
            }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenLayoutTest,
    ::testing::Values(SizeCase{"Start80x24", IDD_START, 24, 80}, SizeCase{"Start120x40", IDD_START, 40, 120},
                      SizeCase{"Start40x12", IDD_START, 12, 40}, SizeCase{"Start200x60", IDD_START, 60, 200},
                      SizeCase{"List80x24", IDD_LIST, 24, 80}, SizeCase{"List120x40", IDD_LIST, 40, 120},
                      SizeCase{"List40x12", IDD_LIST, 12, 40}, SizeCase{"List100x17", IDD_LIST, 17, 100},
                      SizeCase{"Post80x24", IDD_POST, 24, 80}, SizeCase{"Post40x12", IDD_POST, 12, 40}),
    CaseName());

class LayoutTest : public ::testing::Test {
  protected:
    user_test::ScriptedFrontEnd front;
};

TEST_F(LayoutTest, TheListGrowsWithTheTerminalAndTheDialogIsCentredPastOneCellAUnit) {
    HWND list = MakeScreen(IDD_LIST);
    HWND rows = GetDlgItem(list, IDC_LIST_ROWS);
    ScreenLayout small = LayOutDialog(list, 24, 80);
    ScreenLayout large = LayOutDialog(list, 40, 120);
    ASSERT_TRUE(small.fits && large.fits);
    EXPECT_GT(PlacementOf(large, rows)->cells.rows, PlacementOf(small, rows)->cells.rows + 10);
    EXPECT_EQ(PlacementOf(small, rows)->cells.columns, 80);  // the list box spans the dialog's width
    ScreenLayout wide = LayOutDialog(list, 24, 300);
    EXPECT_EQ(wide.area.columns, 120);  // the visible controls' 120 units, one cell each
    EXPECT_EQ(wide.area.column, 90);
    // Hidden buttons below the status line take no rows.
    HWND status = GetDlgItem(list, IDC_LIST_STATUS);
    EXPECT_EQ(PlacementOf(small, status)->cells.row, small.barRow - 1);
    EXPECT_EQ(PlacementOf(small, GetDlgItem(list, IDC_FIRST_PAGE_BUTTON)), nullptr);
}

TEST_F(LayoutTest, ATerminalTooSmallForAScreenGivesTheLeastSizeThatFits) {
    HWND list = MakeScreen(IDD_LIST);
    ScreenLayout tight = LayOutDialog(list, 11, 80);
    EXPECT_FALSE(tight.fits);
    EXPECT_TRUE(tight.placements.empty());
    ASSERT_GE(tight.leastRows, 12);
    EXPECT_TRUE(LayOutDialog(list, tight.leastRows, 80).fits);
    ScreenLayout narrow = LayOutDialog(list, 24, 39);
    EXPECT_FALSE(narrow.fits);
    EXPECT_EQ(narrow.leastColumns, 40);
    EXPECT_TRUE(LayOutDialog(list, narrow.leastRows, 40).fits);
}

TEST_F(LayoutTest, ShownCellsOfTheControlsFollowTheLayout) {
    HWND post = MakeScreen(IDD_POST);
    HWND text = GetDlgItem(post, IDC_POST_TEXT);
    ApplyLayout(post, LayOutDialog(post, 24, 80));
    EditView view;
    ASSERT_TRUE(ViewEdit(text, &view));
    EXPECT_EQ(view.rows, 23);      // no caption: every line but the bar's
    EXPECT_EQ(view.columns, 79);   // the scroll bar takes the last column
    ApplyLayout(post, LayOutDialog(post, 40, 120));
    ASSERT_TRUE(ViewEdit(text, &view));
    EXPECT_EQ(view.rows, 39);
    EXPECT_EQ(view.columns, 95);   // 96 units: one cell each
}

}  // namespace
