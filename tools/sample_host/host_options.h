// The sample board host's settings and their command line.
#pragma once

#include <string>
#include <string_view>

namespace sample {

struct HostOptions {
    std::string address = "127.0.0.1";  // loopback only, unless anyAddress
    bool anyAddress = false;             // any address: in a network namespace of its own
    int port = 0;                        // 0: the system picks one
    long tricklePerSecond = 0;           // body bytes a second; 0: as fast as the link goes
    int latencyMs = 0;                   // wait before answering each request
    int keepAliveSeconds = 2;            // how long an idle connection is kept for the next request
    bool gzip = false;                   // gzip bodies for clients that accept it
    bool log = false;                    // one line a request on stderr, with its connection
    std::string boardHost;               // the host name absolute-form targets must name
    std::string staticHost;              // the layout images' host that pages name
    int slowLatencyMs = 1000;            // board "slow": at least this wait ...
    long slowTricklePerSecond = 8192;    // ... and at most this many bytes a second
    std::string tlsCertificate;          // PEM files: with both, it serves TLS (HTTPS)
    std::string tlsKey;
    std::string redirectTo;              // set (by a test): every request is sent there, with 302
};

// The options with the build's host names.
HostOptions DefaultHostOptions();

// True for 127.0.0.0/8, "localhost" and ::1 (bracketed or not).
bool IsLoopbackAddress(std::string_view address);

// Reads the command line (argv[0] is skipped) into options. On a bad argument,
// or an address beyond loopback without --any-address, returns false with the
// reason in error; on --help, returns false with an empty error.
bool ParseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error);

// The usage text.
std::string HostUsage();

}  // namespace sample
