// What a test changes in the HTTP layer: time-outs of its own in place of the
// layer's limits (inet_limits.h), so that a stalled transfer ends in seconds,
// refusals of the Internet handle or the connection, and a certificate
// authority of the test's own for its TLS hosts. Nothing is set as the
// program starts, and the program never sets them: the tests do, and the
// headless program from its PQV_TEST_TIMEOUTS_MS seam (headless_main.cpp).
#pragma once

#include <cstdint>

struct InetTestHooks {
    std::uint64_t connectTimeoutMs = 0;   // 0: the layer's kConnectTimeoutMs
    std::uint64_t silenceTimeoutMs = 0;   // 0: the layer's kSilenceTimeoutMs
    std::uint64_t responseTimeoutMs = 0;  // 0: the layer's kResponseTimeoutMs
    bool refuseOpen = false;              // InternetOpenW returns null
    bool refuseConnect = false;           // InternetConnectW returns null
    // A file of certificate authorities trusted beside the system's store (a
    // test's own), or null.
    const char* certificateAuthorities = nullptr;
};

// Tests put it back with inetTestHooks = InetTestHooks{}.
extern InetTestHooks inetTestHooks;

// The layer as the program starts it: no hooks, no kept connection or resolved
// name, no network watch.
// For the tests, between one test and the next.
void ResetHttpLayer();
