// The HTTP layer's limits on a transfer, and the time-outs in force: these,
// unless a test set its own (inet_test_hooks.h). Only platform/inet includes this.
#pragma once

#include <cstdint>

#include "platform/inet/inet_test_hooks.h"

// To make the connection to the host (or the proxy): curl's connect time-out.
constexpr std::uint64_t kConnectTimeoutMs = 30000;
// Without a byte of the response, while a read waits for one.
constexpr std::uint64_t kSilenceTimeoutMs = 30000;
// For the whole response, from the send.
constexpr std::uint64_t kResponseTimeoutMs = 120000;
// The most redirects a load follows (CURLOPT_MAXREDIRS); the next fails it.
constexpr long kMostRedirects = 10;
// How long a connection, kept after its answer or opened ahead of a request,
// may wait unused before it is closed (curl's CURLOPT_MAXAGE_CONN for a kept
// one): under the two minutes that many NATs keep an idle entry.
constexpr std::uint64_t kUnusedConnectionMs = 118000;
// The most connections kept for later requests once their answers ended
// (CURLMOPT_MAXCONNECTS): the board's host or the proxy, and one more.
constexpr long kKeptConnections = 2;
// A kept connection that died without a word (a changed network, a NAT entry
// gone, a resumed laptop) is found out by the kernel (connection_watch.cpp):
// on a connection used again (one kept, or one opened ahead), a request whose retransmission the host's TCP
// has not acknowledged within kRoundTripsBeforeDead of the connection's round
// trips (over the path with nothing queued: a request goes out between loads),
// and never less than kDeadAfterLeastMs, ends the connection (TCP_USER_TIMEOUT;
// measured: the first retransmission time-out and then this), and curl sends
// the request once more on a new one. A live host acknowledges a request at
// once, however long its answer takes, and a retransmission within a round
// trip; on a lossy link, a request whose retransmission is lost too goes again
// on a new connection, which costs a handshake.
constexpr std::uint32_t kRoundTripsBeforeDead = 2;
constexpr std::uint32_t kDeadAfterLeastMs = 500;
// While a request waits for its answer, an idle second brings a keep-alive
// probe, and another every second after it, which a live host's kernel
// answers: unanswered for the time above on a connection used again, or for
// kProbesUnanswered probes on a new one, they end the connection. Between
// loads the probes stop, so a kept connection costs nothing while the user reads.
constexpr int kProbeAfterIdleS = 1;
constexpr int kProbeEveryS = 1;
constexpr int kProbesUnanswered = 3;
// The longest wait between two looks at the time-outs and at the front end's
// step during a transfer (whether the user has given up: front_end.h).
constexpr std::uint64_t kLookEveryMs = 100;
// How often a wait for a name being looked up (which gives nothing to wait on) looks again.
constexpr std::uint64_t kLookSoonMs = 20;

inline std::uint64_t ConnectTimeoutMs() {
    return inetTestHooks.connectTimeoutMs != 0 ? inetTestHooks.connectTimeoutMs : kConnectTimeoutMs;
}
inline std::uint64_t SilenceTimeoutMs() {
    return inetTestHooks.silenceTimeoutMs != 0 ? inetTestHooks.silenceTimeoutMs : kSilenceTimeoutMs;
}
inline std::uint64_t ResponseTimeoutMs() {
    return inetTestHooks.responseTimeoutMs != 0 ? inetTestHooks.responseTimeoutMs : kResponseTimeoutMs;
}
