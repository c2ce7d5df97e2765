// List pages of the sample board and the model of what the list reader takes from them.
#include <string>

#include "tools/sample_board/board_profile.h"
#include "tools/sample_board/content.h"
#include "tools/sample_board/page_parts.h"
#include "tools/sample_board/sample_board.h"
#include "tools/sample_board/seed.h"

namespace sample {

namespace {

// BestBox starts its rows with the same text, so this alone does not mark a row of the list.
constexpr char kRowStart[] =
    "<tr onMouseOver=this.style.backgroundColor='#F2F0F9' onMouseOut=this.style.backgroundColor=''>\n";

// The ordinary post indexes a page shows: [first, last).
struct PageSpan {
    int first = 0;
    int last = 0;
    bool Empty() const { return first >= last; }
};

// For "small", 47 posts at 20 a page, page 3 gives [40, 47) and page 4 an empty span.
PageSpan SpanOf(const BoardProfile& board, int page) {
    if (page < 1) page = 1;
    PageSpan span;
    // Multiplied in 64 bits because a large page number would overflow int. The test below then
    // keeps first under totalPosts, so the casts back lose nothing.
    long long first = static_cast<long long>(page - 1) * board.rowsPerPage;
    if (first >= board.totalPosts) return span;
    span.first = static_cast<int>(first);
    span.last = static_cast<int>(std::min<long long>(first + board.rowsPerPage, board.totalPosts));
    return span;
}

// The link to a post as rows write it: with the page behind the number, or (now
// and then) the number last, closed by the attribute's quote.
std::string PostLink(const BoardProfile& board, int postNumber, int page, bool pageBehind) {
    // The '&' stays raw: the title range of an ordinary row begins on the literal "&no=", which an
    // entity would hide.
    std::string link = "/list.php?id=" + board.id + "&no=" + std::to_string(postNumber);
    if (pageBehind) link += "&page=" + std::to_string(page);
    return link;
}

// Empty for no comments; AppendRow tests for that, so markup and model both leave the count out.
std::string CommentCount(const PostMeta& post) {
    return post.commentCount > 0 ? "[" + std::to_string(post.commentCount) + "]" : "";
}

// Appends one row of the list, its markup to page and what the reader takes from it to row.
void AppendRow(const BoardProfile& board, const PostMeta& post, int displayNumber, int page,
               std::string_view staticHost, std::string& out, ListRow& row) {
    std::string host(staticHost);
    // A seed of its own, so the form of the link has no effect on what MetaOf draws for the post.
    Seed seed = SeedFor(board.id, "row", post.number);
    bool pageBehind = !seed.Chance(20);
    std::string count = CommentCount(post);

    out += kRowStart;
    out += "<td align=center height=26><font style=\"font-size:8pt\" face=tahoma color=000000>";
    out += post.notice ? "<b>공지</b>" : std::to_string(displayNumber);
    out += "</font></td>\n";

    // The first match wins: a hot post with a picture gets icon_pic.
    const char* icon = post.notice ? "icon_notice" : post.picture ? "icon_pic" : post.hot ? "icon_hot" : "icon_txt";
    out += "<td align=left style=\"padding-left:5px;word-break:break-all\"><img src=\"http://" + host +
           "/gallery/skin/quenvale_skin/" + icon + ".gif\" width=13 height=13 align=absmiddle border=0>&nbsp;";
    out += "<a href=\"" + PostLink(board, post.number, page, pageBehind) + "\" class=" +
           (post.notice ? "list_notice" : "list_title") + ">";
    out += post.notice ? "<b>" + post.title.Markup() + "</b>" : post.title.Markup();
    out += "</a>";
    // The blank before the span has to match the one put into row.title below; three comments read
    // as " [3]" behind the title in both.
    if (!count.empty()) out += " <span class=list_cmt>" + count + "</span>";
    out += "</td>\n";

    out += "<td nowrap  align=\"center\" class=list_name>" + ListAuthorCell(post.author, staticHost) + "</td>\n";
    out += "<td align=center><font style=\"font-size:8pt\" face=tahoma>" + ListDate(post.minutesBack) +
           "</font></td>\n";
    out += "<td align=center><font style=\"font-size:8pt\" face=tahoma>" + std::to_string(post.hits) +
           "</font></td>\n";
    out += "<td align=center><font style=\"font-size:8pt\" face=tahoma>" + std::to_string(post.recommends) +
           "</font></td>\n";
    out += "</tr>\n<tr><td colspan=6 height=1 bgcolor=#EEEEEE></td></tr>\n";

    // The title range begins on "&no=" of an ordinary row and on its title cell for
    // a notice; the "&nbsp;" behind the icon then goes, one step of its own.
    row.notice = post.notice;
    // A notice has no running number and gets 0, while postNumber stays real so that its post can
    // still be looked up.
    row.number = post.notice ? 0 : displayNumber;
    row.postNumber = post.number;
    row.title = post.title.Cell();
    if (!count.empty()) row.title += " " + count;
    row.author = AuthorText(post.author);
}

// The popular-posts box above the list: rows like the list's, before the anchor.
std::string BestBox(const BoardProfile& board, std::string_view staticHost) {
    // Seeded by the board alone, so the box is the same on each page.
    Seed seed = SeedFor(board.id, "best", 0);
    std::string out = "<table width=100% border=0 cellspacing=0 cellpadding=0 class=best_box>\n"
                      "<tr><td colspan=3 class=best_head>개념글 모음</td></tr>\n";
    // An empty board has no index to draw, so its box is just the heading.
    for (int i = 0; i < board.bestRows && board.totalPosts > 0; ++i) {
        // Picks among the newest 3000 posts at most; the same post can come up twice.
        int index = seed.Below(std::min(board.totalPosts, 3000));
        // Goes through the same calls as the list, so title and author agree with the post's own
        // row.
        PostMeta post = MetaOf(board, PostNumberAt(board, index));
        out += kRowStart;
        out += "<td align=center width=40 height=22><font style=\"font-size:8pt\" face=tahoma color=000000>" +
               std::to_string(i + 1) + "</font></td>\n";
        out += "<td align=left style=\"padding-left:5px\"><a href=\"/list.php?id=" + board.id +
               "&no=" + std::to_string(post.number) + "\">" + post.title.Markup() + "</a></td>\n";
        out += "<td nowrap  align=\"center\" width=110>" + ListAuthorCell(post.author, staticHost) + "</td>\n";
        out += "</tr>\n";
    }
    out += "</table>\n";
    return out;
}

// The board header whose right-hand image is the list's anchor.
std::string BoardHeader(const BoardProfile& board, std::string_view staticHost) {
    std::string skin = "http://" + std::string(staticHost) + "/gallery/skin/quenvale_skin/";
    std::string out = "<table width=100% border=0 cellspacing=0 cellpadding=0 style=\"margin-top:8px\">\n<tr>\n";
    out += "<td width=10><img src=\"" + skin + "list_left.gif\" width=10 height=32 border=0></td>\n";
    out += "<td background=\"" + skin +
           "list_bg.gif\" style=\"padding-left:6px\"><font style=\"font-size:11pt;font-weight:bold;color:#3B4890\">" +
           board.name.Markup() + " 갤러리</font> <font style=\"font-size:8pt;color:#888888\">(총 " +
           std::to_string(board.totalPosts) + "개의 글)</font></td>\n";
    // Being the anchor, this image has to stay behind the best box and ahead of the first list
    // row; otherwise popular posts would be read as rows of the list.
    out += "<td width=10 align=right><img src=\"" + skin + "list_right.gif\" width=10 height=32 border=0></td>\n";
    out += "</tr>\n</table>\n";
    return out;
}

// Six columns, in the order AppendRow writes its cells; the colspan=6 rows here, there and in
// BuildListPage depend on that count.
const char kListHead[] =
    "<table width=100% border=0 cellspacing=0 cellpadding=0 class=list_table>\n"
    "<tr class=list_head>\n<td align=center height=28 width=60>번호</td>\n<td align=center>제목</td>\n"
    "<td align=center width=110>글쓴이</td>\n<td align=center width=60>날짜</td>\n"
    "<td align=center width=50>조회</td>\n<td align=center width=50>추천</td>\n</tr>\n"
    "<tr><td colspan=6 height=2 bgcolor=#3B4890></td></tr>\n";

std::string Paging(const BoardProfile& board, int page) {
    long long current = page < 1 ? 1 : page;
    // Rounds up: 47 posts at 20 a page make (47 + 19) / 20 = 3 pages. An empty board has 0, so no
    // page number is written.
    long long pages = (board.totalPosts + board.rowsPerPage - 1) / board.rowsPerPage;
    // First page of the current group of ten: page 23 gives 22 / 10 * 10 + 1 = 21. The link back
    // then leads to 20 and the link onward to 31.
    long long first = (current - 1) / 10 * 10 + 1;
    auto link = [&](long long to, const std::string& text) {
        return "<a href=\"/list.php?id=" + board.id + "&page=" + std::to_string(to) + "\">" + text + "</a>\n";
    };
    std::string out = "<table width=100% border=0 cellspacing=0 cellpadding=0>\n<tr><td align=center height=40 "
                      "class=paging>\n";
    if (first > 1) out += link(first - 1, "[이전 10개]");
    // A current page past the end gets no bold number: with 3 pages, page 4 shows three plain
    // links, and page 15 only the link back to 10.
    for (long long p = first; p < first + 10 && p <= pages; ++p) {
        out += p == current ? "<b>" + std::to_string(p) + "</b>\n" : link(p, std::to_string(p));
    }
    if (first + 10 <= pages) out += link(first + 10, "[다음 10개]");
    out += "</td></tr>\n</table>\n";
    return out;
}

// The ID travels as a hidden field because a GET form replaces the query part of its action with
// its own fields.
std::string SearchForm(const BoardProfile& board, std::string_view staticHost) {
    return "<form name=search_form method=get action=\"/list.php\" onSubmit=\"return list_search()\">\n"
           "<input type=hidden name=id value=\"" + board.id + "\">\n"
           "<table border=0 cellspacing=0 cellpadding=0 align=center>\n<tr><td>\n"
           "<select name=s_type><option value=subject>제목</option><option value=memo>내용</option>"
           "<option value=subject_memo>제목+내용</option><option value=name>글쓴이</option></select>\n"
           "<input type=text name=keyword size=20 maxlength=40>\n"
           "<input type=image src=\"http://" + std::string(staticHost) +
           "/gallery/skin/quenvale_skin/btn_search.gif\" align=absmiddle border=0>\n"
           "</td></tr>\n</table>\n</form>\n";
}

// Builds the page and, when asked, its model.
std::string BuildListPage(std::string_view boardId, int page, std::string_view staticHost, ListModel* model) {
    // Markup and model come from one pass over the rows, so they agree in order and content. Slow,
    // Broken and Status404 boards get the same page as an ordinary one here.
    BoardProfile board = ProfileOf(boardId);
    // Returns before the model is touched, which leaves it without title or rows.
    if (board.kind == BoardKind::Error || board.kind == BoardKind::Invalid) return ErrorPage();
    // Clamped before any row is made, as the page number goes into the links: page 0 writes
    // "&page=1".
    if (page < 1) page = 1;
    std::string title = ListTitle(board);
    if (model) model->title = title;

    std::string out = PageHead(title, board, staticHost, false);
    out += TopMenu(board, staticHost);
    out += BestBox(board, staticHost);
    out += BoardHeader(board, staticHost);
    out += kListHead;
    PageSpan span = SpanOf(board, page);
    if (!span.Empty()) {
        for (int notice : board.noticeNumbers) {
            ListRow row;
            AppendRow(board, MetaOf(board, notice), 0, page, staticHost, out, row);
            if (model) model->rows.push_back(row);
        }
        for (int index = span.first; index < span.last; ++index) {
            ListRow row;
            AppendRow(board, MetaOf(board, PostNumberAt(board, index)), DisplayNumberAt(board, index), page,
                      staticHost, out, row);
            if (model) model->rows.push_back(row);
        }
    } else {
        // Reached for an empty board and for a page past the end; notices are left out too, and
        // the model gains no row.
        out += "<tr><td colspan=6 height=80 align=center>등록된 글이 없습니다.</td></tr>\n";
    }
    out += "</table>\n";
    out += Paging(board, page);
    out += SearchForm(board, staticHost);
    if (board.kind == BoardKind::Huge) out += HugePadding(board);
    out += PageFooter(staticHost);
    return out;
}

}  // namespace

// Builds the whole page and drops the markup. The host appears in markup only, so the default one
// gives the model for every host.
ListModel ListOf(std::string_view boardId, int page) {
    ListModel model;
    BuildListPage(boardId, page, kDefaultStaticHost, &model);
    return model;
}

std::string ListPage(std::string_view boardId, int page) {
    return BuildListPage(boardId, page, kDefaultStaticHost, nullptr);
}

std::string ListPage(std::string_view boardId, int page, std::string_view staticHost) {
    return BuildListPage(boardId, page, staticHost, nullptr);
}

}  // namespace sample
