// The post page reader over small pages: the post text piece by piece, the
// walks of each section, and what a missing marker at each search leaves.
#include "scrape/post_reader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/board_state.h"
#include "tests/scrape/post_page_fixture.h"
#include "tests/support/case_name.h"

namespace {

using postpage::CommentMarkup;
using postpage::Name;
using postpage::Page;
using postpage::PostText;
using postpage::Text;

// Runs the post reader over whole pages and compares the post text it writes with the text
// expected from the same pieces. The buffer is filled with a byte other than zero first, so the
// terminator found at the returned length must have been written by the reader. The result is
// built from that length, not up to the first zero, so a stray zero inside the text would fail the
// comparison. The tests cover the text's layout, then the markup rules of each section, then what
// remains when the page ends early.
std::string Read(const std::string& page) {
    std::vector<char> postText(kBufferSize, '\x7F');
    int length = ReadPost(page.c_str(), postText.data());
    EXPECT_GE(length, 0);
    EXPECT_EQ(postText[static_cast<std::size_t>(length)], '\0');
    return std::string(postText.data(), static_cast<std::size_t>(length));
}

TEST(PostReader, AssemblesAuthorTitleBodyAndComments) {
    std::string page = Page(Name("kim"), ">Hello there", ">First line<br>Second line",
                            {{Name("lee"), Text("nice")}, {Name("park"), Text("<b>bold</b> one")}});
    // Spelled out piece by piece instead of through PostText, so the layout that helper assumes is
    // itself checked once.
    std::string expected = postpage::kAuthorLabel + "kim" + " \r\n" + postpage::kTitleLabel +
                           "Hello there" + postpage::kSeparator + "First line\r\nSecond line" +
                           postpage::kSeparator + "[lee] nice\r\n" + "[park] bold one\r\n";
    EXPECT_EQ(Read(page), expected);
}

TEST(PostReader, FixedPiecesHaveTheirBytes) {
    EXPECT_EQ(postpage::kAuthorLabel, "\xC0\xCC\xB8\xA7\x20\x3A\x20");
    EXPECT_EQ(postpage::kTitleLabel, "\xC1\xA6\xB8\xF1\x20\x3A");
    // 3 bytes for " \r\n", 14 * 2 for the line and 2 for the line break make 33.
    EXPECT_EQ(postpage::kSeparator.size(), 33u);
    std::string text = Read(Page(Name("a"), ">t", ">b", {}));
    // The label takes 7 bytes, the name 1 and " \r\n" 3, so the title line starts at byte 11.
    EXPECT_EQ(text.substr(0, 11), "\xC0\xCC\xB8\xA7 : a \r\n");
    EXPECT_EQ(text.substr(11, 7), "\xC1\xA6\xB8\xF1 :t");  // no blank after the colon
}

// The separator behind the body does not depend on there being comments.
TEST(PostReader, WithoutCommentRowsEndsWithTheSecondSeparator) {
    std::string text = Read(Page(Name("a"), ">t", ">body", {}));
    EXPECT_EQ(text, PostText("a", "t", "body", {}));
}

TEST(PostReader, EmptyCommentTextGivesNameBlankAndLineBreak) {
    EXPECT_EQ(Read(Page(Name("a"), ">t", ">b", {{Name("c"), "\">"}})), PostText("a", "t", "b", {{"c", ""}}));
}

// Copying is off until a '>' is met, and that character itself is not copied. In the first page
// the '>' after x starts it, so the rest of the argument, y')", lands in front of the name. In the
// second page the '<' changes nothing, because copying is still off.
TEST(PostReader, AuthorTextBeginsAfterTheFirstGreaterThanBehindNameSearch) {
    // A '>' inside the quoted argument already switches copying on.
    EXPECT_EQ(Read(Page("('x>y')\">Kim</a> <i>(k)</i>", ">t", ">b", {})),
              PostText("y')\"Kim (k)", "t", "b", {}));
    EXPECT_EQ(Read(Page("('x<y')\">Kim</a>", ">t", ">b", {})), PostText("Kim", "t", "b", {}));
}

// The entities and tags of each section, through whole pages.
struct SectionCase {
    const char* name;
    std::string author, title, body;  // text markup behind each cell's '>'
    // Unlike the three texts above, this markup is used as it stands, so each case brings its own
    // '>' to start the copying.
    CommentMarkup comment;
    std::string expectedAuthor, expectedTitle, expectedBody, expectedName, expectedText;
};

class PostSections : public ::testing::TestWithParam<SectionCase> {};

TEST_P(PostSections, GiveTheirTexts) {
    const SectionCase& c = GetParam();
    // The fixed argument and the '>' put in front here switch copying on, so each case begins
    // directly with the text under test.
    std::string page = Page("('a')\">" + c.author, ">" + c.title, ">" + c.body, {c.comment});
    EXPECT_EQ(Read(page), PostText(c.expectedAuthor, c.expectedTitle, c.expectedBody,
                                   {{c.expectedName, c.expectedText}}));
}

// After a dropped "&nbsp;" the next character is copied unexamined, so the second of a pair
// survives. In the body, blanks go in pairs: three leave one, four leave none. Only "<br>" and
// "<BR>" become line breaks there; "<Br>" and "<br/>" vanish like other tags. In the last case the
// "<br>" inside an open tag still gives its line break, and its '>' starts the copying, so "yz"
// follows.
INSTANTIATE_TEST_SUITE_P(
    PostReader, PostSections,
    ::testing::Values(
        SectionCase{"NbspDroppedOutsideComments", "a&nbsp;b", "c&nbsp;d", "e&nbsp;f",
                    {"('n')\">g&nbsp;h", "\">i&nbsp;j"}, "ab", "cd", "ef", "g&nbsp;h", "i&nbsp;j"},
        SectionCase{"SecondNbspOfAPairKept", "a&nbsp;&nbsp;b", "c&nbsp;&nbsp;d", "e&nbsp;&nbsp;f",
                    {"('n')\">&nbsp;&nbsp;", "\">&nbsp;&nbsp;"}, "a&nbsp;b", "c&nbsp;d", "e&nbsp;f",
                    "&nbsp;&nbsp;", "&nbsp;&nbsp;"},
        SectionCase{"AmpOnlyInBodyAndComments", "a&amp;b", "c&amp;d", "e&amp;f",
                    {"('n')\">g&amp;h", "\">i&amp;j"}, "a&amp;b", "c&amp;d", "e&f", "g&h", "i&j"},
        SectionCase{"LineBreakTagsOnlyInTheBody", "a<br>b", "c<BR>d", "e<br>f<BR>g<Br>h<br/>i",
                    {"('n')\">j<br>k", "\">l<BR>m"}, "ab", "cd", "e\r\nf\r\nghi",
                    "jk", "lm"},
        SectionCase{"BlanksInPairsOnlyInTheBody", "a  b", "c   d", "e  f   g    h",
                    {"('n')\">i  j", "\">k   l"}, "a  b", "c   d", "ef gh", "i  j", "k   l"},
        SectionCase{"TabsDroppedOnlyInTheBody", "a\tb", "c\td", "e\tf\t<b>g</b>\t\th",
                    {"('n')\">i\tj", "\">k\tl"}, "a\tb", "c\td", "efgh", "i\tj", "k\tl"},
        SectionCase{"LineBreakWhileCopyingIsOff", "a", "b", "<i title=x<br>y>z",
                    {"('n')\">c", "\">d"}, "a", "b", "\r\nyz", "c", "d"}),
    CaseName());

// The body ends 8 bytes before the end marker, which is exactly the usual "</span><", so normally
// none of that shows.
TEST(PostReader, BodyLastStepCarriedIntoTheEightBytes) {
    // The 8 bytes before the end marker are "Z1234567": an "&nbsp;" that ends the
    // body carries its step onto 'Z'.
    EXPECT_EQ(Read(Page(Name("a"), ">t", ">ab&nbsp;", {}, "Z1234567")), PostText("a", "t", "abZ", {}));
    EXPECT_EQ(Read(Page(Name("a"), ">t", ">ab", {}, "Z1234567")), PostText("a", "t", "ab", {}));
    // The entity straddles the body's end: '&' is its last byte and "amp;" lies in the eight. One
    // '&' comes out and nothing of what follows.
    EXPECT_EQ(Read(Page(Name("a"), ">t", ">ab&", {}, "amp;Z123")), PostText("a", "t", "ab&", {}));
}

TEST(PostReader, EmptyPageGivesTheEmptyText) { EXPECT_EQ(Read(""), ""); }

// --- A marker missing at each search ---

// The page is cut inside the marker (its first bytes stay) found from `after`, so
// the search for it finds nothing from there on.
struct MissingCase {
    const char* name;
    const char* after;
    const char* marker;
    std::string expected;
};

class PostMissingMarker : public ::testing::TestWithParam<MissingCase> {};

// Two comments, so that a cut in the second also shows the first one kept whole.
const std::vector<CommentMarkup> kComments = {{Name("c1"), Text("one")}, {Name("c2"), Text("two")}};
const std::string kAuthorLine = postpage::kAuthorLabel + "kim \r\n";
const std::string kTitleLine = postpage::kTitleLabel + "T" + postpage::kSeparator;
const std::string kBodyPart = "B" + postpage::kSeparator;

// The reader keeps what it wrote before the failing search; there is no roll-back to an empty
// text.
TEST_P(PostMissingMarker, KeepsThePiecesBeforeIt) {
    const MissingCase& c = GetParam();
    std::string page = Page(Name("kim"), ">T", ">B", kComments);
    std::size_t from = page.find(c.after);
    ASSERT_NE(from, std::string::npos);
    std::size_t at = page.find(c.marker, from);
    ASSERT_NE(at, std::string::npos);
    // Leaves the marker without its last byte as the end of the page, so a search accepting a
    // partial match would be noticed.
    page.resize(at + std::string(c.marker).size() - 1);
    EXPECT_EQ(Read(page), c.expected);
}

// A named constant, because MissingCase stores only the pointer from c_str(); a temporary string
// would be gone before the tests run.
const std::string kCommentRowMarker =
    "tr onmouseover=\"this.style.backgroundColor='#F2F0F9'\" onmouseout=\"this.style.backgroundColor=''\"";

// Author, title and body are written only once their end is found, so a missing end leaves not
// even the label. A comment goes out in two steps: the name in brackets as soon as its "</span>"
// is found, then blank, text and line break. A page cut in the second text therefore ends in a
// bare "[c2]".
INSTANTIATE_TEST_SUITE_P(
    PostReader, PostMissingMarker,
    ::testing::Values(
        MissingCase{"AuthorAnchor", "<html>", "\xB4\xD0\xB3\xD7\xC0\xD3", ""},
        MissingCase{"AuthorStart", "<html>", "nameSearch", ""},
        MissingCase{"AuthorEnd", "nameSearch", "</td>", ""},
        MissingCase{"TitleAnchor", "</tr>", "\xC1\xA6 \xB8\xF1", kAuthorLine},
        MissingCase{"TitleStart", "</tr>", "td align=left", kAuthorLine},
        MissingCase{"TitleEnd", "td align=left", "</td>", kAuthorLine},
        MissingCase{"BodyStart", "td align=left", "span style=line-height:160", kAuthorLine + kTitleLine},
        MissingCase{"BodyEnd", "line-height", "div align=right style=font-family",
                    kAuthorLine + kTitleLine},
        MissingCase{"Scrap", "div align", "\xBD\xBA\xC5\xA9\xB7\xA6", kAuthorLine + kTitleLine + kBodyPart},
        MissingCase{"Refresh", "div align", "\xBB\xF5\xB7\xCE\xB0\xED\xC4\xA7",
                    kAuthorLine + kTitleLine + kBodyPart},
        MissingCase{"FirstCommentRow", "div align", kCommentRowMarker.c_str(),
                    kAuthorLine + kTitleLine + kBodyPart},
        MissingCase{"SecondRowName", ">one", "nameSearch",
                    kAuthorLine + kTitleLine + kBodyPart + "[c1] one\r\n"},
        MissingCase{"SecondRowNameEnd", ">one", "</span>",
                    kAuthorLine + kTitleLine + kBodyPart + "[c1] one\r\n"},
        MissingCase{"SecondRowTextStart", "('c2')", "word-break:break-all",
                    kAuthorLine + kTitleLine + kBodyPart + "[c1] one\r\n[c2]"},
        MissingCase{"SecondRowTextEnd", ">two", "</td>",
                    kAuthorLine + kTitleLine + kBodyPart + "[c1] one\r\n[c2]"},
        MissingCase{"AfterTheLastRow", ">two", "</tr>",
                    kAuthorLine + kTitleLine + kBodyPart + "[c1] one\r\n[c2] two\r\n"}),
    CaseName());

// Here the page is complete and only the case of one marker differs, so the row start and the
// later cells are all present, yet nothing of the second comment is written, not even its bracket.
TEST(PostReader, SecondRowWithoutNameSearchEndsBeforeIt) {
    std::string page = Page(Name("kim"), ">T", ">B", kComments);
    std::size_t second = page.find("nameSearch('c2')");
    page.replace(second, 10, "nameSEARCH");
    // From the second row marker the name search finds nothing more.
    EXPECT_EQ(Read(page), kAuthorLine + kTitleLine + kBodyPart + "[c1] one\r\n");
}

}  // namespace
