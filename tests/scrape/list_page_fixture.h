// Small list pages in code page 949, shaped like the board's: a title, the layout
// image that anchors the list, rows of number, title and author cells.
#pragma once

#include <string>

#include "scrape/list_reader.h"

namespace listpage {

// "공지" (notice) in code page 949.
inline const std::string kNotice = "\xB0\xF8\xC1\xF6";

inline std::string RowStart() {
    return "<tr onMouseOver=this.style.backgroundColor='#F2F0F9' "
           "onMouseOut=this.style.backgroundColor=''>\r\n";
}

// The three cells of a row as they stand after its row start, each given whole.
inline std::string Cells(const std::string& numberText, const std::string& titleCell,
                         const std::string& authorText) {
    return "  <td align=center height=24><font face=tahoma color=000000>" + numberText +
           "</font></td>\r\n"
           "  <td align=left>" + titleCell + "</td>\r\n"
           "  <td nowrap  align=\"center\">" + authorText + "</td>\r\n"
           "  <td nowrap  align=\"center\">12/22</td>\r\n  <td align=center>15</td>\r\n</tr>\r\n";
}

// The title cell of an ordinary row: the post link (query after "&no=") and its text.
inline std::string TitleCell(const std::string& afterNo, const std::string& titleText) {
    return "&nbsp;<a href=\"/list.php?id=abc&no=" + afterNo + "\">" + titleText + "</a>";
}

// An ordinary row: displayed number, post number, title and author texts.
inline std::string Row(const std::string& number, int postNumber, const std::string& title,
                       const std::string& author) {
    return RowStart() + Cells(number, TitleCell(std::to_string(postNumber) + "&page=1", title),
                              "<a href=\"javascript:nameSearch('" + author + "')\">" + author + "</a>");
}

// A notice row (its cell holds "공지"), with a link like the others.
inline std::string NoticeRow(const std::string& title) {
    return RowStart() + Cells(kNotice, TitleCell("7&page=1", "<b>" + title + "</b>"), "admin");
}

inline std::string Anchor() {
    return std::string("<img src=\"http://") + staticHost +
           "/gallery/skin/quenvale_skin/list_right.gif\" width=10>";
}

// A whole page: head with its title element, the anchor (or not), the rows.
inline std::string Page(const std::string& titleElement, const std::string& rows,
                        bool withAnchor = true) {
    return "<html><head>" + titleElement +
           "<meta http-equiv=Content-Type content=\"text/html\"></head>\r\n<body>\r\n"
           "<table><tr><td>" + (withAnchor ? Anchor() : std::string()) +
           "</td></tr></table>\r\n<table width=100%>\r\n" + rows + "</table>\r\n</body></html>\r\n";
}

inline std::string Title(const std::string& text) { return "<title>" + text + "</title>"; }

}  // namespace listpage
