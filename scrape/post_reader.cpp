// The post page reader: author, title, body and comments, found by their markers
// (always searching forward from the previous match) and assembled piece by
// piece into the post text.
#include "scrape/post_reader.h"

#include <cstring>

#include "board/buffer_size.h"
#include "scrape/extract.h"
#include "scrape/marker_search.h"

namespace {

using scan::FindMarker;
using scan::MakeMarker;
using scan::Marker;

constexpr Marker kAuthorAnchor = MakeMarker("\xB4\xD0\xB3\xD7\xC0\xD3");  // "닉네임" (nickname)
constexpr Marker kNameSearch = MakeMarker("nameSearch");
constexpr Marker kCellEnd = MakeMarker("</td>");
constexpr Marker kTitleAnchor = MakeMarker("\xC1\xA6 \xB8\xF1");  // "제 목" (title, spaced)
constexpr Marker kTitleCell = MakeMarker("td align=left");
constexpr Marker kBodyStart = MakeMarker("span style=line-height:160");
constexpr Marker kBodyEndMark = MakeMarker("div align=right style=font-family");
constexpr Marker kScrapAnchor = MakeMarker("\xBD\xBA\xC5\xA9\xB7\xA6");  // "스크랩" (scrap)
constexpr Marker kRefreshAnchor = MakeMarker("\xBB\xF5\xB7\xCE\xB0\xED\xC4\xA7");  // "새로고침" (refresh)
constexpr Marker kCommentRow = MakeMarker(
    "tr onmouseover=\"this.style.backgroundColor='#F2F0F9'\" "
    "onmouseout=\"this.style.backgroundColor=''\"");
constexpr Marker kSpanEnd = MakeMarker("</span>");
constexpr Marker kCommentText = MakeMarker("word-break:break-all");
enum { kBodyEndBefore = 8 };  // the body ends this many bytes before its end marker

// "이름 : " (name, a blank, a colon, a blank).
const char kAuthorLabel[] = "\xC0\xCC\xB8\xA7 : ";
const char kAuthorLineEnd[] = " \r\n";
// "제목 :" (title, a blank, a colon; no blank after it).
const char kTitleLabel[] = "\xC1\xA6\xB8\xF1 :";
// A blank, CR LF, 14 times "━", CR LF.
const char kSeparator[] =
    " \r\n"
    "\xA6\xAC\xA6\xAC\xA6\xAC\xA6\xAC\xA6\xAC\xA6\xAC\xA6\xAC"
    "\xA6\xAC\xA6\xAC\xA6\xAC\xA6\xAC\xA6\xAC\xA6\xAC\xA6\xAC"
    "\r\n";
static_assert(sizeof kSeparator - 1 == 33);

// Appends count bytes of text at the end (at) of the post text and NUL-ends it;
// returns the new end.
char* Append(char* at, const char* text, std::size_t count) {
    std::memcpy(at, text, count);
    at[count] = '\0';
    return at + count;
}

template <std::size_t N>
char* Append(char* at, const char (&text)[N]) {
    return Append(at, text, N - 1);
}

// The comment rows from the first row marker at or after from: "[" name "]" " "
// text CR LF for each, while their markers last; returns the new end.
char* AppendComments(const char* pageEnd, const char* from, char* scratch, char* at) {
    const char* row = FindMarker(from, pageEnd, kCommentRow);
    while (row != nullptr) {
        const char* nameStart = FindMarker(row, pageEnd, kNameSearch);
        if (nameStart == nullptr) return at;
        const char* nameEnd = FindMarker(nameStart, pageEnd, kSpanEnd);
        if (nameEnd == nullptr) return at;
        int length = ExtractCommentText(nameStart, nameEnd, scratch);
        at = Append(at, "[");
        at = Append(at, scratch, static_cast<std::size_t>(length));
        at = Append(at, "]");
        const char* textStart = FindMarker(nameEnd, pageEnd, kCommentText);
        if (textStart == nullptr) return at;
        const char* textEnd = FindMarker(textStart, pageEnd, kCellEnd);
        if (textEnd == nullptr) return at;
        length = ExtractCommentText(textStart, textEnd, scratch);
        at = Append(at, " ");
        at = Append(at, scratch, static_cast<std::size_t>(length));
        at = Append(at, "\r\n");
        row = FindMarker(textEnd, pageEnd, kCommentRow);
    }
    return at;
}

}  // namespace

// Assembles the post text (see the header). Each extraction goes to the scratch
// buffer and is appended before the next begins; a missing marker ends the text
// with the pieces appended so far. The post text never outgrows the page: no
// extraction writes more than it passes over, and the markers that are never
// copied outweigh the fixed pieces.
int ReadPost(const char* page, char* postText) {
    char scratch[kBufferSize];
    const char* pageEnd = page + std::strlen(page);
    char* at = postText;
    *at = '\0';

    const char* anchor = FindMarker(page, pageEnd, kAuthorAnchor);
    const char* start = FindMarker(anchor, pageEnd, kNameSearch);
    const char* end = FindMarker(start, pageEnd, kCellEnd);
    if (end == nullptr) return 0;
    int length = ExtractText(start, end, scratch);
    at = Append(at, kAuthorLabel);
    at = Append(at, scratch, static_cast<std::size_t>(length));
    at = Append(at, kAuthorLineEnd);

    anchor = FindMarker(end, pageEnd, kTitleAnchor);
    start = FindMarker(anchor, pageEnd, kTitleCell);
    end = FindMarker(start, pageEnd, kCellEnd);
    if (end == nullptr) return static_cast<int>(at - postText);
    length = ExtractText(start, end, scratch);
    at = Append(at, kTitleLabel);
    at = Append(at, scratch, static_cast<std::size_t>(length));
    at = Append(at, kSeparator);

    start = FindMarker(end, pageEnd, kBodyStart);
    const char* endMark = FindMarker(start, pageEnd, kBodyEndMark);
    if (endMark == nullptr) return static_cast<int>(at - postText);
    // The end marker lies well behind the start marker's 26 bytes, so the end,
    // 8 bytes before it, is never before the start.
    length = ExtractBodyText(start, endMark - kBodyEndBefore, scratch);
    at = Append(at, scratch, static_cast<std::size_t>(length));
    at = Append(at, kSeparator);

    anchor = FindMarker(endMark, pageEnd, kScrapAnchor);
    anchor = FindMarker(anchor, pageEnd, kRefreshAnchor);
    if (anchor != nullptr) at = AppendComments(pageEnd, anchor, scratch, at);
    return static_cast<int>(at - postText);
}
