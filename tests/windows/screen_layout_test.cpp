// The desktop's frame and layout of a screen: the three templates made top-level
// windows' (read as the program's resources hold them), and the
// arithmetic that scales a template's rectangles to the display.
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>

#include "common/dialog_template.h"
#include "common/screen_layout.h"
#include "platform/user/resources.h"
#include "tests/support/case_name.h"
#include "ui/resources/resource.h"

namespace {

// Walks the program's table up to the entry without data that closes it. Numbered types and names
// are numbers held in pointers, so comparing with == is enough. Returns a pointer into the table,
// or null when no dialog has that number.
const ResourceEntry* FindTemplate(int id) {
    for (const ResourceEntry* entry = programResources; entry->data != nullptr; ++entry)
        if (entry->type == RT_DIALOG && entry->name == MAKEINTRESOURCEW(id)) return entry;
    return nullptr;
}

// A caption, a sizing frame, the minimize, maximize and close boxes.
constexpr DWORD kDesktopFrame = WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_SYSMENU;

struct TemplateCase {
    const char* name;
    int id;
    LONG width;
    LONG height;
    DWORD desktopStyle;
};

// Sizes are in dialog units, as the template holds them. The styles are the complete expected
// result: DS_CONTROL is absent because the conversion must drop it.
const TemplateCase kTemplates[] = {
    {"StartScreen", IDD_START, 121, 194, WS_POPUP | kDesktopFrame | DS_SETFONT},
    {"ListScreen", IDD_LIST, 123, 197, WS_POPUP | kDesktopFrame | DS_SETFONT},
    // The post screen's template has a border and no caption: it gets one.
    {"PostScreen", IDD_POST, 96, 147, WS_POPUP | kDesktopFrame | DS_SETFONT},
};

class DesktopTemplateTest : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(DesktopTemplateTest, BecomesATopLevelWindowWithACloseBox) {
    const TemplateCase& c = GetParam();
    const ResourceEntry* entry = FindTemplate(c.id);
    ASSERT_NE(entry, nullptr);
    DialogDescription screen;
    ASSERT_TRUE(ReadDialogTemplate(entry->data, entry->size, &screen));
    EXPECT_EQ(screen.cx, c.width);
    EXPECT_EQ(screen.cy, c.height);
    EXPECT_NE(screen.style & DS_CONTROL, 0u) << "the template itself is the handheld's";
    EXPECT_EQ(DesktopScreenStyle(screen.style), c.desktopStyle);
}

INSTANTIATE_TEST_SUITE_P(Templates, DesktopTemplateTest, ::testing::ValuesIn(kTemplates), CaseName());

// Of the bits passed in, only DS_CONTROL goes; the frame's bits are added and the rest come
// through unchanged.
TEST(DesktopScreenStyleTest, KeepsEveryOtherBit) {
    EXPECT_EQ(DesktopScreenStyle(WS_POPUP | DS_CONTROL | DS_SETFONT | WS_VISIBLE | DS_MODALFRAME),
              WS_POPUP | DS_SETFONT | WS_VISIBLE | DS_MODALFRAME | kDesktopFrame);
}

struct ScaleCase {
    const char* name;
    RECT rect;
    LONG fromWidth, fromHeight, toWidth, toHeight;
    RECT scaled;
};

const ScaleCase kScales[] = {
    {"SameBoxKeepsTheRect", {6, 120, 110, 128}, 200, 300, 200, 300, {6, 120, 110, 128}},
    {"TwiceTheBoxDoublesEveryEdge", {6, 120, 110, 128}, 200, 300, 400, 600, {12, 240, 220, 256}},
    {"EdgesRoundToTheNearestPixel", {1, 1, 3, 3}, 4, 4, 6, 6, {2, 2, 5, 5}},
    {"WidthAndHeightScaleApart", {10, 10, 20, 20}, 100, 100, 150, 50, {15, 5, 30, 10}},
    {"AShrinkingBoxShrinksTheRect", {0, 0, 123, 197}, 246, 394, 200, 300, {0, 0, 100, 150}},
    {"NoBoxLeavesTheRect", {1, 2, 3, 4}, 0, 100, 50, 50, {1, 2, 3, 4}},
};

class ScaleRectTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleRectTest, ScalesEachEdge) {
    const ScaleCase& c = GetParam();
    RECT scaled = ScaleRect(c.rect, c.fromWidth, c.fromHeight, c.toWidth, c.toHeight);
    EXPECT_EQ(scaled.left, c.scaled.left);
    EXPECT_EQ(scaled.top, c.scaled.top);
    EXPECT_EQ(scaled.right, c.scaled.right);
    EXPECT_EQ(scaled.bottom, c.scaled.bottom);
}

INSTANTIATE_TEST_SUITE_P(Rects, ScaleRectTest, ::testing::ValuesIn(kScales), CaseName());

// left is the text's distance from the left edge; the same distance is kept free on the right.
struct WidthCase {
    const char* name;
    LONG templateWidth, left, textWidth;
    LONG width;
};

// The line has templateWidth - 2 * left, here 200 - 20 = 180. A text of 360 needs twice that, so
// the width doubles to 400; one of 181 needs 201.1, rounded up to 202. With left at 100 no line
// remains, and the template's width is returned.
const WidthCase kWidths[] = {
    {"ATextThatFitsKeepsTheWidth", 200, 10, 150, 200},
    {"ATextThatJustFitsKeepsTheWidth", 200, 10, 180, 200},
    {"AWiderTextWidensInProportion", 200, 10, 360, 400},
    {"TheWidthRoundsUp", 200, 10, 181, 202},
    {"NoRoomBetweenTheMarginsAsksNothing", 200, 100, 50, 200},
};

class WidthToFitTest : public ::testing::TestWithParam<WidthCase> {};

TEST_P(WidthToFitTest, LeavesTheTextItsLineWithEqualMargins) {
    const WidthCase& c = GetParam();
    LONG width = WidthToFit(c.templateWidth, c.left, c.textWidth);
    EXPECT_EQ(width, c.width);
    // Only a widened result promises room. For 202, the line from 10 to 190 scales to 10 and 192,
    // which is 182 for a text of 181. A result equal to the template's width may also mean that
    // there was no line to widen.
    if (c.width > c.templateWidth) {
        // Scaled to that width, the line from left to the right margin holds the text.
        RECT line = ScaleRect({c.left, 0, c.templateWidth - c.left, 1}, c.templateWidth, 1, width, 1);
        EXPECT_GE(line.right - line.left, c.textWidth);
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, WidthToFitTest, ::testing::ValuesIn(kWidths), CaseName());

struct RowsCase {
    const char* name;
    LONG height, frame, rowHeight;
    LONG wholeRows;
};

// The frame is taken off before rows are counted: 172 - 4 = 168 holds ten rows of 16, giving 164.
// A height of 10 has room for none, yet one row is kept, so the result, 20, is larger than the
// height given. A row height of 0 returns the height untouched.
const RowsCase kRows[] = {
    {"AHalfRowGoes", 4 + 10 * 16 + 8, 4, 16, 4 + 10 * 16},
    {"WholeRowsStay", 4 + 10 * 16, 4, 16, 4 + 10 * 16},
    {"AtLeastOneRow", 10, 4, 16, 4 + 16},
    {"NoRowHeightLeavesTheHeight", 123, 4, 0, 123},
};

class WholeRowsHeightTest : public ::testing::TestWithParam<RowsCase> {};

TEST_P(WholeRowsHeightTest, CutsToWholeRows) {
    const RowsCase& c = GetParam();
    EXPECT_EQ(WholeRowsHeight(c.height, c.frame, c.rowHeight), c.wholeRows);
}

INSTANTIATE_TEST_SUITE_P(Heights, WholeRowsHeightTest, ::testing::ValuesIn(kRows), CaseName());

struct ShrinkCase {
    const char* name;
    std::vector<RECT> covered;
    LONG fromHeight, toHeight;
    std::vector<std::pair<LONG, LONG>> mapped;  // y, and where it goes
};

// Covered bands keep their height and empty ones shrink by a common factor, here 40 / 80: y 30
// lies 20 into a gap and lands at 10 + 10 = 20. Overlapping controls cover 0-40 together, so 60
// empty pixels give up 30 and y 70 goes to 55. When the controls alone need more than the new
// height, or the box grows, y is scaled plainly: 90 * 50 / 100 = 45.
const ShrinkCase kShrinks[] = {
    // Controls at 0-10 and 50-60 of 100: the 80 empty pixels give up 40.
    {"EmptyBandsGiveUpTheHeight", {{0, 0, 5, 10}, {0, 50, 5, 60}}, 100, 60,
     {{0, 0}, {10, 10}, {30, 20}, {50, 30}, {60, 40}, {100, 60}}},
    {"OverlappingControlsCoverTheirBandOnce", {{0, 0, 5, 30}, {0, 20, 5, 40}}, 100, 70,
     {{0, 0}, {40, 40}, {70, 55}, {100, 70}}},
    {"TooLittleRoomScalesEveryY", {{0, 0, 5, 90}}, 100, 50, {{0, 0}, {90, 45}, {100, 50}}},
    {"ATallerBoxScalesEveryY", {{0, 0, 5, 10}}, 100, 200, {{10, 20}, {100, 200}}},
};

class ShrinkYTest : public ::testing::TestWithParam<ShrinkCase> {};

TEST_P(ShrinkYTest, KeepsTheControlsHeights) {
    const ShrinkCase& c = GetParam();
    for (const auto& [y, mapped] : c.mapped) EXPECT_EQ(ShrinkY(y, c.covered.data(), static_cast<int>(c.covered.size()), c.fromHeight, c.toHeight), mapped) << "y " << y;
}

INSTANTIATE_TEST_SUITE_P(Bands, ShrinkYTest, ::testing::ValuesIn(kShrinks), CaseName());

// The list screen's controls as its template places them (dialog units taken
// as pixels): title, list box, the row's number and author with their labels,
// the page buttons and number, the status line, the two hidden buttons.
const LaidControl kList[] = {
    {{5, 0, 115, 10}, false},    {{0, 11, 120, 135}, false},  {{4, 138, 18, 148}, false},
    {{19, 136, 44, 147}, false}, {{47, 138, 62, 151}, false}, {{63, 136, 120, 147}, false},
    {{28, 151, 50, 164}, true},  {{53, 153, 67, 161}, false}, {{71, 151, 92, 164}, true},
    {{0, 168, 120, 180}, false}, {{11, 181, 45, 197}, true},  {{75, 181, 107, 197}, true},
};
// The start screen's: the version, the label and the box of the board ID, the
// two buttons, the two address lines; no control takes the height.
const LaidControl kStart[] = {
    {{29, 10, 99, 21}, false},  {{7, 43, 41, 53}, false}, {{42, 41, 115, 53}, false}, {{9, 65, 82, 80}, true},
    {{89, 65, 115, 80}, true},  {{6, 120, 110, 128}, false}, {{6, 129, 116, 137}, false},
};
// A row neither at the right edge nor centred: a button at the left.
const LaidControl kLeftButton[] = {{{0, 0, 100, 80}, false}, {{4, 90, 30, 100}, true}};

// grower is the index in laid of the control that takes the added height, or -1 for none. grown
// lists the expected rectangles in the order of laid.
struct GrowCase {
    const char* name;
    std::vector<LaidControl> laid;
    int grower;
    LONG baseWidth, addedWidth, addedHeight;
    std::vector<RECT> grown;
};

// In the first case the list box's bottom goes from 135 to 175 and what lies below moves down 40.
// Controls reaching close to the right edge widen by the full 60, while the centred button rows
// move right by half, 28 to 58. Without a grower the added height is ignored, but widths still
// change. In the last case the button, far from the centre, keeps its x and only follows the
// grower down.
const GrowCase kGrowths[] = {
    {"ListBoxTakesTheRoomAndTheRowsBelowFollow", {std::begin(kList), std::end(kList)}, 1, 123, 60, 40,
     {{5, 0, 175, 10}, {0, 11, 180, 175}, {4, 178, 18, 188}, {19, 176, 44, 187}, {47, 178, 62, 191},
      {63, 176, 180, 187}, {58, 191, 80, 204}, {83, 193, 97, 201}, {101, 191, 122, 204}, {0, 208, 180, 220},
      {41, 221, 75, 237}, {105, 221, 137, 237}}},
    {"NoGrowerMovesNothingDown", {std::begin(kStart), std::end(kStart)}, -1, 121, 40, 100,
     {{49, 10, 119, 21}, {7, 43, 41, 53}, {42, 41, 155, 53}, {29, 65, 102, 80}, {109, 65, 135, 80},
      {6, 120, 150, 128}, {6, 129, 156, 137}}},
    {"ASmallerAreaChangesNothing", {std::begin(kList), std::end(kList)}, 1, 123, -10, -20,
     [] {
         // The expected rectangles are the list's own, so negative added sizes must give back the
         // input exactly.
         std::vector<RECT> same;
         for (const LaidControl& control : kList) same.push_back(control.rect);
         return same;
     }()},
    {"ARowAtTheLeftStays", {std::begin(kLeftButton), std::end(kLeftButton)}, 0, 120, 30, 10,
     {{0, 0, 100, 90}, {4, 100, 30, 110}}},
};

class GrowLayoutTest : public ::testing::TestWithParam<GrowCase> {};

TEST_P(GrowLayoutTest, GivesTheRoomToTheGrowerAndTheEdges) {
    const GrowCase& c = GetParam();
    // GrowLayout writes one rectangle for each control through a bare pointer, so the buffer needs
    // its full size beforehand.
    std::vector<RECT> grown(c.laid.size());
    GrowLayout(c.laid.data(), static_cast<int>(c.laid.size()), c.grower, c.baseWidth, c.addedWidth, c.addedHeight,
               grown.data());
    // Stops a case whose expected list has another length before the loop indexes both.
    ASSERT_EQ(grown.size(), c.grown.size());
    for (std::size_t i = 0; i < grown.size(); ++i) {
        SCOPED_TRACE("control " + std::to_string(i));
        EXPECT_EQ(grown[i].left, c.grown[i].left);
        EXPECT_EQ(grown[i].top, c.grown[i].top);
        EXPECT_EQ(grown[i].right, c.grown[i].right);
        EXPECT_EQ(grown[i].bottom, c.grown[i].bottom);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, GrowLayoutTest, ::testing::ValuesIn(kGrowths), CaseName());

}  // namespace
