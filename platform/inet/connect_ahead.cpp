// Connections opened ahead (connect_ahead.h): the target (the proxy curl will
// use, by curl's rules: proxy_route.h, or the server), its address looked up
// without waiting, a socket connecting to it, and its hand-over to curl.
#include "platform/inet/connect_ahead.h"

#include <sys/socket.h>

#include <algorithm>

#include <cstring>
#include <string_view>

#include "platform/inet/connection_watch.h"
#include "platform/inet/inet_handles.h"
#include "platform/inet/inet_limits.h"
#include "platform/inet/network_watch.h"
#include "platform/inet/proxy_route.h"
#include "platform/sys/sys.h"
#include "platform/user/input_wait.h"

namespace {

constexpr std::uint64_t kNever = UINT64_MAX;
// How often a wait looks again while a connection could still close under it,
// or while a connect is under way (a look-up: kLookSoonMs, inet_limits.h).
constexpr std::uint64_t kLookAgainMs = 250;
// How many are opened without a load between, before only input allows one more.
constexpr int kMostWithoutLoad = 2;

struct Ahead {
    std::string host;          // the server; empty while unknown
    unsigned port = 0;
    bool secure = false;       // reached over TLS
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

void CloseAhead() {
    if (ahead.connection >= 0) sys.closeSocket(ahead.connection);
    ahead.connection = -1;
}

void GiveUpLookup() {
    if (ahead.lookup >= 0) sys.resolved(ahead.lookup, nullptr, -1);
    ahead.lookup = -1;
}

// Starts looking up where the next request's connection will go, when the
// layer can tell (proxy_route.h): the proxy's name, never the server's then.
void StartAhead() {
    const ConnectionRoute route = RouteOf(ahead.secure, ahead.host, ahead.port);
    if (!route.known) return;
    ahead.lookup = sys.startResolve(route.host.c_str(), route.port.c_str());
    if (ahead.lookup >= 0) ++ahead.withoutLoad;
}

// Takes what is under way a step on: a look-up that found its address starts
// the connect. Whether a look-up or a connect is still under way.
bool Advance(std::uint64_t now) {
    if (ahead.lookup >= 0) {
        sockaddr_storage address{};
        const int length = sys.resolved(ahead.lookup, &address, static_cast<int>(sizeof address));
        if (length == 0) return true;
        ahead.lookup = -1;
        if (length > 0) {
            ahead.connection = sys.startConnect(&address, length);
            ahead.openedAt = now;
        }
    }
    return ahead.connection >= 0 && sys.socketState(ahead.connection) == 0;
}

}  // namespace

void NoteServer(const std::string& host, unsigned port, bool secure) {
    if (host == ahead.host && port == ahead.port && secure == ahead.secure) return;
    GiveUpLookup();
    CloseAhead();
    ahead.host = host;
    ahead.port = port;
    ahead.secure = secure;
}

LayerWait ConnectAheadWhileWaiting(bool inputCame) {
    NoteReaderAtTheScreen();
    if (TurnedOff()) return {kNever, -1};
    const int watch = NetworkWatchDescriptor();
    // The path may have changed: what was kept or opened ahead may lead nowhere
    // now; one is opened ahead on the new path.
    if (ForgetKeptConnectionsAfterAChange()) {
        GiveUpLookup();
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
        } else if (now - ahead.openedAt >= kUnusedConnectionMs) {
            CloseAhead();
            ahead.withoutLoad = kMostWithoutLoad;  // until input comes
        }
    }
    // Opening one here touches no connection of curl's: this holds for the whole wait.
    const bool live = HoldsLiveConnection();
    if (ahead.connection < 0 && ahead.lookup < 0 && ahead.withoutLoad < kMostWithoutLoad && !live) StartAhead();
    if (ahead.lookup >= 0) {
        Advance(now);
        if (ahead.lookup >= 0) return {now + kLookSoonMs, watch};
    }
    // Something open that could close while the user reads: look again, while
    // another may still be opened, and while one opened ahead is open (closed
    // by its host, it is closed here too rather than held to its time).
    std::uint64_t next = kNever;
    if (ahead.connection >= 0 || (live && ahead.withoutLoad < kMostWithoutLoad)) next = now + kLookAgainMs;
    if (ahead.connection >= 0) next = std::min(next, ahead.openedAt + kUnusedConnectionMs);
    return {next, watch};
}

void NoteLoadSent() { ahead.withoutLoad = 0; }

AheadProgress ConnectingAhead() {
    if (!Advance(sys.nowMilliseconds())) return {false, -1};
    return {true, ahead.lookup >= 0 ? -1 : ahead.connection};
}

void GiveUpConnectingAhead() {
    GiveUpLookup();
    CloseAhead();
}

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
    GiveUpConnectingAhead();
    ahead = Ahead{};
}

namespace {

// The front ends' waits for input are the HTTP layer's to answer, from the
// program's start.
[[maybe_unused]] const bool answersInputWaits = (RegisterInputWaitSource(ConnectAheadWhileWaiting), true);

}  // namespace
