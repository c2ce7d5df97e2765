// The one table of cell widths: wide, zero-width and ambiguous characters, the
// measured width of the ambiguous ones, and counts over surrogate pairs.
#include <gtest/gtest.h>

#include <string>

#include "platform/user/layer_calls.h"
#include "platform/user/view.h"
#include "tests/support/case_name.h"

namespace {

struct WidthCase {
    const char* name;
    char32_t character;
    int narrowTerminal;  // ambiguous characters in one cell
    int wideTerminal;    // ambiguous characters in two
};

class CharacterCellsTest : public ::testing::TestWithParam<WidthCase> {
  protected:
    // The setting is shared by the whole process: left at 2, it would break the later test that
    // expects to start from 1.
    void TearDown() override { SetAmbiguousCells(1); }
};

TEST_P(CharacterCellsTest, CountsAsTheTerminalShows) {
    const WidthCase& c = GetParam();
    SetAmbiguousCells(1);
    EXPECT_EQ(CharacterCells(c.character), c.narrowTerminal);
    SetAmbiguousCells(2);
    EXPECT_EQ(CharacterCells(c.character), c.wideTerminal);
}

// The rows fall into four kinds: one cell, two cells or none under both settings, and the
// ambiguous ones, whose width follows the setting (1, then 2). U+241B stays at one cell under
// both, unlike the symbols listed before it.
INSTANTIATE_TEST_SUITE_P(
    Characters, CharacterCellsTest,
    ::testing::Values(WidthCase{"AsciiLetter", U'a', 1, 1}, WidthCase{"Escape", 0x1B, 1, 1},
                      WidthCase{"Delete", 0x7F, 1, 1}, WidthCase{"C1Control", 0x9B, 1, 1},
                      WidthCase{"HangulSyllable", 0xD55C, 2, 2}, WidthCase{"HangulJamoLetter", 0x3161, 2, 2},
                      WidthCase{"HanIdeograph", 0x4E00, 2, 2}, WidthCase{"FullWidthQuestionMark", 0xFF1F, 2, 2},
                      WidthCase{"PictographOutsideTheBmp", 0x1F914, 2, 2},
                      WidthCase{"ExtensionBIdeograph", 0x20000, 2, 2},
                      WidthCase{"CombiningAcute", 0x0301, 0, 0}, WidthCase{"ZeroWidthSpace", 0x200B, 0, 0},
                      WidthCase{"RightToLeftOverride", 0x202E, 0, 0}, WidthCase{"VariationSelector", 0xFE0F, 0, 0},
                      WidthCase{"HeavyHorizontal", 0x2501, 1, 2}, WidthCase{"WhiteTriangle", 0x25B7, 1, 2},
                      WidthCase{"CircledDigitOne", 0x2460, 1, 2}, WidthCase{"SectionSign", 0xA7, 1, 2},
                      WidthCase{"GreekAlpha", 0x03B1, 1, 2}, WidthCase{"ReplacementCharacter", 0xFFFD, 1, 2},
                      WidthCase{"ControlPictureEscape", 0x241B, 1, 1}, WidthCase{"LatinEWithAcute", 0xE9, 1, 2},
                      WidthCase{"NoBreakSpace", 0xA0, 1, 1}, WidthCase{"LoneSurrogate", 0xD800, 1, 1}),
    CaseName());

TEST(TextCellsTest, CountsSurrogatePairsAsOneCharacterAndStopsAtTheText) {
    // a, 🤔 (a surrogate pair), 가, a lone high surrogate, b
    std::u16string text = {u'a', 0xD83E, 0xDD14, 0xAC00, 0xD800, u'b'};
    // Six units but five characters: the pair is counted once, with two cells, and the lone
    // surrogate takes one, 7 in all.
    EXPECT_EQ(TextCells(text, 0, text.size()), 1 + 2 + 2 + 1 + 1);
    // The range holds only the high half at index 1; its low half lies outside and must not be
    // looked at to make a pair.
    EXPECT_EQ(TextCells(text, 1, 1), 1);  // half a pair alone
    // The count of 100 is cut to the three units left.
    EXPECT_EQ(TextCells(text, 3, 100), 2 + 1 + 1);  // from 가 on
    EXPECT_EQ(TextCells(text, 9, 4), 0);  // past the end
}

TEST(TextCellsTest, AmbiguousWidthIsOneUnlessSetToTwo) {
    // Relies on the tests before it having put the setting back.
    EXPECT_EQ(AmbiguousCells(), 1);
    SetAmbiguousCells(3);  // anything but 2 is 1
    EXPECT_EQ(AmbiguousCells(), 1);
    SetAmbiguousCells(2);
    EXPECT_EQ(TextCells(u"\u2501\u2501\u25B7", 0, 3), 6);
    // There is no fixture here to restore the setting. The checks below also show that a character
    // is classed as ambiguous even while such characters take one cell.
    SetAmbiguousCells(1);
    EXPECT_TRUE(IsAmbiguousWidth(0x2501));
    EXPECT_FALSE(IsAmbiguousWidth(0xAC00));
    EXPECT_FALSE(IsAmbiguousWidth(U'a'));
}

}  // namespace
