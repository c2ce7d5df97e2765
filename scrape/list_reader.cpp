// The list page reader: the page title, then up to 20 rows after the list anchor,
// found by their markers, always searching forward from the previous match.
#include "scrape/list_reader.h"

#include <climits>
#include <cstring>

#include "board/convert.h"
#include "scrape/extract.h"
#include "scrape/marker_search.h"

// The static host's name comes from the build (CMake cache variable
// STATIC_HOST), its one source.
#if !defined(PQV_STATIC_HOST)
#error "PQV_STATIC_HOST is set by the build"
#endif

const char staticHost[] = PQV_STATIC_HOST;

namespace {

using scan::FindMarker;
using scan::MakeMarker;
using scan::Marker;

enum { kMaxPasses = kRowsPerPage };  // rows looked at, notices among them

constexpr Marker kTitleStart = MakeMarker("<title>");
constexpr Marker kTitleEnd = MakeMarker("</title>");
constexpr Marker kRowStart = MakeMarker(
    "<tr onMouseOver=this.style.backgroundColor='#F2F0F9' "
    "onMouseOut=this.style.backgroundColor=''>");
constexpr Marker kNumberCell = MakeMarker("tahoma color=000000");
constexpr Marker kCellEnd = MakeMarker("</td>");
constexpr Marker kTitleCell = MakeMarker("td align=left");
constexpr Marker kPostLink = MakeMarker("a href=\"/list.php?id=");
constexpr Marker kPostNumber = MakeMarker("&no=");
constexpr Marker kAuthorCell = MakeMarker("td nowrap  align=\"center\"");
enum {
    kTitleStartLength = 7,   // the title begins right after "<title>"
    kPostNumberSkip = 4,     // the digits begin right after "&no="
    kAuthorSkip = 13,        // the author range begins this far into its cell's marker
    kAnchorTextSize = 560,   // room for the anchor marker's text and its NUL
};

const char kAnchorScheme[] = "http://";
const char kAnchorPath[] = "/gallery/skin/quenvale_skin/list_right.gif";

// "공지" (notice): a number cell holding exactly this marks a notice row.
const char kNoticeText[] = "\xB0\xF8\xC1\xF6";

// Builds the anchor marker's text, "http://" staticHost "/gallery/...", into text
// (size bytes). Returns its length, or 0 when it does not fit (no anchor then).
int BuildAnchorText(char* text, std::size_t size) {
    std::size_t scheme = sizeof kAnchorScheme - 1, host = std::strlen(staticHost),
                path = sizeof kAnchorPath - 1;
    if (scheme + host + path + 1 > size) return 0;
    std::memcpy(text, kAnchorScheme, scheme);
    std::memcpy(text + scheme, staticHost, host);
    std::memcpy(text + scheme + host, kAnchorPath, path + 1);
    return static_cast<int>(scheme + host + path);
}

// Reads text as a signed decimal number: leading white space (blank, tab, LF, VT,
// FF, CR) skipped, an optional '+' or '-', then digits up to the first byte that
// is not one. No digits give 0; a value beyond 32 bits is held at the nearest
// limit, INT_MAX or INT_MIN.
int ReadNumber(const char* text) {
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > limit) value = limit;  // stays at the limit, whatever digits follow
    }
    return static_cast<int>(negative ? -value : value);
}

// Copies the length bytes at text, and a NUL, to the end (used bytes) of the
// list's texts; returns the copy, or null when it would not fit (it always does:
// the texts come from disjoint stretches of the page, each longer than its text).
const char* KeepText(ListPage* list, std::size_t* used, const char* text, std::size_t length) {
    if (length + 1 > sizeof list->texts - *used) return nullptr;
    char* kept = list->texts + *used;
    std::memcpy(kept, text, length);
    kept[length] = '\0';
    *used += length + 1;
    return kept;
}

}  // namespace

// Reads the page's title, anchor and rows (see the header). Every search starts
// at or after the previous match.
void ReadListPage(const char* page, ListPage* list) {
    char scratch[kBufferSize];
    const char* pageEnd = page + std::strlen(page);
    std::size_t used = 0;
    list->title = nullptr;
    list->rowCount = 0;

    // The title: the bytes between "<title>" and "</title>", unchanged; missing or
    // empty is the failure.
    const char* titleStart = FindMarker(page, pageEnd, kTitleStart);
    const char* titleEnd = titleStart != nullptr ? FindMarker(titleStart, pageEnd, kTitleEnd) : nullptr;
    if (titleEnd == nullptr || titleEnd == titleStart + kTitleStartLength) return;
    list->title = KeepText(list, &used, titleStart + kTitleStartLength,
                           static_cast<std::size_t>(titleEnd - (titleStart + kTitleStartLength)));

    // The anchor: the first cursor.
    char anchorText[kAnchorTextSize];
    int anchorLength = BuildAnchorText(anchorText, sizeof anchorText);
    if (anchorLength == 0) return;
    const Marker anchor = MakeMarker(anchorText, anchorLength);
    const char* cursor = FindMarker(titleEnd, pageEnd, anchor);
    if (cursor == nullptr) return;

    // The rows: at most 20 passes, notices among them.
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        const char* rowStart = FindMarker(cursor, pageEnd, kRowStart);
        if (rowStart == nullptr) return;
        const char* numberCell = FindMarker(rowStart, pageEnd, kNumberCell);
        if (numberCell == nullptr) return;
        const char* numberEnd = FindMarker(numberCell, pageEnd, kCellEnd);
        if (numberEnd == nullptr) return;
        ExtractText(numberCell, numberEnd, scratch);
        bool notice = std::strcmp(scratch, kNoticeText) == 0;
        int number = notice ? 0 : ReadNumber(scratch);

        const char* titleCell = FindMarker(numberEnd, pageEnd, kTitleCell);
        if (titleCell == nullptr) return;
        const char* rangeStart = titleCell;  // a notice's title range
        if (!notice) {
            const char* postLink = FindMarker(titleCell, pageEnd, kPostLink);
            if (postLink == nullptr) return;
            rangeStart = FindMarker(postLink, pageEnd, kPostNumber);
            if (rangeStart == nullptr) return;
        }
        const char* rangeEnd = FindMarker(rangeStart, pageEnd, kCellEnd);
        if (rangeEnd == nullptr) return;
        const char* rowTitle = nullptr;
        int postNumber = 0;
        if (!notice) {
            // The digits run from behind "&no=" to the first '&' or the range's end
            // (a '<'); the reading stops at the first non-digit, which is never
            // past either, so it reads them where they stand.
            postNumber = ReadNumber(rangeStart + kPostNumberSkip);
            int length = ExtractText(rangeStart, rangeEnd, scratch);
            rowTitle = KeepText(list, &used, scratch, static_cast<std::size_t>(length));
            if (rowTitle == nullptr) return;
        }

        const char* authorCell = FindMarker(rangeEnd, pageEnd, kAuthorCell);
        if (authorCell == nullptr) return;
        const char* authorEnd = FindMarker(authorCell, pageEnd, kCellEnd);
        if (authorEnd == nullptr) return;
        if (!notice) {
            ListRow& row = list->rows[list->rowCount];
            int length = ExtractText(authorCell + kAuthorSkip, authorEnd, scratch);
            int kept = FitToCharacters(scratch, length, kAuthorSize - 1);
            std::memcpy(row.author, scratch, static_cast<std::size_t>(kept));
            row.author[kept] = '\0';
            row.number = number;
            row.postNumber = postNumber;
            row.title = rowTitle;
            ++list->rowCount;
        }
        cursor = authorEnd;
    }
}
