// Connections opened ahead (connect_ahead.h): the target (the proxy curl will
// use, as the environment names it, or the server), its address looked up
// without waiting, a socket connecting to it, and its hand-over to curl.
#include "platform/inet/connect_ahead.h"

#include <sys/socket.h>

#include <algorithm>

#include <cstring>
#include <string_view>

#include "platform/inet/connection_watch.h"
#include "platform/inet/inet_handles.h"
#include "platform/inet/network_watch.h"
#include "platform/sys/sys.h"

namespace {

constexpr std::uint64_t kNever = UINT64_MAX;
// How often a wait looks again while a connection could still close under it,
// or while a look-up or a connect is under way.
constexpr std::uint64_t kLookAgainMs = 250;
constexpr std::uint64_t kLookSoonMs = 20;
// How long a connection opened ahead waits for a request before it is closed.
constexpr std::uint64_t kUnusedForMs = 3 * 60 * 1000;
// How many are opened without a load between, before only input allows one more.
constexpr int kMostWithoutLoad = 2;

struct Ahead {
    std::string host;          // the server; empty while unknown
    unsigned port = 0;
    int lookup = -1;           // the address being looked up
    int connection = -1;       // the socket opened ahead
    std::uint64_t openedAt = 0;
    int withoutLoad = 0;       // opened since the last load
};
Ahead ahead;

bool TurnedOff() {
    const char* setting = sys.environmentValue("PQV_CONNECT_AHEAD");
    return setting != nullptr && std::string_view(setting) == "0";
}

// The environment's setting of name, lower case first, as curl reads it.
const char* Setting(const char* lower, const char* upper) {
    const char* value = sys.environmentValue(lower);
    if ((value == nullptr || *value == 0) && upper != nullptr) value = sys.environmentValue(upper);
    return value != nullptr && *value != 0 ? value : nullptr;
}

// Whether no_proxy names host: "*", the host, or a domain it is in.
bool Unproxied(const std::string& host) {
    const char* list = Setting("no_proxy", "NO_PROXY");
    if (list == nullptr) return false;
    std::string_view rest = list;
    while (!rest.empty()) {
        std::size_t comma = rest.find(',');
        std::string_view entry = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        while (!entry.empty() && entry.front() == ' ') entry.remove_prefix(1);
        while (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
        if (!entry.empty() && entry.front() == '.') entry.remove_prefix(1);
        if (entry == "*") return true;
        if (entry.empty()) continue;
        if (host == entry) return true;
        if (host.size() > entry.size() && host.compare(host.size() - entry.size(), entry.size(), entry) == 0 &&
            host[host.size() - entry.size() - 1] == '.')
            return true;
    }
    return false;
}

// Where the next request's connection will go: the proxy the environment names
// for plain requests (curl's default port 1080 when it names none), or the server.
void Target(std::string* host, std::string* port) {
    *host = ahead.host;
    *port = std::to_string(ahead.port != 0 ? ahead.port : 80);
    const char* proxy = Setting("http_proxy", nullptr);
    if (proxy == nullptr) proxy = Setting("all_proxy", "ALL_PROXY");
    if (proxy == nullptr || Unproxied(ahead.host)) return;
    std::string_view text = proxy;
    if (std::size_t scheme = text.find("://"); scheme != std::string_view::npos) text.remove_prefix(scheme + 3);
    text = text.substr(0, text.find('/'));
    if (std::size_t user = text.rfind('@'); user != std::string_view::npos) text.remove_prefix(user + 1);
    std::string_view name = text, number = "1080";
    if (!text.empty() && text.front() == '[') {
        std::size_t close = text.find(']');
        name = text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
        if (close != std::string_view::npos && close + 1 < text.size() && text[close + 1] == ':')
            number = text.substr(close + 2);
    } else if (std::size_t colon = text.rfind(':'); colon != std::string_view::npos) {
        name = text.substr(0, colon);
        number = text.substr(colon + 1);
    }
    *host = std::string(name);
    *port = std::string(number);
}

void CloseAhead() {
    if (ahead.connection >= 0) sys.closeSocket(ahead.connection);
    ahead.connection = -1;
}

void GiveUpLookup() {
    if (ahead.lookup >= 0) sys.resolved(ahead.lookup, nullptr, -1);
    ahead.lookup = -1;
}

}  // namespace

void NoteServer(const std::string& host, unsigned port) {
    if (host == ahead.host && port == ahead.port) return;
    GiveUpLookup();
    CloseAhead();
    ahead.host = host;
    ahead.port = port;
}

AheadWait ConnectAheadWhileWaiting(bool inputCame) {
    NoteReaderAtTheScreen();
    if (TurnedOff()) return {kNever, -1};
    const int watch = NetworkWatchDescriptor();
    // The path may have changed: what was kept or opened ahead may lead nowhere
    // now; one is opened ahead on the new path.
    if (ForgetKeptConnectionsAfterAChange()) {
        CloseAhead();
        ahead.withoutLoad = 0;
    }
    if (ahead.host.empty()) return {kNever, watch};
    const std::uint64_t now = sys.nowMilliseconds();
    if (inputCame && ahead.withoutLoad >= kMostWithoutLoad) ahead.withoutLoad = kMostWithoutLoad - 1;
    // The one opened ahead: closed by its peer, failed, or unused too long.
    if (ahead.connection >= 0) {
        if (sys.socketState(ahead.connection) < 0) {
            CloseAhead();
        } else if (now - ahead.openedAt >= kUnusedForMs) {
            CloseAhead();
            ahead.withoutLoad = kMostWithoutLoad;  // until input comes
        }
    }
    // Opening one here touches no connection of curl's: this holds for the whole wait.
    const bool live = HoldsLiveConnection();
    if (ahead.connection < 0 && ahead.lookup < 0 && ahead.withoutLoad < kMostWithoutLoad && !live) {
        std::string host, port;
        Target(&host, &port);
        ahead.lookup = sys.startResolve(host.c_str(), port.c_str());
        if (ahead.lookup >= 0) ++ahead.withoutLoad;
    }
    if (ahead.lookup >= 0) {
        sockaddr_storage address{};
        const int length = sys.resolved(ahead.lookup, &address, static_cast<int>(sizeof address));
        if (length == 0) return {now + kLookSoonMs, watch};
        ahead.lookup = -1;
        if (length > 0) {
            ahead.connection = sys.startConnect(&address, length);
            ahead.openedAt = now;
        }
    }
    // Something open that could close while the user reads: look again, while
    // another may still be opened, and while one opened ahead is open (closed
    // by its host, it is closed here too rather than held to its time).
    std::uint64_t next = kNever;
    if (ahead.connection >= 0 || (live && ahead.withoutLoad < kMostWithoutLoad)) next = now + kLookAgainMs;
    if (ahead.connection >= 0) next = std::min(next, ahead.openedAt + kUnusedForMs);
    return {next, watch};
}

void NoteLoadSent() { ahead.withoutLoad = 0; }

int TakeAheadConnection(const void* address, int length) {
    if (ahead.connection < 0 || sys.socketState(ahead.connection) != 1) return -1;
    sockaddr_storage peer{};
    const int peerLength = sys.peerAddress(ahead.connection, &peer, static_cast<int>(sizeof peer));
    if (peerLength != length || std::memcmp(&peer, address, static_cast<std::size_t>(length)) != 0) return -1;
    const int taken = ahead.connection;
    ahead.connection = -1;
    return taken;
}

void StopConnectingAhead() {
    GiveUpLookup();
    CloseAhead();
    ahead = Ahead{};
}
