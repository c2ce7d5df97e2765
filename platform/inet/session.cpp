// Internet handles and connections: nothing here touches the network.
#include <unordered_set>

#include "common/utf8.h"
#include "platform/inet/connect_ahead.h"
#include "platform/inet/inet_handles.h"
#include "platform/inet/inet_test_hooks.h"

namespace {

std::unordered_set<InetHandle*>& LiveHandles() {
    static std::unordered_set<InetHandle*> handles;
    return handles;
}

// curl's global state, made once; false while it could not be made.
bool CurlReady() {
    static bool ready = false;
    if (!ready) ready = curlCalls.globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

// Control characters would end the User-Agent header line early.
std::string WithoutControls(std::string text) {
    std::string kept;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) kept += c;
    return kept;
}

// A host name, an IPv4 address or a bracketed IPv6 address; nothing that could
// carry a user name, a port, a path or a second header into the URL.
bool IsHostName(const std::string& host) {
    if (host.empty()) return false;
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') return false;
        for (std::size_t i = 1; i + 1 < host.size(); ++i) {
            char c = host[i];
            bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
            if (!hex && c != ':' && c != '.') return false;
        }
        return true;
    }
    for (char c : host) {
        bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                     c == '-' || c == '.' || c == '_';
        if (!plain) return false;
    }
    return true;
}

}  // namespace

HINTERNET RegisterInetHandle(InetHandle* handle) {
    LiveHandles().insert(handle);
    return handle;
}

InetHandle* FindInetHandle(HINTERNET handle, InetKind kind) {
    auto* inet = static_cast<InetHandle*>(handle);
    if (handle == nullptr || LiveHandles().count(inet) == 0 || inet->kind != kind) return nullptr;
    return inet;
}

bool ReleaseInetHandle(HINTERNET handle) {
    auto* inet = static_cast<InetHandle*>(handle);
    if (handle == nullptr || LiveHandles().erase(inet) == 0) return false;
    delete inet;
    return true;
}

// Opens an Internet handle whose requests send agent as their User-Agent and use
// the environment's proxy settings (http_proxy, no_proxy), the only access type
// the layer has. Null when refused.
HINTERNET InternetOpenW(LPCWSTR agent, DWORD accessType, LPCWSTR proxy, LPCWSTR proxyBypass,
                        DWORD) {
    if (inetTestHooks.refuseOpen) return nullptr;
    if (accessType != INTERNET_OPEN_TYPE_PRECONFIG || proxy != nullptr || proxyBypass != nullptr)
        return nullptr;
    if (!CurlReady()) return nullptr;
    auto* session = new InetSession();
    session->agent = WithoutControls(nls::Utf8FromUtf16(agent));
    return RegisterInetHandle(session);
}

// Makes a connection handle for HTTP to serverName at serverPort (0: the
// default port of each request's scheme, 80 or 443). It only records the host:
// an unreachable host shows when a request is sent.
// User names and passwords are not supported: none is sent.
HINTERNET InternetConnectW(HINTERNET internet, LPCWSTR serverName, INTERNET_PORT serverPort,
                           LPCWSTR, LPCWSTR, DWORD service, DWORD, DWORD_PTR) {
    if (inetTestHooks.refuseConnect) return nullptr;
    auto* session = static_cast<InetSession*>(FindInetHandle(internet, InetKind::internet));
    if (session == nullptr || service != INTERNET_SERVICE_HTTP) return nullptr;
    std::string host = nls::Utf8FromUtf16(serverName);
    if (!IsHostName(host)) return nullptr;
    auto* connection = new InetConnection();
    connection->agent = session->agent;
    connection->host = host;
    connection->port = serverPort;
    NoteServer(host, serverPort, serverPort == INTERNET_DEFAULT_HTTPS_PORT);
    return RegisterInetHandle(connection);
}

// Closes a handle of any kind; a request's transfer stops at once. Handles are
// independent: closing an Internet handle leaves its connections usable.
BOOL InternetCloseHandle(HINTERNET handle) { return ReleaseInetHandle(handle) ? TRUE : FALSE; }
