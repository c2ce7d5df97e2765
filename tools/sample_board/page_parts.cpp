/*
 * Builds the HTML that surrounds a page's own content, as strings that the caller joins in page
 * order. PageHead opens the html and body elements and PageFooter closes them, so the first must
 * lead the page and the second must end it. TopMenu and HugePadding fill in numbers drawn from a
 * Seed made from the board's ID and a label, which keeps a board's pages the same from run to run.
 * The functions share no changing state, only the constant style and script blocks below.
 */
#include "tools/sample_board/page_parts.h"

#include "tools/sample_board/seed.h"

namespace sample {

namespace {

// The class names here are the ones TopMenu, PageFooter and the post page's builders write into
// their tags, so a rename has to be made on both sides. As a raw string it goes out byte for byte,
// line ends and quotes included.
const char kStyles[] = R"(<style type="text/css">
body { margin:0; padding:0; font-family:돋움, Dotum, AppleGothic, sans-serif; font-size:9pt; color:#333333; background:#FFFFFF; }
td, th, input, select, textarea { font-family:돋움, Dotum, AppleGothic, sans-serif; font-size:9pt; color:#333333; }
a:link, a:visited { color:#333333; text-decoration:none; }
a:hover, a:active { color:#3B4890; text-decoration:underline; }
img { border:0; }
form { margin:0; padding:0; }
.top_menu a:link, .top_menu a:visited { color:#FFFFFF; font-weight:bold; }
.nav_box { margin:6px 10px; padding:6px 8px; border:1px solid #D8DCEB; background:#F6F7FB; line-height:170%; }
.nav_box a { color:#4A5690; margin-right:2px; }
.nav_count { color:#999999; font-family:tahoma; font-size:7pt; margin-right:6px; }
.best_box { margin:4px 0; border-top:2px solid #3B4890; }
.best_head { background:#EEF0F8; color:#3B4890; font-weight:bold; padding:4px 8px; }
.list_head td { background:#F1F2F8; color:#3B4890; font-weight:bold; border-bottom:1px solid #C9CEE4; }
.list_title { color:#222222; }
.list_notice { color:#3B4890; }
.list_cmt { color:#4A63B5; font-size:8pt; font-family:tahoma; }
.list_ip { color:#999999; font-size:7pt; font-family:tahoma; }
.user_name { color:#333333; }
.view_head td { border-bottom:1px solid #E4E4E4; }
.view_label { background:#F4F5FA; color:#5A6080; font-weight:bold; }
.view_title { font-size:10pt; color:#111111; }
.view_ip, .comment_ip { color:#999999; font-size:7pt; font-family:tahoma; }
.comment_head { margin-top:12px; border-top:2px solid #3B4890; background:#F6F7FB; }
.comment_name { color:#333333; font-weight:bold; }
.comment_text { color:#444444; line-height:150%; }
.comment_date { color:#AAAAAA; }
.paging a { padding:0 3px; font-family:tahoma; }
.copyright { margin:20px 0 10px 0; color:#999999; font-family:tahoma; font-size:8pt; text-align:center; }
</style>
)";

// Goes into every head that PageHead builds. The body tag's onLoad calls resize_images, and
// kPostScripts relies on the two cookie functions. set_cookie turns days into milliseconds, so 1
// day is 86,400,000. escape() also encodes '=' and ';', which lets get_cookie split on both and
// still find the whole value in pair[1]; a cookie that is not there reads as ''.
const char kScripts[] = R"(<script type="text/javascript">
function open_gallog(user) {
	window.open('/gallog.php?id=' + user, 'gallog', 'width=920,height=700,scrollbars=yes,resizable=yes');
	return false;
}
function list_search() {
	var form = document.search_form;
	if (form.keyword.value == '') {
		alert('검색어를 입력하세요.');
		form.keyword.focus();
		return false;
	}
	return true;
}
function set_cookie(name, value, days) {
	var expires = new Date();
	expires.setTime(expires.getTime() + days * 24 * 60 * 60 * 1000);
	document.cookie = name + '=' + escape(value) + '; path=/; expires=' + expires.toGMTString();
}
function get_cookie(name) {
	var parts = document.cookie.split('; ');
	for (var i = 0; i < parts.length; i++) {
		var pair = parts[i].split('=');
		if (pair[0] == name) return unescape(pair[1]);
	}
	return '';
}
function resize_images() {
	var images = document.getElementsByTagName('img');
	for (var i = 0; i < images.length; i++) {
		if (images[i].width > 700) images[i].width = 700;
	}
}
</script>
)";

// Needs get_cookie and set_cookie from kScripts on the same page. recommend stores '1' because an
// empty value would look like a missing cookie, and it sets the cookie before location.href leaves
// the page. ViewButtons writes the calls to recommend and scrap, and CommentForm the call to
// comment_check.
const char kPostScripts[] = R"(<script type="text/javascript">
function recommend(board, no) {
	if (get_cookie('rec_' + board + '_' + no) != '') { alert('이미 추천하셨습니다.'); return; }
	set_cookie('rec_' + board + '_' + no, '1', 1);
	location.href = '/recommend.php?id=' + board + '&no=' + no;
}
function scrap(board, no) {
	window.open('/scrap.php?id=' + board + '&no=' + no, 'scrap', 'width=400,height=300');
}
function comment_check() {
	var form = document.comment_write;
	if (form.memo.value.length < 2) { alert('내용을 두 글자 이상 입력하세요.'); return false; }
	return true;
}
</script>
)";

}  // namespace

// Neither title nor board.id is escaped here: the title must already be markup, and the ID must
// hold no quote, since it lands inside a quoted script string.
std::string PageHead(std::string_view title, const BoardProfile& board, std::string_view staticHost,
                     bool postPage) {
    // A std::string copy, because a string_view cannot be joined to the literals below with '+'.
    std::string host(staticHost);
    std::string out;
    out += "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">\n";
    out += "<html>\n<head>\n";
    out += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n";
    out += "<meta http-equiv=\"Cache-Control\" content=\"no-cache\">\n";
    out += "<title>";
    out += title;
    out += "</title>\n";
    out += "<link rel=\"stylesheet\" type=\"text/css\" href=\"http://" + host + "/gallery/css/common.css?v=20080612\">\n";
    out += "<link rel=\"stylesheet\" type=\"text/css\" href=\"http://" + host +
           "/gallery/skin/quenvale_skin/skin.css?v=20080612\">\n";
    out += "<script type=\"text/javascript\" src=\"http://" + host + "/gallery/js/common.js?v=20080612\"></script>\n";
    out += "<script type=\"text/javascript\">var gallery_id = '" + board.id + "';</script>\n";
    out += kScripts;
    // Only post pages carry the buttons and the comment form that call these functions. A post
    // page built with postPage false would have handlers that call nothing defined.
    if (postPage) out += kPostScripts;
    out += kStyles;
    out += "</head>\n<body topmargin=0 leftmargin=0 marginwidth=0 marginheight=0 onLoad=\"resize_images()\">\n";
    return out;
}

std::string TopMenu(const BoardProfile& board, std::string_view staticHost) {
    std::string host(staticHost);
    std::string out;
    out += "<table width=100% border=0 cellspacing=0 cellpadding=0 bgcolor=#3B4890 class=top_menu>\n";
    out += "<tr>\n<td height=30 style=\"padding-left:10px\"><a href=\"/\"><img src=\"http://" + host +
           "/gallery/images/logo_top.gif\" width=120 height=22 border=0 alt=\"Quenvale\" align=absmiddle></a></td>\n";
    out += "<td align=right style=\"padding-right:10px;color:#C9CEE4\"><a href=\"/login.php\">로그인</a> | "
           "<a href=\"/join.php\">회원가입</a> | <a href=\"/gallery_list.php\">갤러리 목록</a> | "
           "<a href=\"/help.php\">도움말</a></td>\n</tr>\n</table>\n";
    // Seeded by the board alone, so every page of a board shows the same related boards and
    // counts.
    Seed seed = SeedFor(board.id, "related", 0);
    int first = seed.Below(RelatedBoardCount());
    out += "<div class=nav_box><b>관련 갤러리</b> : ";
    for (int i = 0; i < board.relatedLinks; ++i) {
        // first + i can run past RelatedBoardCount() - 1, so RelatedBoard has to accept such an
        // index.
        BoardLink link = RelatedBoard(first + i);
        out += "<a href=\"/list.php?id=";
        out += link.id;
        out += "\" title=\"";
        out += link.name;
        out += " 갤러리\">";
        out += link.name;
        out += "</a><span class=nav_count>(" + std::to_string(seed.Between(120, 98000)) + ")</span>";
        // Ends the source line after every eighth link (i = 7, 15, ...) and puts a blank between
        // the others.
        out += (i % 8 == 7) ? "\n" : " ";
    }
    out += "</div>\n";
    return out;
}

std::string PageFooter(std::string_view staticHost) {
    std::string out;
    out += "<div class=copyright>\n";
    out += "<a href=\"/company.php\">회사소개</a> | <a href=\"/terms.php\">이용약관</a> | "
           "<a href=\"/privacy.php\"><b>개인정보처리방침</b></a> | <a href=\"/contact.php\">광고문의</a><br>\n";
    out += "<img src=\"http://" + std::string(staticHost) +
           "/gallery/images/logo_bottom.gif\" width=80 height=16 border=0 alt=\"Quenvale\"><br>\n";
    out += "Copyright &copy; 2008 Quenvale. All rights reserved.\n</div>\n</body>\n</html>\n";
    return out;
}

// Each of the 1400 entries takes more than 50 bytes, so the script alone exceeds 70,000 bytes and
// carries a page past the 64999 bytes named for BoardKind::Huge. Fewer or shorter entries must
// still keep it above that.
std::string HugePadding(const BoardProfile& board) {
    Seed seed = SeedFor(board.id, "padding", 0);
    std::string out = "<script type=\"text/javascript\">\nvar ad_slots = [\n";
    for (int i = 0; i < 1400; ++i) {
        out += "\t{slot: " + std::to_string(i) + ", weight: " + std::to_string(seed.Between(1, 999)) +
               ", creative: 'banner_" + std::to_string(seed.Between(10000, 99999)) + ".swf'},\n";
    }
    // Every entry above ends in a comma; this last one, without a comma, closes the array.
    out += "\t{slot: -1}\n];\n</script>\n";
    return out;
}

}  // namespace sample
