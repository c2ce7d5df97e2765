// How a connection that died without a word (no FIN, no reset: the path to the
// host is gone) is found out within a second or two: the kernel's own watch over
// the request's connection while a transfer uses it (inet_limits.h).
#include "platform/inet/connection_watch.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <vector>

#include "platform/inet/connect_ahead.h"
#include "platform/inet/inet_limits.h"
#include "platform/sys/curl_calls.h"
#include "platform/sys/sys.h"

namespace {

// The sockets of curl's connections, from when curl makes each to when it
// closes it, and the local port each is bound to once known (-1 before): a
// transfer's connection is known to curl's callbacks by its local port only.
struct WatchedSocket {
    int socket;
    int localPort;
    bool openedAhead;  // handed over by connect_ahead.h, connected already
};
std::vector<WatchedSocket> sockets;

// The socket bound to localPort, or null.
WatchedSocket* SocketOnPort(int localPort) {
    for (WatchedSocket& watched : sockets) {
        if (watched.localPort < 0) watched.localPort = sys.socketLocalPort(watched.socket);
        if (watched.localPort == localPort) return &watched;
    }
    return nullptr;
}

// How long data of ours may go unacknowledged on a connection used again: a
// few of its round trips, at least kDeadAfterLeastMs; the least when the
// kernel does not say.
int DeadAfterMs(int socket) {
    std::uint32_t rttUs = 0;
    if (!sys.tcpRoundTripMicroseconds(socket, &rttUs)) return static_cast<int>(kDeadAfterLeastMs);
    return static_cast<int>(std::max<std::uint32_t>(kDeadAfterLeastMs, kRoundTripsBeforeDead * (rttUs / 1000)));
}

// The connection opened ahead that curl's open-socket callback handed over,
// until curl's socket callback takes it (connected already).
int handedOver = -1;

// curl's open-socket callback: the connection opened ahead when it leads where
// curl is going, else a socket of curl's own.
curl_socket_t OpenSocket(void*, curlsocktype purpose, curl_sockaddr* address) {
    if (purpose == CURLSOCKTYPE_IPCXN) {
        const int ready = TakeAheadConnection(&address->addr, static_cast<int>(address->addrlen));
        if (ready >= 0) {
            handedOver = ready;
            return ready;
        }
    }
    const int opened = sys.openSocket(address->family, address->socktype, address->protocol);
    return opened >= 0 ? opened : CURL_SOCKET_BAD;
}

// curl's socket callback: a new connection's socket, before it connects (or
// the one opened ahead, connected already).
int NoteSocket(void*, curl_socket_t socket, curlsocktype purpose) {
    const bool ahead = static_cast<int>(socket) == handedOver;
    if (purpose == CURLSOCKTYPE_IPCXN) sockets.push_back({static_cast<int>(socket), -1, ahead});
    if (ahead) {
        handedOver = -1;
        return CURL_SOCKOPT_ALREADY_CONNECTED;
    }
    return CURL_SOCKOPT_OK;
}

// curl's close callback, in place of its own close.
int ForgetSocket(void*, curl_socket_t socket) {
    std::erase_if(sockets, [socket](const WatchedSocket& watched) { return watched.socket == socket; });
    return sys.closeSocket(static_cast<int>(socket));
}

// curl's pre-request callback: the connection is there, the request not sent
// yet. Options the kernel refuses leave the connection as it was: the
// layer's silence time-out still ends a load that waits in vain.
int WatchBeforeSending(void* user, char*, char*, int, int localPort) {
    auto& use = *static_cast<ConnectionUse*>(user);
    WatchedSocket* watched = SocketOnPort(localPort);
    use.openedAhead = watched != nullptr && watched->openedAhead;
    if (watched == nullptr) return CURL_PREREQFUNC_OK;
    const int socket = watched->socket;
    // No connection made for this transfer: curl is using a kept one. One
    // opened ahead may have waited as long, and dies as quietly.
    long made = 0;
    const bool usedAgain =
        use.openedAhead || (curlCalls.easyGetinfoLong(use.easy, CURLINFO_NUM_CONNECTS, &made) == CURLE_OK && made == 0);
    sys.setSocketOption(socket, IPPROTO_TCP, TCP_USER_TIMEOUT, usedAgain ? DeadAfterMs(socket) : 0);
    sys.setSocketOption(socket, IPPROTO_TCP, TCP_KEEPIDLE, kProbeAfterIdleS);
    sys.setSocketOption(socket, IPPROTO_TCP, TCP_KEEPINTVL, kProbeEveryS);
    sys.setSocketOption(socket, IPPROTO_TCP, TCP_KEEPCNT, kProbesUnanswered);
    sys.setSocketOption(socket, SOL_SOCKET, SO_KEEPALIVE, 1);
    return CURL_PREREQFUNC_OK;
}

}  // namespace

CURLcode WatchConnections(ConnectionUse& use) {
    CURL* easy = use.easy;
    for (CURLcode result : {curlCalls.easySetoptOpenSocket(easy, CURLOPT_OPENSOCKETFUNCTION, OpenSocket),
                            curlCalls.easySetoptSockopt(easy, CURLOPT_SOCKOPTFUNCTION, NoteSocket),
                            curlCalls.easySetoptCloseSocket(easy, CURLOPT_CLOSESOCKETFUNCTION, ForgetSocket),
                            curlCalls.easySetoptPrereq(easy, CURLOPT_PREREQFUNCTION, WatchBeforeSending),
                            curlCalls.easySetoptPointer(easy, CURLOPT_PREREQDATA, &use)}) {
        if (result != CURLE_OK) return result;
    }
    return CURLE_OK;
}

void RestConnection(CURL* easy) {
    long localPort = -1;
    if (curlCalls.easyGetinfoLong(easy, CURLINFO_LOCAL_PORT, &localPort) != CURLE_OK || localPort <= 0) return;
    WatchedSocket* watched = SocketOnPort(static_cast<int>(localPort));
    if (watched == nullptr) return;
    // Kept by curl now: from here on it is one used again like any other.
    watched->openedAhead = false;
    sys.setSocketOption(watched->socket, SOL_SOCKET, SO_KEEPALIVE, 0);
}

bool HoldsLiveConnection() {
    for (const WatchedSocket& watched : sockets)
        if (sys.socketState(watched.socket) == 1) return true;
    return false;
}
