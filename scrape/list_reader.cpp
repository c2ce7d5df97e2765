// The list page reader: the page title, then up to 20 rows after the list anchor,
// found by their markers, always searching forward from the previous match.
#include "scrape/list_reader.h"

#include <cstring>

#include "board/board_state.h"
#include "board/convert.h"
#include "board/fetch.h"  // kPageSize
#include "board/settings.h"
#include "scrape/extract.h"
#include "scrape/marker_search.h"
#include "scrape/read_number.h"
#include "ui/resources/resource.h"

namespace {

using scan::FindMarker;
using scan::MakeMarker;
using scan::Marker;

enum { kMaxPasses = 20 };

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
};

const char kAnchorScheme[] = "http://";
const char kAnchorPath[] = "/gallery/skin/quenvale_skin/list_right.gif";

// "공지" (notice): a number cell holding exactly this marks a notice row.
const char kNoticeText[] = "\xB0\xF8\xC1\xF6";
// "갤러리를 읽어들이지 못했습니다" (the board could not be read).
const char kFailureText[] =
    "\xB0\xB6\xB7\xAF\xB8\xAE\xB8\xA6 \xC0\xD0\xBE\xEE\xB5\xE9\xC0\xCC\xC1\xF6 "
    "\xB8\xF8\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9";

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

// The length to which an author text of length bytes is cut to fit a 200-byte
// slot with its NUL: a text of 200 bytes or more keeps at most 199 bytes, ending
// on a character boundary of code page 949 (a byte of 0x81 or above leads a
// two-byte character), so no character is split.
int AuthorLength(const char* text, int length) {
    if (length < kAuthorSize) return length;
    int kept = 0;
    while (kept < kAuthorSize - 1) {
        int character = static_cast<unsigned char>(text[kept]) >= 0x81 ? 2 : 1;
        if (kept + character > kAuthorSize - 1) break;
        kept += character;
    }
    return kept;
}

// Sets text (narrow, in scratch) as the text of control window, through wide.
void ShowText(HWND window, WCHAR* wide, const char* text) {
    wide[0] = 0;
    AnsiToWide(wide, text);
    SetWindowTextW(window, wide);
}

}  // namespace

// Reads the page's title, anchor and rows onto the list screen (see the header).
// Every search starts at or after the previous match; a missing marker ends the
// reading there, keeping what was written before it.
void ReadListPage(const char* page) {
    char scratch[kPageSize];
    char rowTitle[kPageSize];
    WCHAR wide[kPageSize];
    const char* pageEnd = page + std::strlen(page);
    HWND listWindow = board.listWindow;

    // The title: the bytes between "<title>" and "</title>", unchanged; missing or
    // empty is the failure.
    const char* titleStart = FindMarker(page, pageEnd, kTitleStart);
    const char* titleEnd = titleStart != nullptr ? FindMarker(titleStart, pageEnd, kTitleEnd) : nullptr;
    if (titleEnd == nullptr || titleEnd == titleStart + kTitleStartLength) {
        std::memcpy(scratch, kFailureText, sizeof kFailureText);
        ShowText(GetDlgItem(listWindow, IDC_LIST_TITLE), wide, scratch);
        return;
    }
    std::size_t titleLength = static_cast<std::size_t>(titleEnd - (titleStart + kTitleStartLength));
    std::memcpy(scratch, titleStart + kTitleStartLength, titleLength);
    scratch[titleLength] = '\0';
    wide[0] = 0;
    AnsiToWide(wide, scratch);
    SetWindowTextW(listWindow, wide);
    SetWindowTextW(GetDlgItem(listWindow, IDC_LIST_TITLE), wide);

    // The anchor: the first cursor.
    char anchorText[kRequestPathSize + 256];
    int anchorLength = BuildAnchorText(anchorText, sizeof anchorText);
    if (anchorLength == 0) return;
    const Marker anchor = MakeMarker(anchorText, anchorLength);
    const char* cursor = FindMarker(titleEnd, pageEnd, anchor);
    if (cursor == nullptr) return;

    // The rows: at most 20 passes, notices among them.
    HWND listBox = GetDlgItem(listWindow, IDC_LIST_ROWS);
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        const char* rowStart = FindMarker(cursor, pageEnd, kRowStart);
        if (rowStart == nullptr) return;
        const char* numberCell = FindMarker(rowStart, pageEnd, kNumberCell);
        if (numberCell == nullptr) return;
        const char* numberEnd = FindMarker(numberCell, pageEnd, kCellEnd);
        if (numberEnd == nullptr) return;
        ExtractText(page, numberCell, numberEnd, scratch);
        bool notice = std::strcmp(scratch, kNoticeText) == 0;
        int number = notice ? 0 : ReadNumber(scratch);

        const char* titleCell = FindMarker(numberEnd, pageEnd, kTitleCell);
        if (titleCell == nullptr) return;
        const char* rangeStart = titleCell;  // a notice's title range
        int postNumber = 0;
        if (!notice) {
            const char* postLink = FindMarker(titleCell, pageEnd, kPostLink);
            if (postLink == nullptr) return;
            rangeStart = FindMarker(postLink, pageEnd, kPostNumber);
            if (rangeStart == nullptr) return;
        }
        const char* rangeEnd = FindMarker(rangeStart, pageEnd, kCellEnd);
        if (rangeEnd == nullptr) return;
        int titleLengthOfRow = 0;
        if (!notice) {
            // The digits run from behind "&no=" to the first '&' or the range's end
            // (a '<'); the reading stops at the first non-digit, which is never
            // past either, so it reads them where they stand.
            postNumber = ReadNumber(rangeStart + kPostNumberSkip);
            titleLengthOfRow = ExtractText(page, rangeStart, rangeEnd, scratch);
            std::memcpy(rowTitle, scratch, static_cast<std::size_t>(titleLengthOfRow) + 1);
        }

        const char* authorCell = FindMarker(rangeEnd, pageEnd, kAuthorCell);
        if (authorCell == nullptr) return;
        const char* authorEnd = FindMarker(authorCell, pageEnd, kCellEnd);
        if (authorEnd == nullptr) return;
        if (!notice) {
            // The tables have room for 50 rows; a load that started at row 0 never
            // comes near, and nothing is ever written past them.
            if (board.rowCount < 0 || board.rowCount >= kRowSlots) return;
            int authorLength = ExtractText(page, authorCell + kAuthorSkip, authorEnd, scratch);
            int row = board.rowCount;
            board.rowNumbers[row] = number;
            board.rowPostNumbers[row] = postNumber;
            int kept = AuthorLength(scratch, authorLength);
            std::memcpy(board.rowAuthors[row], scratch, static_cast<std::size_t>(kept));
            board.rowAuthors[row][kept] = '\0';
            wide[0] = 0;  // an empty title is an empty entry
            AnsiToWide(wide, rowTitle);
            SendMessageW(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide));
            board.rowCount = row + 1;
        }
        cursor = authorEnd;
    }
}
