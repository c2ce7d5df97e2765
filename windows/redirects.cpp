// Redirects on the desktop (board/desktop.h): followed by the program, at most
// as many as the Linux layer follows (Wine's WinINet follows them without end),
// each to the address its Location names (taken against the request's own),
// through the same Internet handle: its agent, its proxy and its time-outs.
// Once over TLS, only to https, as the Linux layer.
#include <windows.h>
#include <wininet.h>

#include "board/desktop.h"
#include "windows/transfer_bounds.h"

namespace {

enum {
    kAddressUnits = 2084,  // an address, with its NUL
};

bool IsRedirect(DWORD status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Fails the follow with error: FALSE, with the thread's last error set.
BOOL Refuse(DWORD error) {
    SetLastError(error);
    return FALSE;
}

}  // namespace

DWORD DesktopRequestFlags(DWORD flags) { return flags | INTERNET_FLAG_NO_AUTO_REDIRECT; }

BOOL FollowDesktopRedirects(HINTERNET internet, HINTERNET* connection, HINTERNET* request, DWORD flags, BOOL sent,
                            BOOL (*send)(HINTERNET request)) {
    for (int followed = 0; sent; ++followed) {
        DWORD status = 0;
        DWORD size = sizeof status;
        if (!HttpQueryInfoW(*request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) ||
            !IsRedirect(status))
            return sent;
        WCHAR location[kAddressUnits];
        size = sizeof location;
        if (!HttpQueryInfoW(*request, HTTP_QUERY_LOCATION, location, &size, nullptr)) return sent;  // the page itself
        if (followed == kDesktopMostRedirects) return Refuse(ERROR_HTTP_INVALID_SERVER_RESPONSE);
        WCHAR base[kAddressUnits];
        size = kAddressUnits;  // taken as units or as bytes, within the buffer either way
        WCHAR target[kAddressUnits];
        DWORD length = kAddressUnits;
        if (!InternetQueryOptionW(*request, INTERNET_OPTION_URL, base, &size) ||
            !InternetCombineUrlW(base, location, target, &length, ICU_NO_ENCODE))
            return Refuse(ERROR_HTTP_INVALID_SERVER_RESPONSE);
        WCHAR host[INTERNET_MAX_HOST_NAME_LENGTH + 1];
        WCHAR path[kAddressUnits];
        WCHAR extra[kAddressUnits];
        URL_COMPONENTSW parts = {};
        parts.dwStructSize = sizeof parts;
        parts.lpszHostName = host;
        parts.dwHostNameLength = INTERNET_MAX_HOST_NAME_LENGTH + 1;
        parts.lpszUrlPath = path;
        parts.dwUrlPathLength = kAddressUnits;
        parts.lpszExtraInfo = extra;
        parts.dwExtraInfoLength = kAddressUnits;
        if (!InternetCrackUrlW(target, 0, 0, &parts) || host[0] == 0)
            return Refuse(ERROR_HTTP_INVALID_SERVER_RESPONSE);
        const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
        if (!secure && parts.nScheme != INTERNET_SCHEME_HTTP) return Refuse(ERROR_HTTP_INVALID_SERVER_RESPONSE);
        if (!secure && (flags & INTERNET_FLAG_SECURE) != 0) return Refuse(ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR);
        flags = secure ? flags | INTERNET_FLAG_SECURE : flags & ~static_cast<DWORD>(INTERNET_FLAG_SECURE);
        if (lstrlenW(path) + lstrlenW(extra) >= kAddressUnits) return Refuse(ERROR_HTTP_INVALID_SERVER_RESPONSE);
        lstrcatW(path, extra);
        HINTERNET nextConnection =
            InternetConnectW(internet, host, parts.nPort, L"", L"", INTERNET_SERVICE_HTTP, 0, 0);
        if (nextConnection == nullptr) return Refuse(ERROR_INTERNET_CANNOT_CONNECT);
        HINTERNET next =
            HttpOpenRequestW(nextConnection, L"GET", path, nullptr, nullptr, nullptr, DesktopRequestFlags(flags), 0);
        if (next == nullptr) {
            InternetCloseHandle(nextConnection);
            return Refuse(ERROR_INTERNET_CANNOT_CONNECT);
        }
        PrepareDesktopRequest(next);
        InternetCloseHandle(*request);
        InternetCloseHandle(*connection);
        *connection = nextConnection;
        *request = next;
        sent = send(next);
    }
    return sent;
}
