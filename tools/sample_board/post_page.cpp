// Post pages of the sample board, the model of what the post reader takes from
// them, and the post text it assembles.
#include <string>

#include "tools/sample_board/board_profile.h"
#include "tools/sample_board/content.h"
#include "tools/sample_board/page_parts.h"
#include "tools/sample_board/sample_board.h"
#include "tools/sample_board/seed.h"

namespace sample {

namespace {

// Opens comment rows only. The spacer rows and the "no comments" row use a plain <tr>, so in
// CommentBox's output this text occurs once for each comment.
constexpr char kCommentRowStart[] =
    "<tr onmouseover=\"this.style.backgroundColor='#F2F0F9'\" onmouseout=\"this.style.backgroundColor=''\">\n";

// board.name and post.title go in through Markup(), which is already escaped page text. The Seed
// takes the post number too, so a post keeps its date cell however often its page is built.
std::string ViewHeader(const BoardProfile& board, const PostMeta& post, std::string_view staticHost) {
    Seed seed = SeedFor(board.id, "view", post.number);
    std::string out;
    out += "<table width=100% border=0 cellspacing=0 cellpadding=0 style=\"margin-top:8px\">\n<tr>\n";
    out += "<td height=32 style=\"padding-left:10px\"><a href=\"/list.php?id=" + board.id +
           "\"><font style=\"font-size:11pt;font-weight:bold;color:#3B4890\">" + board.name.Markup() +
           " 갤러리</font></a></td>\n";
    out += "<td align=right style=\"padding-right:10px\"><a href=\"/list.php?id=" + board.id +
           "\"><img src=\"http://" + std::string(staticHost) +
           "/gallery/skin/quenvale_skin/btn_list.gif\" border=0 alt=\"목록\"></a></td>\n</tr>\n</table>\n";
    out += "<table width=100% border=0 cellspacing=0 cellpadding=0 class=view_head>\n";
    out += "<tr><td colspan=6 height=2 bgcolor=#3B4890></td></tr>\n<tr>\n";
    out += "<td width=70 height=28 class=view_label align=center>닉네임</td>\n";
    out += "<td class=view_name style=\"padding-left:6px\">" + PostAuthorCell(post.author, staticHost) + "</td>\n";
    out += "<td width=50 class=view_label align=center>날짜</td>\n";
    out += "<td width=140 style=\"font-family:tahoma;font-size:8pt\">" +
           FullDate(post.minutesBack, seed.Below(60)) + "</td>\n";
    out += "<td width=50 class=view_label align=center>조회</td>\n";
    out += "<td width=60 style=\"font-family:tahoma;font-size:8pt\">" + std::to_string(post.hits) + "</td>\n";
    out += "</tr>\n<tr>\n";
    out += "<td height=28 class=view_label align=center>제 목</td>\n";
    out += "<td align=left colspan=5 class=view_title style=\"padding-left:6px\"><b>" + post.title.Markup() +
           "</b></td>\n";
    out += "</tr>\n</table>\n";
    return out;
}

// Writes the same RichText whose Body() goes into the model, which ties the expected body to the
// bytes on the page.
std::string ViewBody(const RichText& body) {
    return "<table width=100% border=0 cellspacing=0 cellpadding=0 class=view_body>\n"
           "<tr><td style=\"padding:15px 10px 20px 10px\" valign=top>\n<span style=line-height:160%>" +
           body.Markup() + "</span></td></tr></table>\n";
}

std::string ViewButtons(const BoardProfile& board, const PostMeta& post, std::string_view staticHost) {
    std::string skin = "http://" + std::string(staticHost) + "/gallery/skin/quenvale_skin/";
    // The argument list both buttons share: for board "food" and post 12 it is ('food', 12),
    // giving recommend('food', 12). It uses single quotes because the onClick attribute around it
    // is in double quotes.
    std::string call = "('" + board.id + "', " + std::to_string(post.number) + ")";
    std::string out;
    out += "<div align=right style=font-family:tahoma;font-size:8pt;color:#888888;padding:4px 10px>추천 <b>" +
           std::to_string(post.recommends) + "</b> / 비추천 <b>" + std::to_string(post.recommends / 9) +
           "</b></div>\n";
    out += "<table width=100% border=0 cellspacing=0 cellpadding=0 class=view_buttons>\n<tr><td align=center "
           "height=50>\n";
    out += "<a href=\"javascript:;\" onClick=\"recommend" + call + "\"><img src=\"" + skin +
           "btn_recommend.gif\" border=0 alt=\"추천\"></a>\n";
    out += "<a href=\"javascript:;\" onClick=\"scrap" + call + "\"><img src=\"" + skin +
           "btn_scrap.gif\" border=0 alt=\"스크랩\"></a>\n";
    out += "</td></tr>\n</table>\n";
    return out;
}

// Writes the comments in the order given, the same order in which BuildPostPage puts them into the
// model. Times and deletion numbers come from a Seed labelled for this post's comments and appear
// only on the page, not in the model.
std::string CommentBox(const BoardProfile& board, const PostMeta& post, const std::vector<CommentEntry>& comments) {
    Seed seed = SeedFor(board.id, "comment_times", post.number);
    std::string out;
    out += "<table width=100% border=0 cellspacing=0 cellpadding=0 class=comment_head>\n<tr>\n";
    out += "<td height=30 style=\"padding-left:8px\">댓글 <b>" + std::to_string(comments.size()) + "</b>개</td>\n";
    out += "<td align=right style=\"padding-right:8px\"><a href=\"javascript:location.reload()\">새로고침</a></td>\n";
    out += "</tr>\n</table>\n";
    out += "<table width=100% border=0 cellspacing=0 cellpadding=0 class=comment_list>\n";
    // Counts back from now, starting at the post's own age, so no comment is dated before its
    // post.
    long long minutesBack = post.minutesBack;
    for (const CommentEntry& comment : comments) {
        // Each comment comes 0 to 20 minutes after the one before. For a post 30 minutes old,
        // draws of 12, 15 and 9 give 18, 3 and -6, and the last becomes 0, since a comment cannot
        // lie in the future.
        minutesBack -= seed.Between(0, 20);
        if (minutesBack < 0) minutesBack = 0;
        out += kCommentRowStart;
        out += "<td width=130 height=26 class=comment_name nowrap style=\"padding-left:8px\">" +
               CommentNameCell(comment.author) + "</td>\n";
        out += "<td class=comment_text style=\"word-break:break-all;padding:4px 8px\">" + comment.text.Markup() +
               "</td>\n";
        out += "<td width=90 class=comment_date align=right style=\"font-family:tahoma;font-size:8pt;"
               "padding-right:8px\">" +
               ListDate(minutesBack) + " <a href=\"javascript:;\" onClick=\"del_comment(" +
               std::to_string(seed.Between(100000, 999999)) + ")\">x</a></td>\n";
        out += "</tr>\n<tr><td colspan=3 height=1 bgcolor=#F0F0F0></td></tr>\n";
    }
    // Without comments the loop writes no row; this one fills the table while the head above shows
    // a count of 0.
    if (comments.empty()) out += "<tr><td height=40 align=center>등록된 댓글이 없습니다.</td></tr>\n";
    out += "</table>\n";
    return out;
}

// comment_check finds the form as document.comment_write and reads its memo field, so both names
// must match that script. The hidden id and no fields tell the target page which post the comment
// belongs to.
std::string CommentForm(const BoardProfile& board, const PostMeta& post, std::string_view staticHost) {
    return "<form name=comment_write method=post action=\"/comment_ok.php\" onSubmit=\"return comment_check()\">\n"
           "<input type=hidden name=id value=\"" + board.id + "\">\n<input type=hidden name=no value=\"" +
           std::to_string(post.number) + "\">\n"
           "<table width=100% border=0 cellspacing=0 cellpadding=4 class=comment_form>\n"
           "<tr><td>이름 <input type=text name=name size=10 maxlength=20> 비밀번호 <input type=password "
           "name=password size=10 maxlength=20></td></tr>\n"
           "<tr><td><textarea name=memo rows=3 cols=70></textarea> <input type=image src=\"http://" +
           std::string(staticHost) + "/gallery/skin/quenvale_skin/btn_comment.gif\" align=absmiddle "
           "border=0></td></tr>\n</table>\n</form>\n";
}

// Slow, Broken, Status404 and Huge boards pass, because their posts have ordinary content and
// differ only in how they are sent or padded. Post numbers start at 1.
bool Readable(const BoardProfile& board, int postNumber) {
    return postNumber >= 1 && (board.kind != BoardKind::Error && board.kind != BoardKind::Invalid &&
                               board.kind != BoardKind::Empty);
}

// Builds the page and, when model is not null, fills the model from the same post, body and
// comments, so the two cannot drift apart. The model should be freshly made: comments are appended
// to it, and readable is only ever set to false here, so its default of true has to stand.
std::string BuildPostPage(std::string_view boardId, int postNumber, std::string_view staticHost, PostModel* model) {
    BoardProfile board = ProfileOf(boardId);
    if (!Readable(board, postNumber)) {
        // The other fields stay as they were; PostText looks at readable first and ignores them.
        if (model) model->readable = false;
        return ErrorPage();
    }
    PostMeta post = MetaOf(board, postNumber);
    RichText body = BodyOf(board, post, staticHost);
    std::vector<CommentEntry> comments = CommentsOf(board, post, staticHost);
    if (model) {
        // Each field uses the form its extraction yields, and they differ: an "&amp;" stays
        // "&amp;" in the title, which is read as a cell, but becomes '&' in the body and in
        // comments. Mixing up Cell(), Body() and Comment() would make the model disagree with a
        // correct reader.
        model->author = AuthorText(post.author);
        model->title = post.title.Cell();
        model->body = body.Body();
        for (const CommentEntry& comment : comments) {
            model->comments.push_back({comment.author.nick.Comment(), comment.text.Comment()});
        }
    }
    // The title goes in as markup because PageHead does not escape it.
    std::string out = PageHead(post.title.Markup() + " - " + ListTitle(board), board, staticHost, true);
    out += TopMenu(board, staticHost);
    out += ViewHeader(board, post, staticHost);
    out += ViewBody(body);
    out += ViewButtons(board, post, staticHost);
    out += CommentBox(board, post, comments);
    out += CommentForm(board, post, staticHost);
    // Stands behind all the post's content, so a reader that stops at a size limit meets the
    // padding last; it must still come before the footer closes the body.
    if (board.kind == BoardKind::Huge) out += HugePadding(board);
    out += PageFooter(staticHost);
    return out;
}

// A blank, CR LF, fourteen heavy horizontal lines, CR LF.
constexpr char kSeparator[] = " \r\n━━━━━━━━━━━━━━\r\n";

}  // namespace

// Builds the whole page and discards it, so asking for the model costs as much as asking for the
// page.
PostModel PostOf(std::string_view boardId, int postNumber) {
    PostModel model;
    BuildPostPage(boardId, postNumber, kDefaultStaticHost, &model);
    return model;
}

std::string PostPage(std::string_view boardId, int postNumber) {
    return BuildPostPage(boardId, postNumber, kDefaultStaticHost, nullptr);
}

std::string PostPage(std::string_view boardId, int postNumber, std::string_view staticHost) {
    return BuildPostPage(boardId, postNumber, staticHost, nullptr);
}

// The blanks are part of the expected text and uneven on purpose of the format: one on each side
// of the first colon, none after the second, and one before the line break that follows author,
// title and body. Author A, title B, body C and a comment E by D give "이름 : A ", then "제목 :B ",
// the line, "C ", the line again and "[D] E". Without comments the text ends with the second line.
std::string PostText(const PostModel& post) {
    if (!post.readable) return "";
    std::string text = "이름 : " + post.author + " \r\n";
    text += "제목 :" + post.title + kSeparator;
    text += post.body + kSeparator;
    for (const Comment& comment : post.comments) {
        text += "[" + comment.name + "] " + comment.text + "\r\n";
    }
    return text;
}

}  // namespace sample
