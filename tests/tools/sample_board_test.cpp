// The sample board is the oracle of the reader tests, so its pages are read here
// by a plain reading of their own, in UTF-8 and once more after conversion to code
// page 949 as the program sees them, and must give exactly the models.
#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <set>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/build_hosts.h"
#include "tests/support/case_name.h"
#include "tools/sample_board/sample_board.h"

namespace {

constexpr std::size_t kPageRoom = 64999;  // the page buffer's bytes before its NUL
constexpr std::size_t npos = std::string::npos;

// Opens a list row. It is compared byte for byte and is plain ASCII, so the same text serves for
// pages in UTF-8 and in code page 949.
const char kRowStart[] =
    "<tr onMouseOver=this.style.backgroundColor='#F2F0F9' onMouseOut=this.style.backgroundColor=''>";
// Opens a comment row on a post page. Its lower-case names and quoted values keep it apart from
// kRowStart, and it leaves out the leading '<'.
const char kCommentRow[] =
    "tr onmouseover=\"this.style.backgroundColor='#F2F0F9'\" onmouseout=\"this.style.backgroundColor=''\"";

// The address of a picture that stands before the rows of a list page; ReadListPage looks for rows
// only after it. It depends on the host, so a page made for one host has no anchor when read for
// another.
std::string Anchor(std::string_view staticHost) {
    return "http://" + std::string(staticHost) + "/gallery/skin/quenvale_skin/list_right.gif";
}

// UTF-8 to code page 949; fails the test on anything the code page lacks.
std::string ToCp949(const std::string& utf8) {
    iconv_t cd = iconv_open("CP949", "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    // Code page 949 takes one byte for ASCII and two for other characters, which need at least two
    // in UTF-8, so the output never outgrows the input.
    std::string out(utf8.size() + 1, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* to = out.data();
    std::size_t outLeft = out.size();
    // iconv moves both pointers and lowers both counts as it goes. After a failure inLeft
    // therefore tells how far it came, which gives the byte in the message.
    std::size_t done = iconv(cd, &in, &inLeft, &to, &outLeft);
    EXPECT_NE(done, static_cast<std::size_t>(-1)) << "not convertible at byte " << (utf8.size() - inLeft);
    iconv_close(cd);
    // Cuts off the room that was not used: "공지" is 6 bytes, gets 7 of room, fills 4 and leaves 3.
    out.resize(out.size() - outLeft);
    return out;
}

// Takes the number of following bytes from the lead byte, gathers the code point six bits at a
// time and then checks its range. A following byte in the lead's place, such as 0x80, matches none
// of the patterns and is refused.
bool ValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t more = 0;
        unsigned code = lead;
        if (lead >= 0x80) {
            if ((lead & 0xE0) == 0xC0) {
                more = 1, code = lead & 0x1F;
            } else if ((lead & 0xF0) == 0xE0) {
                more = 2, code = lead & 0x0F;
            } else if ((lead & 0xF8) == 0xF0) {
                more = 3, code = lead & 0x07;
            } else {
                return false;
            }
        }
        // The text must still hold the lead and all its following bytes; a character cut off at
        // the end is invalid.
        if (text.size() - i <= more) return false;
        for (std::size_t k = 1; k <= more; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3F);
        }
        // Indexed by the number of following bytes, this is the least code that needs that many.
        // C0 80 decodes to 0 with one following byte, and 0 is below 0x80, so the overlong form is
        // refused. Surrogates and codes above 0x10FFFF are refused as well.
        static const unsigned kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (code < kLeast[more] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
        i += more + 1;
    }
    return true;
}

// Counts matches that do not overlap, from the given position on. The text sought must not be
// empty, since the search moves on by its length.
std::size_t Count(const std::string& text, std::string_view what, std::size_t from = 0) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what, from); at != npos; at = text.find(what, at + what.size())) ++count;
    return count;
}

// ---- A plain reading of the pages, step by step as the readers make it ----

// The fixed texts of the readings, in the encoding of the page read.
struct Texts {
    std::string notice = "공지";
    std::string nickname = "닉네임";
    std::string titleLabel = "제 목";
    std::string scrap = "스크랩";
    std::string refresh = "새로고침";
    std::string namePiece = "이름 : ";
    std::string titlePiece = "제목 :";
    std::string separator = " \r\n━━━━━━━━━━━━━━\r\n";

    // The values are matched to the members by position, so this list must keep the order in which
    // the members are declared.
    Texts Cp949() const {
        return {ToCp949(notice),    ToCp949(nickname),  ToCp949(titleLabel), ToCp949(scrap),
                ToCp949(refresh),   ToCp949(namePiece), ToCp949(titlePiece), ToCp949(separator)};
    }
};

// Chooses what Extract does besides dropping tags. Cell skips &nbsp; and leaves &amp; alone; Body
// skips &nbsp;, turns breaks into line ends, drops pairs of blanks and shortens &amp; to &;
// Comment shortens &amp; but keeps &nbsp; and blanks.
enum class Step { Cell, Body, Comment };

// The position is checked first because compare throws for one past the end of the page. Text that
// runs out before what does simply fails to match.
bool At(const std::string& page, std::size_t at, std::string_view what) {
    return at <= page.size() && page.compare(at, what.size(), what) == 0;
}

// Copies the text between tags in a range of the page. Nothing is copied before the first '>', so
// a range may begin in the middle of a tag: "tahoma color=000000>12" gives "12". That is why the
// callers can pass the position of a marker they found inside a tag.
std::string Extract(const std::string& page, std::size_t start, std::size_t end, Step step) {
    std::string out;
    bool copying = false;
    std::size_t p = start;
    while (p < end) {
        // Skips one &nbsp; and then handles the next character as it stands. Of two in a row the
        // second is therefore copied as text: "&nbsp;&nbsp;x" gives "&nbsp;x". Making this a loop
        // would change what the models are compared with.
        if (step != Step::Comment && At(page, p, "&nbsp;")) p += 6;
        if (step == Step::Body && (At(page, p, "<BR>") || At(page, p, "<br>"))) {
            out += "\r\n";
            // Stops on the '>' of the tag, which is then handled below and turns copying on again.
            // A "<br />" does not match and is dropped like other tags, without a line end.
            p += 3;
        }
        // The skips above can carry p to the end of the page, where a NUL stands in for the
        // missing character.
        char b = p < page.size() ? page[p] : '\0';
        // Blanks are dropped in pairs, so the result depends on their number: two leave none,
        // three leave one and four leave none.
        if (step == Step::Body && b == ' ' && p + 1 < page.size() && page[p + 1] == ' ') {
            p += 2;
            continue;
        }
        if (step == Step::Body) {
            EXPECT_NE(b, '\t') << "a tab in a body";
        }
        if (b == '<') {
            copying = false;
        } else if (b == '>') {
            copying = true;
        } else if (copying) {
            out += b;
        }
        // The '&' has already been copied, so passing over "amp;" leaves just that character. With
        // Cell the entity stays whole.
        if (step != Step::Cell && b == '&' && At(page, p + 1, "amp;")) p += 4;
        ++p;
    }
    return out;
}

// Reads the leading digits and ignores what follows them; text without a number gives 0.
int ReadNumber(const std::string& text) {
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

// An empty title means that the reading ended at the title. With a title, anchored tells a page
// that has no anchor from one that merely has no rows.
struct ReadList {
    std::string title;
    bool anchored = false;
    std::vector<sample::ListRow> rows;
};

// Reads a list page: title, anchor, then up to passes rows.
ReadList ReadListPage(const std::string& page, const Texts& texts, std::string_view staticHost, int passes) {
    ReadList list;
    std::size_t titleStart = page.find("<title>");
    if (titleStart == npos) return list;
    std::size_t titleEnd = page.find("</title>", titleStart);
    if (titleEnd == npos) return list;
    // Seven is the length of "<title>", so the title is taken without its tag.
    list.title = page.substr(titleStart + 7, titleEnd - titleStart - 7);
    if (list.title.empty()) return list;
    std::size_t cursor = page.find(Anchor(staticHost), titleEnd);
    if (cursor == npos) return list;
    list.anchored = true;
    for (int pass = 0; pass < passes; ++pass) {
        // A failed search is handed on as npos through the chain, so testing numberEnd covers all
        // three.
        std::size_t rowStart = page.find(kRowStart, cursor);
        std::size_t numberCell = rowStart == npos ? npos : page.find("tahoma color=000000", rowStart);
        std::size_t numberEnd = numberCell == npos ? npos : page.find("</td>", numberCell);
        if (numberEnd == npos) break;
        sample::ListRow row;
        std::string number = Extract(page, numberCell, numberEnd, Step::Cell);
        // The number cell of a notice holds the word for notice instead of a number, in the
        // encoding given by texts.
        row.notice = number == texts.notice;
        std::size_t titleCell = page.find("td align=left", numberEnd);
        if (titleCell == npos) break;
        std::size_t link = page.find("a href=\"/list.php?id=", titleCell);
        std::size_t postNumber = link == npos ? npos : page.find("&no=", link);
        // An ordinary row's title range starts at "&no=" inside the link's tag, and Extract skips
        // the rest of that tag. A notice is read from the start of its cell, so it does not depend
        // on a link being found.
        std::size_t rangeStart = row.notice ? titleCell : postNumber;
        if (rangeStart == npos) break;
        std::size_t rangeEnd = page.find("</td>", rangeStart);
        if (rangeEnd == npos) break;
        // The link is searched for without an end, so for a notice without one it may belong to a
        // later row. A position past the end of this cell is not used, and postNumber keeps its
        // default.
        if (postNumber != npos && postNumber < rangeEnd) {
            // The digits begin after the four bytes of "&no=" and end at the next '&' or, failing
            // that, at the end of the cell. In the second case the piece holds more than the
            // number, as in 123" class=list_title>, and ReadNumber stops at the quote.
            std::size_t digitsEnd = std::min(page.find('&', postNumber + 4), rangeEnd);
            row.postNumber = ReadNumber(page.substr(postNumber + 4, digitsEnd - postNumber - 4));
        }
        row.number = row.notice ? 0 : ReadNumber(number);
        row.title = Extract(page, rangeStart, rangeEnd, Step::Cell);
        std::size_t authorCell = page.find("td nowrap  align=\"center\"", rangeEnd);
        std::size_t authorEnd = authorCell == npos ? npos : page.find("</td>", authorCell);
        if (authorEnd == npos) break;
        // Thirteen bytes in is still inside the td tag, so Extract drops the rest of it up to the
        // '>'.
        row.author = Extract(page, authorCell + 13, authorEnd, Step::Cell);
        list.rows.push_back(row);
        // The next row is looked for after this author cell, so a row is not read twice. A break
        // above leaves the rows already read in the list and drops the unfinished one.
        cursor = authorEnd;
    }
    return list;
}

// The text is put together while the page is read, in the form that sample::PostText gives, and
// post holds the same pieces separately for comparison with the model.
struct ReadPost {
    std::string text;
    sample::PostModel post;
};

// Reads a post page into the post text and its pieces.
ReadPost ReadPostPage(const std::string& page, const Texts& texts) {
    ReadPost read;
    // Set to true only when the name cell is found, so an error page gives an unreadable post and
    // an empty text.
    read.post.readable = false;
    std::size_t anchor = page.find(texts.nickname);
    std::size_t nameStart = anchor == npos ? npos : page.find("nameSearch", anchor);
    std::size_t nameEnd = nameStart == npos ? npos : page.find("</td>", nameStart);
    if (nameEnd == npos) return read;
    read.post.readable = true;
    read.post.author = Extract(page, nameStart, nameEnd, Step::Cell);
    read.text = texts.namePiece + read.post.author + " \r\n";
    std::size_t label = page.find(texts.titleLabel, nameEnd);
    std::size_t titleStart = label == npos ? npos : page.find("td align=left", label);
    std::size_t titleEnd = titleStart == npos ? npos : page.find("</td>", titleStart);
    // From here on a missing piece ends the reading but keeps what came before. A page without a
    // title still gives the name line.
    if (titleEnd == npos) return read;
    read.post.title = Extract(page, titleStart, titleEnd, Step::Cell);
    read.text += texts.titlePiece + read.post.title + texts.separator;
    std::size_t bodyStart = page.find("span style=line-height:160", titleEnd);
    std::size_t bodyMark = bodyStart == npos ? npos : page.find("div align=right style=font-family", bodyStart);
    if (bodyMark == npos) return read;
    // The body ends eight bytes before the mark, and those bytes are not read as part of it. The
    // search for the comments goes on from the mark itself.
    read.post.body = Extract(page, bodyStart, bodyMark - 8, Step::Body);
    read.text += read.post.body + texts.separator;
    std::size_t scrap = page.find(texts.scrap, bodyMark);
    // Comment rows count only after both labels, found in this order, so similar markup further up
    // the page is not taken for a comment.
    std::size_t refresh = scrap == npos ? npos : page.find(texts.refresh, scrap);
    std::size_t row = refresh == npos ? npos : page.find(kCommentRow, refresh);
    while (row != npos) {
        std::size_t start = page.find("nameSearch", row);
        std::size_t end = start == npos ? npos : page.find("</span>", start);
        if (end == npos) break;
        sample::Comment comment;
        comment.name = Extract(page, start, end, Step::Comment);
        // The name goes into the text before the comment's own cell is looked for. If that cell is
        // missing, the text ends with "[name]" and no comment is added to the list.
        read.text += "[" + comment.name + "]";
        start = page.find("word-break:break-all", end);
        end = start == npos ? npos : page.find("</td>", start);
        if (end == npos) break;
        comment.text = Extract(page, start, end, Step::Comment);
        // The blank and the line end are written for an empty comment too, which then reads
        // "[name] \r\n".
        read.text += " " + comment.text + "\r\n";
        read.post.comments.push_back(comment);
        // Continues after the comment's cell; when no further row is found, npos ends the loop.
        row = page.find(kCommentRow, end);
    }
    return read;
}

// ---- Comparing readings with models ----

void ExpectRowsEqual(const std::vector<sample::ListRow>& read, const std::vector<sample::ListRow>& model,
                     std::string_view where) {
    // A failed ASSERT returns from this function, which keeps the loop from indexing past the
    // shorter list. The caller goes on with its own checks.
    ASSERT_EQ(read.size(), model.size()) << where;
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(std::string(where) + " row " + std::to_string(i));
        EXPECT_EQ(read[i].notice, model[i].notice);
        EXPECT_EQ(read[i].number, model[i].number);
        EXPECT_EQ(read[i].postNumber, model[i].postNumber);
        EXPECT_EQ(read[i].title, model[i].title);
        EXPECT_EQ(read[i].author, model[i].author);
    }
}

// Works on its own copy and converts only the two text fields; numbers and the notice mark do not
// depend on the encoding.
std::vector<sample::ListRow> Cp949Rows(std::vector<sample::ListRow> rows) {
    for (sample::ListRow& row : rows) {
        row.title = ToCp949(row.title);
        row.author = ToCp949(row.author);
    }
    return rows;
}

// Reads a list page in both encodings, every row of it, and checks it against the model.
void ExpectListReadsAsModel(std::string_view boardId, int page) {
    std::string where = std::string(boardId) + " page " + std::to_string(page);
    std::string utf8 = sample::ListPage(boardId, page);
    sample::ListModel model = sample::ListOf(boardId, page);
    // The cut is made before the conversion to code page 949, so it must not fall inside a
    // character, or ToCp949 fails the test.
    if (utf8.size() > kPageRoom) utf8.resize(kPageRoom);  // as much as the program keeps
    // The limit of 1000 passes is far above the rows of a page, so the reading ends where the rows
    // do and a surplus row would show as a wrong count.
    ReadList read = ReadListPage(utf8, Texts(), build::kStaticHost, 1000);
    EXPECT_EQ(read.title, model.title) << where;
    ExpectRowsEqual(read.rows, model.rows, where);

    std::string cp949 = ToCp949(utf8);
    ReadList narrow = ReadListPage(cp949, Texts().Cp949(), build::kStaticHost, 1000);
    EXPECT_EQ(narrow.title, ToCp949(model.title)) << where;
    ExpectRowsEqual(narrow.rows, Cp949Rows(model.rows), where + " (code page 949)");
}

void ExpectPostReadsAsModel(std::string_view boardId, int postNumber) {
    std::string where = std::string(boardId) + " post " + std::to_string(postNumber);
    SCOPED_TRACE(where);
    std::string utf8 = sample::PostPage(boardId, postNumber);
    sample::PostModel model = sample::PostOf(boardId, postNumber);
    if (utf8.size() > kPageRoom) utf8.resize(kPageRoom);
    ReadPost read = ReadPostPage(utf8, Texts());
    EXPECT_EQ(read.post.readable, model.readable);
    EXPECT_EQ(read.post.author, model.author);
    EXPECT_EQ(read.post.title, model.title);
    EXPECT_EQ(read.post.body, model.body);
    // Must hold before the loop, which indexes both lists by the model's count.
    ASSERT_EQ(read.post.comments.size(), model.comments.size());
    for (std::size_t i = 0; i < model.comments.size(); ++i) {
        EXPECT_EQ(read.post.comments[i].name, model.comments[i].name) << "comment " << i;
        EXPECT_EQ(read.post.comments[i].text, model.comments[i].text) << "comment " << i;
    }
    EXPECT_EQ(read.text, sample::PostText(model));
    // The second reading compares the whole text at once, as it contains the author, title, body
    // and comments already checked one by one above.
    EXPECT_EQ(ReadPostPage(ToCp949(utf8), Texts().Cp949()).text, ToCp949(sample::PostText(model)));
}

// ---- The boards ----

struct BoardCase {
    const char* name;
    const char* boardId;
};

// GoogleTest finds this by the argument's type and prints the case's name in its messages instead
// of the bytes of the struct.
void PrintTo(const BoardCase& c, std::ostream* os) {
    *os << c.name;
}

class SampleBoardPages : public ::testing::TestWithParam<BoardCase> {};

TEST_P(SampleBoardPages, ListPagesOneToTenReadAsTheirModels) {
    for (int page = 1; page <= 10; ++page) ExpectListReadsAsModel(GetParam().boardId, page);
}

TEST_P(SampleBoardPages, PostsOfTheFirstPageReadAsTheirModels) {
    sample::ListModel list = sample::ListOf(GetParam().boardId, 1);
    for (const sample::ListRow& row : list.rows) ExpectPostReadsAsModel(GetParam().boardId, row.postNumber);
}

TEST_P(SampleBoardPages, PagesAreValidUtf8WithoutNulAndFitThePageBuffer) {
    const char* id = GetParam().boardId;
    for (int page = 1; page <= 10; ++page) {
        std::string list = sample::ListPage(id, page);
        EXPECT_TRUE(ValidUtf8(list)) << "page " << page;
        EXPECT_EQ(list.find('\0'), npos);
        EXPECT_LT(list.size(), kPageRoom) << "page " << page;
        // A second call must give the same bytes, because the tests make a page and its model in
        // separate calls and compare them.
        EXPECT_EQ(list, sample::ListPage(id, page)) << "the same page twice";
    }
    for (const sample::ListRow& row : sample::ListOf(id, 2).rows) {
        std::string post = sample::PostPage(id, row.postNumber);
        EXPECT_TRUE(ValidUtf8(post)) << "post " << row.postNumber;
        EXPECT_EQ(post.find('\0'), npos);
        EXPECT_LT(post.size(), kPageRoom) << "post " << row.postNumber;
        EXPECT_EQ(post, sample::PostPage(id, row.postNumber));
    }
}

// Full pages hold 20 to 30 row starts after the anchor, with the notices among the
// first; pages of tens of KB; each row start opens exactly one row of the model.
TEST_P(SampleBoardPages, ListPagesHaveTheRowsAndSizeOfARealBoard) {
    const char* id = GetParam().boardId;
    std::string page = sample::ListPage(id, 1);
    sample::ListModel model = sample::ListOf(id, 1);
    std::size_t anchor = page.find(Anchor(build::kStaticHost));
    ASSERT_NE(anchor, npos);
    // ReadListPage takes the first anchor it finds, so a second one would leave it unclear where
    // the rows begin.
    EXPECT_EQ(Count(page, Anchor(build::kStaticHost)), 1u);
    EXPECT_EQ(Count(page, kRowStart, anchor), model.rows.size());
    EXPECT_GE(model.rows.size(), 20u);
    EXPECT_LE(model.rows.size(), 33u);
    EXPECT_GT(page.size(), 20000u);
    bool ordinarySeen = false;
    for (const sample::ListRow& row : model.rows) {
        // Once an ordinary row has been seen, a later notice fails the next check.
        if (!row.notice) ordinarySeen = true;
        EXPECT_FALSE(row.notice && ordinarySeen) << "notices come first";
        EXPECT_GT(row.postNumber, 0);
        EXPECT_LT(ToCp949(row.author).size(), 200u) << "fits an author slot";
    }
    // Numbers count down by one, post numbers by one to three.
    for (std::size_t i = 1; i < model.rows.size(); ++i) {
        // A pair that starts with a notice is passed over, as a notice has no number to count down
        // from; the first pair compared is that of the first two ordinary rows.
        if (model.rows[i - 1].notice) continue;
        EXPECT_EQ(model.rows[i].number, model.rows[i - 1].number - 1);
        int step = model.rows[i - 1].postNumber - model.rows[i].postNumber;
        EXPECT_GE(step, 1);
        EXPECT_LE(step, 5);
    }
    // The reader's 20 passes end on the 20th row start.
    ReadList read = ReadListPage(page, Texts(), build::kStaticHost, 20);
    EXPECT_EQ(read.rows.size(), 20u);
}

// Besides the named boards there are ids the sample has no special name for, one of them with
// capitals, a hyphen and digits. The reserved ids slow and status404 are here as well, because
// their pages must read as ordinary models.
const BoardCase kBoards[] = {
    {"cooking", "cooking"},   {"travel", "travel"},   {"baseball", "baseball"}, {"cat", "cat"},
    {"bicycle", "bicycle"},   {"camping", "camping"}, {"food", "food"},         {"seeded_abc", "abc"},
    {"seeded_long_id", "Quiet_board-2008"},           {"slow", "slow"},         {"status404", "status404"},
};

INSTANTIATE_TEST_SUITE_P(Boards, SampleBoardPages, ::testing::ValuesIn(kBoards), CaseName());

TEST(SampleBoard, KnownBoardsAreOrdinaryAndListed) {
    std::vector<std::string> known = sample::KnownBoards();
    EXPECT_GE(known.size(), 6u);
    for (const std::string& id : known) EXPECT_EQ(sample::KindOf(id), sample::BoardKind::Ordinary) << id;
}

// The reserved ids are matched with their case, so "Error" is an ordinary board. Fifty characters
// are still accepted and fifty-one are not; the empty id and ids with blanks, markup characters,
// quotes or Hangul are invalid.
TEST(SampleBoard, BoardKindsOfReservedAndInvalidIds) {
    EXPECT_EQ(sample::KindOf("error"), sample::BoardKind::Error);
    EXPECT_EQ(sample::KindOf("empty"), sample::BoardKind::Empty);
    EXPECT_EQ(sample::KindOf("slow"), sample::BoardKind::Slow);
    EXPECT_EQ(sample::KindOf("broken"), sample::BoardKind::Broken);
    EXPECT_EQ(sample::KindOf("status404"), sample::BoardKind::Status404);
    EXPECT_EQ(sample::KindOf("huge"), sample::BoardKind::Huge);
    EXPECT_EQ(sample::KindOf("Error"), sample::BoardKind::Ordinary);
    EXPECT_EQ(sample::KindOf(std::string(50, 'a')), sample::BoardKind::Ordinary);
    for (std::string_view id : {"", "a b", "a&b", "a<b", "한글", "x\"y"}) {
        EXPECT_EQ(sample::KindOf(id), sample::BoardKind::Invalid) << id;
    }
    EXPECT_EQ(sample::KindOf(std::string(51, 'a')), sample::BoardKind::Invalid);
}

TEST(SampleBoard, DifferentBoardsAndPagesDiffer) {
    std::set<std::string> pages;
    for (const char* id : {"cooking", "travel", "abc", "abd"}) {
        for (int page : {1, 2, 10}) pages.insert(sample::ListPage(id, page));
    }
    // Four boards with three pages each make 12, and two equal pages would fall together in the
    // set.
    EXPECT_EQ(pages.size(), 12u);
    sample::ListModel abc = sample::ListOf("abc", 1);
    sample::ListModel abd = sample::ListOf("abd", 1);
    // The ids differ only in their last letter. First and last titles are joined so that the two
    // boards may share one of them by chance.
    EXPECT_NE(abc.rows.front().title + abc.rows.back().title, abd.rows.front().title + abd.rows.back().title);
}

// The generated content carries every feature the readers must handle.
TEST(SampleBoard, ContentCoversTheMarkupTheReadersHandle) {
    std::set<std::string> seen;
    // Remembers a feature once it has been seen anywhere. The names must match those in the list
    // at the end letter for letter, or that list reports a feature as missing.
    auto note = [&](bool present, const char* feature) {
        if (present) seen.insert(feature);
    };
    for (const std::string& id : sample::KnownBoards()) {
        for (int page = 1; page <= 10; ++page) {
            std::string markup = sample::ListPage(id, page);
            for (const sample::ListRow& row : sample::ListOf(id, page).rows) {
                note(row.notice, "notice row");
                note(row.title.find("&amp;") != npos, "title keeps &amp;");
                note(row.title.find("&nbsp;") != npos, "title keeps the second &nbsp;");
                note(row.title.find("&quot;") != npos, "title keeps &quot;");
                note(row.title.find(" [") != npos, "title with a comment count");
                note(row.author.find('(') != npos, "guest author with address");
            }
            // Looks for &nbsp; in the raw page, because Extract removes the first one and the
            // model's title no longer shows it.
            note(markup.find("list_title>") != npos && markup.find("&nbsp;", markup.find("list_title>")) != npos,
                 "title markup with &nbsp;");
            note(markup.find("\" class=list_title>") != npos, "link ending with the post number");
            // The two link forms end the post number differently, one with a quote and one with
            // '&', and ReadListPage must cope with both.
            note(markup.find("&page=" + std::to_string(page) + "\" class=list_title>") != npos,
                 "link with a parameter after the post number");
            note(markup.find("class=list_name><a href=") != npos, "author that is a link");
        }
    }
    int postsWithoutComments = 0;
    for (const std::string& id : sample::KnownBoards()) {
        for (int page = 1; page <= 3; ++page) {
            for (const sample::ListRow& row : sample::ListOf(id, page).rows) {
                std::string markup = sample::PostPage(id, row.postNumber);
                sample::PostModel post = sample::PostOf(id, row.postNumber);
                std::size_t body = markup.find("span style=line-height:160");
                std::size_t end = markup.find("div align=right style=font-family");
                // Takes the body as markup, since the breaks, entities and pictures looked for
                // here are changed or gone in the model's body.
                std::string bodyMarkup = markup.substr(body, end - body);
                note(bodyMarkup.find("<br>") != npos, "body <br>");
                note(bodyMarkup.find("<BR>") != npos, "body <BR>");
                note(bodyMarkup.find("<br />") != npos, "body <br />");
                note(bodyMarkup.find("<br>\r\n") != npos || bodyMarkup.find("<BR>\r\n") != npos,
                     "body with the page's own line breaks");
                note(bodyMarkup.find("   ") != npos, "body with three blanks");
                note(bodyMarkup.find(".  ") != npos, "body with two blanks");
                // Both are needed: the entity in the markup and the plain character it becomes in
                // the model.
                note(bodyMarkup.find("&amp;") != npos && post.body.find('&') != npos, "body &amp;");
                note(bodyMarkup.find("&nbsp;") != npos, "body &nbsp;");
                note(bodyMarkup.find("<img") != npos, "body picture");
                // Adds 1 for a post without comments and 0 for others.
                postsWithoutComments += post.comments.empty();
                for (const sample::Comment& comment : post.comments) {
                    note(comment.text.empty(), "empty comment text");
                    note(comment.text.find("&nbsp;") != npos, "comment keeps &nbsp;");
                    note(comment.text.find("  ") != npos, "comment keeps blank runs");
                    note(comment.text.find('&') != npos && comment.text.find("&nbsp;") == npos, "comment &");
                    note(comment.name.find('&') != npos, "comment name &");
                }
            }
        }
    }
    EXPECT_GT(postsWithoutComments, 0);
    for (const char* feature :
         {"notice row", "title keeps &amp;", "title keeps the second &nbsp;", "title keeps &quot;",
          "title with a comment count", "guest author with address", "title markup with &nbsp;",
          "link ending with the post number", "link with a parameter after the post number", "author that is a link",
          "body <br>", "body <BR>", "body <br />", "body with the page's own line breaks", "body with three blanks",
          "body with two blanks", "body &amp;", "body &nbsp;", "body picture", "empty comment text",
          "comment keeps &nbsp;", "comment keeps blank runs", "comment &", "comment name &"}) {
        EXPECT_TRUE(seen.count(feature)) << "no sample shows: " << feature;
    }
}

TEST(SampleBoard, BoardTitleWithAnEntityIsKeptAsItStands) {
    EXPECT_EQ(sample::ListOf("food", 1).title, "먹거리 &amp; 맛집 갤러리 - Quenvale");
    EXPECT_EQ(sample::ListOf("cooking", 1).title, "요리 갤러리 - Quenvale");
    EXPECT_EQ(sample::ListOf("abc", 1).title, "abc 갤러리 - Quenvale");
}

// "small" has 47 posts at 20 a page: page 3 holds the last 7 under its notice,
// later pages no rows but still title and anchor.
TEST(SampleBoard, SmallBoardRunsOutOfPosts) {
    // Twenty posts and the notice make 21 rows.
    EXPECT_EQ(sample::ListOf("small", 2).rows.size(), 21u);
    sample::ListModel third = sample::ListOf("small", 3);
    // Two full pages take 40 of the 47 posts, so 7 remain, and the notice makes 8. The numbers
    // count down, so the last row is post number 1.
    ASSERT_EQ(third.rows.size(), 8u);
    EXPECT_EQ(third.rows.back().number, 1);
    sample::ListModel fourth = sample::ListOf("small", 4);
    EXPECT_TRUE(fourth.rows.empty());
    EXPECT_FALSE(fourth.title.empty());
    ReadList read = ReadListPage(sample::ListPage("small", 4), Texts(), build::kStaticHost, 20);
    EXPECT_TRUE(read.anchored);
    EXPECT_TRUE(read.rows.empty());
    ExpectListReadsAsModel("small", 3);
}

// Zero and negative page numbers are taken as page 1 by both the page and its model, so the two
// still agree.
TEST(SampleBoard, PageBelowOneReadsAsPageOne) {
    EXPECT_EQ(sample::ListPage("travel", 0), sample::ListPage("travel", 1));
    EXPECT_EQ(sample::ListOf("travel", -5).rows.size(), sample::ListOf("travel", 1).rows.size());
}

TEST(SampleBoard, ErrorPageHasNoMarkerAtAll) {
    // Different causes lead to the same page: the reserved error board, an id with blanks, a post
    // of the empty board and a post number of 0.
    for (const std::string& page : {sample::ListPage("error", 1), sample::PostPage("error", 5),
                                    sample::ListPage("no such board", 1), sample::PostPage("empty", 3),
                                    sample::PostPage("cooking", 0), sample::ErrorPage()}) {
        EXPECT_EQ(page, sample::ErrorPage());
        // These are texts the readers search for. If one of them stood in the error page, a
        // reading could begin there and return pieces of it.
        for (std::string_view marker : {"<title>", "닉네임", "nameSearch", "list_right.gif", "tahoma color=000000"}) {
            EXPECT_EQ(page.find(marker), npos) << marker;
        }
        EXPECT_TRUE(ValidUtf8(page));
    }
    EXPECT_TRUE(sample::ListOf("error", 1).title.empty());
    EXPECT_TRUE(sample::ListOf("error", 1).rows.empty());
    EXPECT_FALSE(sample::PostOf("error", 5).readable);
    EXPECT_FALSE(sample::PostOf("cooking", -1).readable);
    EXPECT_EQ(sample::PostText(sample::PostOf("empty", 3)), "");
    EXPECT_EQ(ReadPostPage(sample::ErrorPage(), Texts()).text, "");
    EXPECT_TRUE(ReadListPage(sample::ErrorPage(), Texts(), build::kStaticHost, 20).title.empty());
}

// Differs from the error page in that the title and anchor are present, so the reader gets as far
// as looking for rows and finds none.
TEST(SampleBoard, EmptyBoardHasTitleAndAnchorButNoRows) {
    std::string page = sample::ListPage("empty", 1);
    sample::ListModel model = sample::ListOf("empty", 1);
    EXPECT_EQ(model.title, "empty 갤러리 - Quenvale");
    EXPECT_TRUE(model.rows.empty());
    ReadList read = ReadListPage(page, Texts(), build::kStaticHost, 20);
    EXPECT_EQ(read.title, model.title);
    EXPECT_TRUE(read.anchored);
    EXPECT_EQ(Count(page, kRowStart), 0u);
}

TEST(SampleBoard, NotFoundPageHasATitleButNoAnchor) {
    std::string page = sample::NotFoundPage();
    ReadList read = ReadListPage(page, Texts(), build::kStaticHost, 20);
    EXPECT_EQ(read.title, "404 Not Found");
    // The title alone would pass for a board's, so the missing anchor is what tells this page from
    // an empty list.
    EXPECT_FALSE(read.anchored);
    EXPECT_EQ(ReadPostPage(page, Texts()).text, "");
}

// Past the page buffer there is only padding: what the program keeps reads as the model.
TEST(SampleBoard, HugePagesOutgrowThePageBufferAfterTheirRows) {
    std::string list = sample::ListPage("huge", 1);
    EXPECT_GT(list.size(), 80000u);
    EXPECT_TRUE(ValidUtf8(list));
    ExpectListReadsAsModel("huge", 1);
    sample::ListModel model = sample::ListOf("huge", 1);
    int opened = 0;
    for (const sample::ListRow& row : model.rows) {
        // Stops at the fifth row, so at most four of the large posts are made and read.
        if (opened++ == 4) break;
        EXPECT_GT(sample::PostPage("huge", row.postNumber).size(), 80000u);
        ExpectPostReadsAsModel("huge", row.postNumber);
    }
}

TEST(SampleBoard, StaticHostNamesTheAnchor) {
    std::string page = sample::ListPage("cat", 2, "img.sample.test");
    // The host passed in replaces the default one throughout the anchor, so a reader that expects
    // the default finds the title but no rows.
    EXPECT_EQ(page.find(Anchor(build::kStaticHost)), npos);
    EXPECT_EQ(Count(page, Anchor("img.sample.test")), 1u);
    ReadList read = ReadListPage(page, Texts(), "img.sample.test", 1000);
    ExpectRowsEqual(read.rows, sample::ListOf("cat", 2).rows, "cat page 2 on img.sample.test");
    EXPECT_FALSE(ReadListPage(page, Texts(), build::kStaticHost, 20).anchored);
    int post = sample::ListOf("cat", 2).rows.front().postNumber;
    EXPECT_EQ(ReadPostPage(sample::PostPage("cat", post, "img.sample.test"), Texts()).text,
              sample::PostText(sample::PostOf("cat", post)));
    // Naming the default host gives the same page as leaving it out.
    EXPECT_EQ(sample::ListPage("cat", 2, build::kStaticHost), sample::ListPage("cat", 2));
}

TEST(SampleBoard, BenchmarkPagesAreAboutSixtyKilobytes) {
    std::string list = sample::BenchmarkListPage();
    std::string post = sample::BenchmarkPostPage();
    // The benchmark pages are ordinary sample pages under fixed ids, so the readers' checks hold
    // for them too.
    EXPECT_EQ(list, sample::ListPage(sample::kBenchmarkBoard, sample::kBenchmarkPage));
    EXPECT_EQ(post, sample::PostPage(sample::kBenchmarkBoard, sample::BenchmarkPostNumber()));
    EXPECT_GE(list.size(), 55000u);
    EXPECT_LT(list.size(), kPageRoom);
    EXPECT_GE(post.size(), 55000u);
    EXPECT_LT(post.size(), kPageRoom);
    sample::ListModel rows = sample::ListOf(sample::kBenchmarkBoard, sample::kBenchmarkPage);
    EXPECT_EQ(rows.rows.size(), 32u);
    // The benchmark's post is the third row of its list page, and the two must be kept together
    // when the sample changes.
    EXPECT_EQ(rows.rows[2].postNumber, sample::BenchmarkPostNumber());
    sample::PostModel model = sample::PostOf(sample::kBenchmarkBoard, sample::BenchmarkPostNumber());
    EXPECT_EQ(model.comments.size(), 30u);
    EXPECT_GT(model.body.size(), 20000u);
    ExpectPostReadsAsModel(sample::kBenchmarkBoard, sample::BenchmarkPostNumber());
}

// The post text is exactly the readers' pieces in order.
TEST(SampleBoard, PostTextAssemblesThePieces) {
    sample::PostModel post;
    post.author = "ㅇㅇ(1.2)";
    post.title = "제목&amp;";
    post.body = "a\r\nb";
    const std::string separator = " \r\n━━━━━━━━━━━━━━\r\n";
    // An entity in the title is kept as it stands, and the separator follows both the title and
    // the body, even when there are no comments.
    EXPECT_EQ(sample::PostText(post), "이름 : ㅇㅇ(1.2) \r\n제목 :제목&amp;" + separator + "a\r\nb" + separator);
    post.comments = {{"가", "나&nbsp;"}, {"다", ""}};
    EXPECT_EQ(sample::PostText(post), "이름 : ㅇㅇ(1.2) \r\n제목 :제목&amp;" + separator + "a\r\nb" + separator +
                                          "[가] 나&nbsp;\r\n[다] \r\n");
    // In code page 949 each of the 14 line characters takes two bytes: 3 for the blank and line
    // end, 28 for the line and 2 for the last line end make 33.
    EXPECT_EQ(ToCp949(separator).size(), 33u);
    // An unreadable post gives no text at all, although its other fields are still filled.
    post.readable = false;
    EXPECT_EQ(sample::PostText(post), "");
}

}  // namespace
