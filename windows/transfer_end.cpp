// How a transfer ended, on the desktop (board/desktop.h): the desktop's WinINet
// ends a transfer that failed as if its body had ended. A send that failed
// still lets the reads succeed with nothing; a connection reset before the
// answer's head can leave a send that succeeded with no status; a body cut
// short ends with a clean read of nothing before its declared length; and an
// answer in a chain of codings is read as its first undoes it. The handheld's
// and the Linux layer fail the read in each case (or refuse the answer).
#include <windows.h>
#include <wininet.h>

#include "board/desktop.h"

DWORD DesktopTransferFailure(HINTERNET request, BOOL sent, DWORD sendError, unsigned long long bodyBytes,
                             bool bodyEnded) {
    if (!sent) return sendError != 0 ? sendError : ERROR_INTERNET_CANNOT_CONNECT;
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) ||
        status == 0)
        return ERROR_INTERNET_CONNECTION_RESET;
    const DesktopCoding coding = CodingOfAnswer(request);
    if (coding == DesktopCoding::refused) return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    if (!bodyEnded) return 0;  // the page filled before the body's end: not read to its end
    // An inflated body's length is not the one declared, which counts the bytes on the wire.
    if (coding == DesktopCoding::gzip) return 0;
    DWORD length = 0;
    size = sizeof length;
    if (HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &length, &size, nullptr) &&
        bodyBytes < length)
        return ERROR_INTERNET_CONNECTION_ABORTED;
    return 0;
}
