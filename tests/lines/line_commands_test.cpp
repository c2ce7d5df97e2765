// The line reader's words and plain lines: a line read as the command it is
// (by where the keys go), and screen text made into nothing but printable
// UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "common/utf8.h"
#include "front/lines/line_commands.h"
#include "front/lines/screen_reading.h"
#include "tests/support/case_name.h"

namespace {

// One row of input and the whole result expected for it. A row that expects softKey or boxText
// carries the stripped line in text; the others expect text empty.
struct ParseCase {
    const char* name;
    const char* line;  // UTF-8
    bool inBox;
    LineCommand command;
    // 0 where the command carries no row, which is unambiguous because a typed "0" is itself read
    // as a softKey.
    int number;
    const char* text;  // UTF-8
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ParseCase; failures then show the case's name.
void PrintTo(const ParseCase& testCase, std::ostream* out) { *out << testCase.name; }

class ParseLineTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseLineTest, ReadsTheCommand) {
    const ParseCase& c = GetParam();
    std::u16string line;
    // ParseLine takes UTF-16, so a row that does not convert stops here and is not parsed
    // half-made.
    ASSERT_TRUE(nls::Utf16FromUtf8(c.line, &line));
    const ParsedLine parsed = ParseLine(line, c.inBox);
    EXPECT_EQ(parsed.command, c.command);
    EXPECT_EQ(parsed.number, c.number);
    EXPECT_EQ(nls::Utf8FromUtf16(parsed.text), c.text);
}

// A word counts as a command only when the whole line fits it: "i 7" gives fields with 7, while "i
// x" and "n 2" fall through whole to softKey. With inBox set, "n" and "12" stay text.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseLineTest,
    ::testing::Values(
        ParseCase{"ARowNumber", "12", false, LineCommand::openRow, 12, ""},
        ParseCase{"BlanksAround", "  3\t", false, LineCommand::openRow, 3, ""},
        ParseCase{"ShortWord", "n", false, LineCommand::nextPage, 0, ""},
        ParseCase{"LongWord", "previous", false, LineCommand::previousPage, 0, ""},
        ParseCase{"InfoOfARow", "i 7", false, LineCommand::fields, 7, ""},
        ParseCase{"InfoOfNoNumber", "i x", false, LineCommand::softKey, 0, "i x"},
        ParseCase{"AWordTakesNoArgument", "n 2", false, LineCommand::softKey, 0, "n 2"},
        ParseCase{"ZeroIsNoRow", "0", false, LineCommand::softKey, 0, "0"},
        ParseCase{"ALabel", "새로고침", false, LineCommand::softKey, 0, "새로고침"},
        ParseCase{"Empty", "   ", false, LineCommand::nothing, 0, ""},
        // On the board ID box's screen a line is the box's text, but for the
        // words that end the program or list the words.
        ParseCase{"TheBoxTakesAWord", "n", true, LineCommand::boxText, 0, "n"},
        ParseCase{"TheBoxTakesANumber", "12", true, LineCommand::boxText, 0, "12"},
        ParseCase{"TheBoxTakesTheTextStripped", " cooking ", true, LineCommand::boxText, 0, "cooking"},
        ParseCase{"QuitInTheBox", "quit", true, LineCommand::quit, 0, ""},
        ParseCase{"HelpInTheBox", "?", true, LineCommand::help, 0, ""},
        ParseCase{"EmptyInTheBox", "", true, LineCommand::nothing, 0, ""}),
    CaseName());

struct PlainCase {
    const char* name;
    // UTF-16, since one row holds a lone surrogate, which well-formed UTF-8 cannot express.
    std::u16string text;
    const char* line;  // UTF-8
};
void PrintTo(const PlainCase& testCase, std::ostream* out) { *out << testCase.name; }

class PlainLineTest : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainLineTest, LeavesNothingButPrintableText) {
    const PlainCase& c = GetParam();
    const std::string line = PlainLine(c.text);
    EXPECT_EQ(line, c.line);
    // The bytes are unsigned so that those of multibyte characters, 0x80 and up, pass. A C1
    // control encodes as 0xC2 and a byte from 0x80 to 0x9F, which passes too; only the comparison
    // above catches it.
    for (unsigned char byte : line) EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << static_cast<int>(byte);
}

// A C0 control becomes the character at 0x2400 plus its code, so 0x1B gives U+241B; tab and DEL
// are the exceptions.
INSTANTIATE_TEST_SUITE_P(
    Texts, PlainLineTest,
    ::testing::Values(PlainCase{"Hangul", u"요리 갤러리", "요리 갤러리"},
                      PlainCase{"EscapeSequences", u"a\x1b[2Jb\x1b]0;t\x07", "a\u241b[2Jb\u241b]0;t\u2407"},
                      PlainCase{"LineEnds", u"a\rb\nc", "a\u240db\u240ac"},
                      PlainCase{"TabIsASpace", u"a\tb", "a b"},
                      PlainCase{"Delete", u"a\x7f", "a\u2421"},
                      PlainCase{"C1Controls", u"a\u009b31mb\u0085c", "a31mbc"},
                      PlainCase{"SeparatorsAndDirectionMarks", u"a\u2028b\u202ec\u2066d\u200fe", "abcde"},
                      PlainCase{"ALoneSurrogate", std::u16string(u"a") + char16_t(0xD800) + u"b", "a\uFFFDb"},
                      PlainCase{"BeyondThePlane", u"\U0001F600", "\U0001F600"}),
    CaseName());

TEST(LinesOfTextTest, PartsAtEveryLineBreak) {
    EXPECT_EQ(LinesOfText(u"a\r\nb\nc\rd"), (std::vector<std::u16string>{u"a", u"b", u"c", u"d"}));
    // "\r\n" is one break, so two in a row leave one empty line, and a break at the very end adds
    // none.
    EXPECT_EQ(LinesOfText(u"a\r\n\r\nb\r\n"), (std::vector<std::u16string>{u"a", u"", u"b"}));
    EXPECT_TRUE(LinesOfText(u"").empty());
}

}  // namespace
