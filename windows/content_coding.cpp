// Content codings on the desktop (board/desktop.h): a request asks for gzip and
// WinINet inflates it (INTERNET_OPTION_HTTP_DECODING), as the Linux layer asks
// and inflates; an answer in more than one coding, or in one not asked for, is
// refused as the Linux layer refuses it (platform/inet/answer_head.h): chains of
// codings inflate without a bound.
#include <windows.h>
#include <wininet.h>

#include <cwchar>

#include "board/desktop.h"

namespace {

enum {
    kHeadUnits = 16384,  // units of an answer's head weighed; a longer head is refused
};

}  // namespace

void AskForGzip(HINTERNET request) {
    BOOL decode = TRUE;
    InternetSetOptionW(request, INTERNET_OPTION_HTTP_DECODING, &decode, sizeof decode);
    HttpAddRequestHeadersW(request, L"Accept-Encoding: gzip\r\n", static_cast<DWORD>(-1),
                           HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE);
}

DesktopCoding CodingOfAnswer(HINTERNET request) {
    // The head as it came, its lines counted here: Wine's WinINet and Windows'
    // differ on the index of a header named twice.
    WCHAR head[kHeadUnits];
    DWORD size = sizeof head - sizeof head[0];
    if (!HttpQueryInfoW(request, HTTP_QUERY_RAW_HEADERS_CRLF, head, &size, nullptr)) return DesktopCoding::refused;
    head[size / sizeof head[0]] = 0;
    CharLowerW(head);
    const WCHAR name[] = L"\r\ncontent-encoding:";
    const WCHAR* found = wcsstr(head, name);
    if (found == nullptr) return DesktopCoding::identity;
    if (wcsstr(found + 1, name) != nullptr) return DesktopCoding::refused;  // a second header: a chain
    const WCHAR* value = found + lstrlenW(name);
    while (*value == L' ' || *value == L'\t') ++value;
    const WCHAR* end = wcsstr(value, L"\r\n");
    int length = end != nullptr ? static_cast<int>(end - value) : lstrlenW(value);
    while (length > 0 && (value[length - 1] == L' ' || value[length - 1] == L'\t')) --length;
    auto is = [&](const WCHAR* coding) { return length == lstrlenW(coding) && wcsncmp(value, coding, length) == 0; };
    if (is(L"identity")) return DesktopCoding::identity;
    if (is(L"gzip") || is(L"x-gzip")) return DesktopCoding::gzip;
    return DesktopCoding::refused;  // a list names a chain; any other coding was not asked for
}
