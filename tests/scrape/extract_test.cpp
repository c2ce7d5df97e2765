// The extraction family over small stretches: what each walk keeps, drops and
// turns into something else, and what happens at the ends of a range.
#include "scrape/extract.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include "tests/support/reference_walks.h"

namespace {

// Runs three text extraction walks over ranges of small pages and checks the copied bytes, the
// returned length and the closing NUL. In the expected texts, copying starts switched off, goes on
// at '>' and off at '<'; the walks differ in how they treat entities, blanks, tabs and line
// breaks. RunWalk picks the walk for the table of exact cases, for reversed ranges and for random
// pages, where a step-by-step reference gives the expected result.
enum class Walk { Text, Body, Comment };

// A page made of the range and the bytes behind it (the tail), which a walk may
// read and, in its last step, reach into.
struct ExtractCase {
    const char* name;
    Walk walk;
    std::string range;
    std::string tail;
    std::string expected;
};

void PrintTo(const ExtractCase& c, std::ostream* os) { *os << c.name; }

int RunWalk(Walk walk, const char* start, const char* end, char* out) {
    switch (walk) {
        case Walk::Text: return ExtractText(start, end, out);
        case Walk::Body: return ExtractBodyText(start, end, out);
        case Walk::Comment: return ExtractCommentText(start, end, out);
    }
    // Reached only with a value outside the enum; the negative length then fails the caller's
    // check.
    return -1;
}

class ExtractCases : public ::testing::TestWithParam<ExtractCase> {};

TEST_P(ExtractCases, GivesTheTextByteForByte) {
    const ExtractCase& c = GetParam();
    // Range and tail form one string, so a step that begins inside the range can read on into the
    // tail and meets a NUL at the end of the page.
    std::string page = c.range + c.tail;
    // There is room for the whole page and a NUL. The 0x7F filler means that a zero found after
    // the text was written by the walk.
    std::vector<char> out(page.size() + 1, '\x7F');
    int length = RunWalk(c.walk, page.c_str(), page.c_str() + c.range.size(), out.data());
    // This must come before the cast below, which would turn -1 into a huge size.
    ASSERT_GE(length, 0);
    EXPECT_EQ(std::string(out.data(), static_cast<std::size_t>(length)), c.expected);
    EXPECT_EQ(out[static_cast<std::size_t>(length)], '\0');
}

// "가나" in code page 949.
#define HANGUL "\xB0\xA1\xB3\xAA"

// Some results depend on position. After a dropped "&nbsp;" the next byte is not tested for
// another one, so of two in a row the second is copied, while a third is dropped again. Body text
// loses blanks in pairs: three leave one, four leave none. A step begun before the end may finish
// in the tail: "td>a&nb" with "sp;Z" behind it drops the entity and still copies Z, giving "aZ",
// whereas a carried "&amp;" gives its ampersand and stops.
const ExtractCase kCases[] = {
    // ExtractText.
    {"TextEmptyRange", Walk::Text, "", ">abc</td>", ""},
    {"TextDigitsInsideFont", Walk::Text, "tahoma color=000000><font color=red>12345</font>",
     "</td>", "12345"},
    {"TextRunsJoinedInPageOrder", Walk::Text,
     "&no=123\">First post</a> <span class=cnt>[3]</span>", "</td>", "First post [3]"},
    {"TextNbspDroppedWhole", Walk::Text, "td>a&nbsp;b", "</td>", "ab"},
    {"TextSecondNbspOfAPairCopied", Walk::Text, "td>a&nbsp;&nbsp;b", "</td>", "a&nbsp;b"},
    {"TextThirdNbspTestedAgain", Walk::Text, "td>a&nbsp;&nbsp;&nbsp;b", "</td>", "a&nbsp;b"},
    {"TextNbspInCapitalsKept", Walk::Text, "td>a&NBSP;b", "</td>", "a&NBSP;b"},
    {"TextNbspWithoutSemicolonKept", Walk::Text, "td>a&nbspb", "</td>", "a&nbspb"},
    {"TextAmpKeptWhole", Walk::Text, "td>a&amp;b", "</td>", "a&amp;b"},
    {"TextLineBreaksAndIndentationKept", Walk::Text, "td>\r\n\t<b>a</b>\r\n  ", "</td>",
     "\r\n\ta\r\n  "},
    {"TextRangeStartingInRunningText", Walk::Text, "abc def>xyz", "</td>", "xyz"},
    {"TextHangulByteForByte", Walk::Text, "td>" HANGUL " " HANGUL, "</td>", HANGUL " " HANGUL},
    {"TextQuotedGreaterThanSwitchesOn", Walk::Text, "td><a title=\"a>b\">c</a>", "</td>",
     "b\"c"},
    {"TextLessThanInRunningTextSwitchesOff", Walk::Text, "td>a < b>c", "</td>", "a c"},
    {"TextByteBehindNbspClassified", Walk::Text, "td>a&nbsp;<b>c", "</td>", "ac"},
    {"TextNbspBeforeGreaterThanWhileOff", Walk::Text, "x&nbsp;>a", "</td>", "a"},
    {"TextBrIsJustATag", Walk::Text, "td>a<br>b<BR>c", "</td>", "abc"},
    {"TextBlanksAndTabsKept", Walk::Text, "td>a  b\t\tc", "</td>", "a  b\t\tc"},
    {"TextLastStepCarriedPastTheEnd", Walk::Text, "td>a&nb", "sp;Z</td>", "aZ"},
    {"TextLastStepCarriedOntoATag", Walk::Text, "td>a&nb", "sp;</td>", "a"},
    {"TextNbspCutByThePageEnd", Walk::Text, "td>a&nbsp", "", "a&nbsp"},
    {"TextNothingBeforeTheFirstGreaterThan", Walk::Text, "nameSearch('x')", "</td>", ""},

    // ExtractBodyText.
    {"BodyLineBreaksWhileOffAndOn", Walk::Body, "span style=line-height:160<br>a<BR>b", "</span>",
     "\r\na\r\nb"},
    {"BodyOtherLineBreakFormsStripped", Walk::Body, "x>a<Br>b<br/>c<BR >d<bR>e", "</span>",
     "abcde"},
    {"BodyTwoBlanksVanish", Walk::Body, "x>a  b", "</span>", "ab"},
    {"BodyThreeBlanksLeaveOne", Walk::Body, "x>a   b", "</span>", "a b"},
    {"BodyFourBlanksVanish", Walk::Body, "x>a    b", "</span>", "ab"},
    {"BodyOneBlankKept", Walk::Body, "x>a b", "</span>", "a b"},
    {"BodyTabDropped", Walk::Body, "x>a\tb", "</span>", "ab"},
    {"BodyTabBeforeATag", Walk::Body, "x>a\t<b>c</b>d", "</span>", "acd"},
    {"BodyTabBeforeALineBreak", Walk::Body, "x>a\t<br>b", "</span>", "a\r\nb"},
    {"BodyTabsInARow", Walk::Body, "x>a\t\t\tb", "</span>", "ab"},
    {"BodyAmpGivesOneAmpersand", Walk::Body, "x>a&amp;b", "</span>", "a&b"},
    {"BodyAmpAmpGivesAmpText", Walk::Body, "x>a&amp;amp;b", "</span>", "a&amp;b"},
    {"BodyAmpWhileOffGivesNothing", Walk::Body, "x<i title=&amp;>a", "</span>", "a"},
    {"BodyNbspDropped", Walk::Body, "x>a&nbsp;b", "</span>", "ab"},
    {"BodySecondNbspCopied", Walk::Body, "x>a&nbsp;&nbsp;b", "</span>", "a&nbsp;b"},
    {"BodyNbspThenAmp", Walk::Body, "x>a&nbsp;&amp;b", "</span>", "a&b"},
    {"BodyNbspThenBlankPair", Walk::Body, "x>a&nbsp;  b", "</span>", "ab"},
    {"BodyNbspThenLineBreak", Walk::Body, "x>a&nbsp;<br>b", "</span>", "a\r\nb"},
    {"BodyOwnLineBreaksKept", Walk::Body, "x>a\r\nb\n", "</span>", "a\r\nb\n"},
    {"BodyLastStepNbspCarried", Walk::Body, "x>ab&", "nbsp;Z</span>", "abZ"},
    {"BodyLastStepBlankPairCarried", Walk::Body, "x>ab ", " cd", "ab"},
    {"BodyLastStepLineBreakCarried", Walk::Body, "x>ab<", "br>cd", "ab\r\n"},
    {"BodyLastStepAmpCarried", Walk::Body, "x>ab&", "amp;cd", "ab&"},
    {"BodyLastStepCarriedWhileOff", Walk::Body, "span&nb", "sp;<br>z", "\r\n"},
    {"BodyBlankAtEndBeforeNonBlank", Walk::Body, "x>ab ", "cd", "ab "},

    // ExtractCommentText.
    {"CommentNbspCopied", Walk::Comment, "x>a&nbsp;b", "</td>", "a&nbsp;b"},
    {"CommentAmpGivesOneAmpersand", Walk::Comment, "x>a&amp;b", "</td>", "a&b"},
    {"CommentNbspPairCopied", Walk::Comment, "x>&nbsp;&nbsp;", "</td>", "&nbsp;&nbsp;"},
    {"CommentLineBreakStripped", Walk::Comment, "x>a<BR>b<br>c", "</td>", "abc"},
    {"CommentBlanksAndTabsKept", Walk::Comment, "x>a  b\t c", "</td>", "a  b\t c"},
    {"CommentAmpWhileOffGivesNothing", Walk::Comment, "x&amp;>a", "</td>", "a"},
    {"CommentEmptyText", Walk::Comment, "word-break:break-all\">", "</td>", ""},
};

INSTANTIATE_TEST_SUITE_P(Extract, ExtractCases, ::testing::ValuesIn(kCases), CaseName());

TEST(Extract, ReversedRangeGivesTheEmptyText) {
    // Offset 6 is the '<' after abc and offset 2 the first '>', so the start lies behind the end.
    const char page[] = "td>abc</td>";
    for (Walk walk : {Walk::Text, Walk::Body, Walk::Comment}) {
        // The buffer begins full of z, so the zero checked below has to come from the walk, even
        // though nothing is copied.
        char out[8] = "zzzzzzz";
        EXPECT_EQ(RunWalk(walk, page + 6, page + 2, out), 0);
        EXPECT_EQ(out[0], '\0');
    }
}

// The fast walks against the step-by-step ones, over pages dense in the bytes
// that matter, with ranges of every kind (the end never past the page's NUL).
TEST(Extract, FastWalksMatchTheStepByStepWalks) {
    // The single characters are those that make up the entities and line breaks, so near misses
    // and broken forms arise by chance as well as whole ones.
    static const char kAlphabet[] = "<>&&nbsp;amBRr  \t\tx\xB0\r\n";
    // Whole and cut entities make matches frequent, and the long plain piece gives the fast walks
    // a stretch with no markup in it.
    const std::string fragments[] = {"&nbsp;", "&amp;", "<br>", "<BR>", "  ", "\t", "</td>",
                                     "<b>", "&nbsp", "&am",
                                     "plain text with single blanks only, long enough"};
    // The fixed seed gives the same pages on each run, so a failing round can be repeated.
    std::mt19937 random(12345);
    for (int round = 0; round < 20000; ++round) {
        std::string page;
        // The size may be 0, which tests an empty page. The last piece may overshoot it: 298 bytes
        // plus the 47 of the plain text make 345.
        std::size_t size = random() % 300;
        while (page.size() < size) {
            if (random() % 3 == 0) page += fragments[random() % std::size(fragments)];
            else page += kAlphabet[random() % (sizeof kAlphabet - 1)];
        }
        // Adding 1 lets a position fall on the page's NUL and keeps the divisor from being zero
        // when the page is empty.
        std::size_t a = random() % (page.size() + 1), b = random() % (page.size() + 1);
        // Three in four reversed ranges are put in order; the rest stay reversed, so that case is
        // compared too.
        if (a > b && random() % 4 != 0) std::swap(a, b);
        const char* p = page.c_str();
        std::vector<char> fast(page.size() + 1), slow(page.size() + 1);
        for (Walk walk : {Walk::Text, Walk::Body, Walk::Comment}) {
            int fastLength = RunWalk(walk, p + a, p + b, fast.data());
            int slowLength = walk == Walk::Text   ? reference::ExtractText(p + a, p + b, slow.data())
                             : walk == Walk::Body ? reference::ExtractBodyText(p + a, p + b, slow.data())
                                                  : reference::ExtractCommentText(p + a, p + b, slow.data());
            // The lengths are compared first, so the contents below are compared over the same
            // number of bytes.
            ASSERT_EQ(fastLength, slowLength) << "walk " << static_cast<int>(walk) << " page ["
                                              << page << "] range " << a << ".." << b;
            // The extra byte takes the closing NUL into the comparison.
            ASSERT_EQ(std::string(fast.data(), static_cast<std::size_t>(fastLength) + 1),
                      std::string(slow.data(), static_cast<std::size_t>(slowLength) + 1))
                << "walk " << static_cast<int>(walk) << " page [" << page << "] range " << a
                << ".." << b;
        }
    }
}

}  // namespace
