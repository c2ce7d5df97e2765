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
// The most connections kept for later requests once their answers ended
// (CURLMOPT_MAXCONNECTS): the board's host or the proxy, and one more.
constexpr long kKeptConnections = 2;
// The longest wait between two looks at the time-outs and at whether the user
// has given up (user_gives_up.h).
constexpr std::uint64_t kLookEveryMs = 100;

inline std::uint64_t ConnectTimeoutMs() {
    return inetTestHooks.connectTimeoutMs != 0 ? inetTestHooks.connectTimeoutMs : kConnectTimeoutMs;
}
inline std::uint64_t SilenceTimeoutMs() {
    return inetTestHooks.silenceTimeoutMs != 0 ? inetTestHooks.silenceTimeoutMs : kSilenceTimeoutMs;
}
inline std::uint64_t ResponseTimeoutMs() {
    return inetTestHooks.responseTimeoutMs != 0 ? inetTestHooks.responseTimeoutMs : kResponseTimeoutMs;
}
