// Settings of the HTTP layer that tests change: shorter time-outs, and refusals of
// the Internet handle or the connection. The program never touches them.
#pragma once

#include <cstdint>

struct InetSeam {
    std::uint64_t connectTimeoutMs;   // to make the connection to the host (or proxy)
    std::uint64_t silenceTimeoutMs;   // without a byte of the response
    std::uint64_t responseTimeoutMs;  // for the whole response, from the send
    bool refuseOpen;                  // InternetOpenW returns null
    bool refuseConnect;               // InternetConnectW returns null
};

extern InetSeam inetSeam;

// 30 s to connect, 30 s of silence, 120 s for a response; nothing refused.
extern const InetSeam defaultInetSeam;
