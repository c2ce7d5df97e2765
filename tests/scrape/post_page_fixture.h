// Small post pages in code page 949, shaped like the board's: the author and
// title cells, the body, the comment table; and the post text they give.
#pragma once

#include <string>
#include <vector>

namespace postpage {

// Code page 949 texts of the page and of the post text.
inline const std::string kNickname = "\xB4\xD0\xB3\xD7\xC0\xD3";         // "닉네임"
inline const std::string kTitleWord = "\xC1\xA6 \xB8\xF1";                // "제 목"
inline const std::string kScrap = "\xBD\xBA\xC5\xA9\xB7\xA6";            // "스크랩"
inline const std::string kRefresh = "\xBB\xF5\xB7\xCE\xB0\xED\xC4\xA7";  // "새로고침"
inline const std::string kAuthorLabel = "\xC0\xCC\xB8\xA7 : ";           // "이름 : "
inline const std::string kTitleLabel = "\xC1\xA6\xB8\xF1 :";             // "제목 :"
inline const std::string kSeparator =
    " \r\n" + [] {
        std::string line;
        for (int i = 0; i < 14; ++i) line += "\xA6\xAC";  // "━"
        return line;
    }() + "\r\n";

struct CommentMarkup {
    std::string name;  // the markup of the name, behind "nameSearch"
    std::string text;  // the markup of the text cell, behind "word-break:break-all"
};

inline std::string CommentRow(const CommentMarkup& c) {
    return "<tr onmouseover=\"this.style.backgroundColor='#F2F0F9'\" "
           "onmouseout=\"this.style.backgroundColor=''\">\r\n"
           "  <td width=120><span class=nick><a href=\"javascript:nameSearch" + c.name + "</span></td>\r\n"
           "  <td style=\"word-break:break-all" + c.text + "</td>\r\n"
           "  <td width=60>12:30</td>\r\n</tr>\r\n";
}

// The name markup of a plain name, and the text markup of a plain text.
inline std::string Name(const std::string& name) { return "('" + name + "')\">" + name + "</a>"; }
inline std::string Text(const std::string& text) { return "\">" + text; }

// A whole post page: author cell markup (behind "nameSearch"), title cell markup
// (behind "td align=left"), body markup (behind "span style=line-height:160", up
// to the 8 bytes before the end marker), the comments.
inline std::string Page(const std::string& author, const std::string& title, const std::string& body,
                        const std::vector<CommentMarkup>& comments,
                        const std::string& bodyTail = "</span><") {
    std::string page =
        "<html><head><title>post</title></head><body>\r\n<table>\r\n"
        "<tr><td class=label>" + kNickname + "</td>\r\n"
        "<td><a href=\"javascript:nameSearch" + author + "</td></tr>\r\n"
        "<tr><td class=label>" + kTitleWord + "</td>\r\n"
        "<td align=left" + title + "</td></tr>\r\n</table>\r\n"
        "<table><tr><td><span style=line-height:160" + body + bodyTail +
        "div align=right style=font-family:tahoma;font-size:8pt>hits 3</div></td></tr></table>\r\n"
        "<table><tr><td><a href=#>" + kScrap + "</a> <a href=#>" + kRefresh + "</a></td></tr></table>\r\n"
        "<table>\r\n";
    for (const CommentMarkup& c : comments) page += CommentRow(c);
    page += "</table>\r\n</body></html>\r\n";
    return page;
}

// The post text of the pieces as the reader extracts them.
inline std::string PostText(const std::string& author, const std::string& title, const std::string& body,
                            const std::vector<std::pair<std::string, std::string>>& comments) {
    std::string text = kAuthorLabel + author + " \r\n" + kTitleLabel + title + kSeparator + body + kSeparator;
    for (const auto& [name, commentText] : comments) text += "[" + name + "] " + commentText + "\r\n";
    return text;
}

}  // namespace postpage
