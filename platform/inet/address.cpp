// Addresses: request targets, whole addresses, and InternetCreateUrlW.
#include "platform/inet/address.h"

#include <cstring>

#include "common/utf8.h"

namespace {

// Builds an absolute http or https address from a host, a port and a path, working in UTF-8 bytes.
// InternetCreateUrlW vets the caller's components, converts host and path from UTF-16, and passes
// them to AddressOf, which appends the path as RequestTarget escapes it. The result is then
// widened back to UTF-16 and copied out only if the caller's buffer can hold it.
bool NeedsEscape(unsigned char c) {
    // The range tests come first, so a zero byte never reaches strchr, which would match its
    // terminator. '?' passes unescaped, so a query may travel inside the path.
    return c <= 0x20 || c >= 0x7F || std::strchr("#\"<>\\^`{|}", c) != nullptr;
}

// A part of components: its text, of length characters (0: up to its NUL).
std::u16string Part(const WCHAR* text, DWORD length) {
    if (text == nullptr) return {};
    return length != 0 ? std::u16string(text, length) : std::u16string(text);
}

}  // namespace

std::string RequestTarget(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string target = "/";
    // Only one leading slash is dropped: "a" and "/a" both give "/a", "//a" stays "//a", and an
    // empty path gives "/".
    std::size_t start = (!path.empty() && path[0] == '/') ? 1 : 0;
    for (std::size_t i = start; i < path.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        if (NeedsEscape(c)) {
            target += '%';
            // Each byte is escaped by itself: U+00E9, bytes C3 A9, becomes "%C3%A9".
            target += kHex[c >> 4];
            target += kHex[c & 0x0F];
        } else {
            target += static_cast<char>(c);
        }
    }
    return target;
}

std::string AddressOf(bool secure, const std::string& host, INTERNET_PORT port, const std::string& path) {
    const unsigned defaultPort = secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
    std::string address = (secure ? "https://" : "http://") + host;
    // Port 80 is left out for http but written for https.
    if (port != INTERNET_INVALID_PORT_NUMBER && port != defaultPort) address += ":" + std::to_string(port);
    return address + RequestTarget(path);
}

// Only the scheme by number, a host, a port and a path are supported; the path
// is escaped whether or not ICU_ESCAPE is given, as every request's is.
BOOL InternetCreateUrlW(URL_COMPONENTSW* components, DWORD, LPWSTR url, LPDWORD length) {
    if (components == nullptr || length == nullptr || components->dwStructSize != sizeof(URL_COMPONENTSW)) return FALSE;
    const bool secure = components->nScheme == INTERNET_SCHEME_HTTPS;
    if (!secure && components->nScheme != INTERNET_SCHEME_HTTP) return FALSE;
    // A non-null scheme pointer is refused even if its text is empty; the other parts are refused
    // only when they hold text.
    if (components->lpszScheme != nullptr || !Part(components->lpszUserName, components->dwUserNameLength).empty() ||
        !Part(components->lpszPassword, components->dwPasswordLength).empty() ||
        !Part(components->lpszExtraInfo, components->dwExtraInfoLength).empty())
        return FALSE;
    const std::string host = nls::Utf8FromUtf16(Part(components->lpszHostName, components->dwHostNameLength));
    if (host.empty()) return FALSE;
    std::u16string address;
    if (!nls::Utf16FromUtf8(AddressOf(secure, host, components->nPort,
                                      nls::Utf8FromUtf16(Part(components->lpszUrlPath, components->dwUrlPathLength))),
                            &address))
        return FALSE;
    if (url == nullptr || address.size() + 1 > *length) {
        *length = static_cast<DWORD>(address.size() + 1);
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(url, address.data(), address.size() * sizeof(WCHAR));
    url[address.size()] = 0;
    *length = static_cast<DWORD>(address.size());
    return TRUE;
}
