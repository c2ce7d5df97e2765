/*
 * Turns the command line into the HostOptions that the host runs with. The caller starts from
 * DefaultHostOptions, and ParseHostOptions overwrites fields flag by flag, checking each number,
 * host name and listen address as it is read. Whether the address may be listened on is decided
 * only after the last flag. A false return has two meanings, told apart by the error text: empty
 * for a help request, filled for a mistake.
 */
#include "tools/sample_host/host_options.h"

#include <arpa/inet.h>

#include <charconv>
#include <cstring>

#include "tools/sample_board/sample_board.h"

// The host names come from the build (CMake cache variables BOARD_HOST and
// STATIC_HOST), their one source.
#if !defined(PQV_BOARD_HOST) || !defined(PQV_STATIC_HOST)
#error "PQV_BOARD_HOST and PQV_STATIC_HOST are set by the build"
#endif

namespace sample {

namespace {

// Takes the number only if the whole text is used up and it lies in low to high, both included.
// "12ms" stops at the 'm' and fails, as do an empty text, a leading blank and a '+'. On failure
// value keeps what it had.
bool ReadWhole(std::string_view text, long low, long high, long& value) {
    long parsed = 0;
    auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (problem != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

// Host names as pages and requests carry them: letters, digits, '.', '-'.
bool IsHostName(std::string_view name) {
    // 253 characters is the longest a DNS name can be in written form.
    if (name.empty() || name.size() > 253) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// Splits "ADDR:PORT" or "[ADDR]:PORT".
bool SplitListen(std::string_view text, std::string& address, long& port) {
    // The last colon separates the port, since an IPv6 address has colons of its own: "[::1]:8080"
    // splits into "[::1]" and "8080".
    std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return false;
    std::string_view host = text.substr(0, colon);
    // The brackets belong to the notation only; inet_pton does not accept them.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host.empty()) return false;
    address = std::string(host);
    // Port 0 is allowed and asks the system for a free port. The address has already been written
    // by now, so it may be changed even when this returns false.
    return ReadWhole(text.substr(colon + 1), 0, 65535, port);
}

}  // namespace

HostOptions DefaultHostOptions() {
    HostOptions options;
    // These two fields have to be filled at run time from the build's macros; everything else
    // keeps the initial value HostOptions gives it.
    options.boardHost = PQV_BOARD_HOST;
    options.staticHost = PQV_STATIC_HOST;
    return options;
}

// Works on the text alone: "localhost" is the one name accepted, and no other name is looked up.
bool IsLoopbackAddress(std::string_view address) {
    if (address.size() >= 2 && address.front() == '[' && address.back() == ']') {
        address = address.substr(1, address.size() - 2);
    }
    if (address == "localhost") return true;
    // inet_pton needs a terminating null, which a string_view does not promise. The 16 bytes hold
    // either family, IPv4 filling just the first four.
    std::string text(address);
    unsigned char bytes[16];
    if (inet_pton(AF_INET, text.c_str(), bytes) == 1) return bytes[0] == 127;
    if (inet_pton(AF_INET6, text.c_str(), bytes) == 1) {
        static const unsigned char kLoopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        return std::memcmp(bytes, kLoopback, 16) == 0;
    }
    return false;
}

// The two host names are joined in as adjacent string literals, so both macros must expand to
// quoted strings. The numeric defaults are typed into the text and must be kept in step with
// HostOptions by hand.
std::string HostUsage() {
    return "usage: quenvale-sample-host [options]\n"
           "Serves the sample board over HTTP until stopped; once it listens, it prints\n"
           "\"listening on ADDR:PORT\" on standard output, the port it was given included.\n"
           "  --listen ADDR:PORT        loopback address and port (default 127.0.0.1:0, a free port)\n"
           "  --trickle BYTES_PER_SEC   send bodies at most this fast\n"
           "  --latency MS              wait this long before answering\n"
           "  --keep-alive SECONDS      keep an idle connection this long for the next request\n"
           "                            (default 2)\n"
           "  --gzip                    gzip bodies when the client accepts gzip\n"
           "  --board-host NAME         host that absolute-form targets name (default " PQV_BOARD_HOST ")\n"
           "  --static-host NAME        host of the layout images in pages (default " PQV_STATIC_HOST ")\n"
           "  --slow-latency MS         board \"slow\": the least wait (default 1000)\n"
           "  --slow-trickle BYTES_PER_SEC  board \"slow\": the most bytes a second (default 8192)\n"
           "  --log                     one line a request on stderr, naming its connection\n"
           "  --tls CERT KEY            serve TLS (HTTPS) with the certificate and key of these PEM files\n"
           "  --any-address             let --listen take an address beyond loopback: only in a\n"
           "                            network namespace of its own (bench/link.sh)\n"
           "Every board ID of 1 to 50 letters, digits, '_' or '-' has list pages and posts.\n"
           "Reserved board IDs:\n"
           "  error       every list page and post is the site's error page (no title, no rows)\n"
           "  empty       list pages with a title but no rows; every post is the error page\n"
           "  slow        ordinary pages, no sooner than --slow-latency, no faster than --slow-trickle\n"
           "  broken      ordinary pages; the connection is dropped half-way through the body\n"
           "  status404   ordinary pages, sent with status 404\n"
           "  huge        ordinary pages padded at the end past 64999 bytes\n";
}

// Flags are applied in order, so a repeated one takes its last value. On a false return, options
// may already hold the flags before the failing one.
bool ParseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error) {
    // Text left over from an earlier call would make a help request look like a mistake.
    error.clear();
    for (int i = 1; i < argc; ++i) {
        std::string_view flag = argv[i];
        // Steps i onto the value, so the loop does not read it as a flag. Whatever comes next is
        // taken, even if it begins with "--".
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(flag) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view text;
        long number = 0;
        // Ends parsing at once with error still empty, which host_main.cpp answers with the usage
        // text and exit status 0.
        if (flag == "--help" || flag == "-h") {
            return false;
        } else if (flag == "--gzip") {
            options.gzip = true;
        } else if (flag == "--log") {
            options.log = true;
        } else if (flag == "--any-address") {
            options.anyAddress = true;
        } else if (flag == "--listen") {
            if (!value(text)) return false;
            std::string address;
            if (!SplitListen(text, address, number)) {
                error = "--listen wants ADDR:PORT, not " + std::string(text);
                return false;
            }
            // The name is replaced by its IPv4 number, so options.address never holds "localhost"
            // from this flag.
            options.address = address == "localhost" ? "127.0.0.1" : address;
            options.port = static_cast<int>(number);
        } else if (flag == "--trickle" || flag == "--slow-trickle") {
            if (!value(text)) return false;
            // 0 is refused because a rate of 0 stands for full speed in HostAnswer; leaving out
            // --trickle is how to ask for that.
            if (!ReadWhole(text, 1, 1000000000L, number)) {
                error = std::string(flag) + " wants a number of bytes a second above 0";
                return false;
            }
            (flag == "--trickle" ? options.tricklePerSecond : options.slowTricklePerSecond) = number;
        } else if (flag == "--latency" || flag == "--slow-latency") {
            if (!value(text)) return false;
            // Unlike the rates, a wait of 0 is meaningful; the upper limit is ten minutes.
            if (!ReadWhole(text, 0, 600000, number)) {
                error = std::string(flag) + " wants milliseconds, 0 to 600000";
                return false;
            }
            (flag == "--latency" ? options.latencyMs : options.slowLatencyMs) = static_cast<int>(number);
        } else if (flag == "--keep-alive") {
            if (!value(text)) return false;
            if (!ReadWhole(text, 1, 3600, number)) {
                error = "--keep-alive wants seconds, 1 to 3600";
                return false;
            }
            options.keepAliveSeconds = static_cast<int>(number);
        } else if (flag == "--board-host" || flag == "--static-host") {
            if (!value(text)) return false;
            if (!IsHostName(text)) {
                error = std::string(flag) + " wants a host name, not " + std::string(text);
                return false;
            }
            (flag == "--board-host" ? options.boardHost : options.staticHost) = std::string(text);
        } else if (flag == "--tls") {
            std::string_view key;
            // The certificate is read before the key, and the message set here replaces the
            // shorter one from value().
            if (!value(text) || !value(key)) {
                error = "--tls wants a certificate file and a key file";
                return false;
            }
            options.tlsCertificate = std::string(text);
            options.tlsKey = std::string(key);
        } else {
            error = "unknown option " + std::string(flag);
            return false;
        }
    }
    // Checked after the loop so that --any-address works on either side of --listen. It also
    // covers an address that no flag has set.
    if (!options.anyAddress && !IsLoopbackAddress(options.address)) {
        error = "refusing to listen on " + options.address + ": loopback addresses only";
        return false;
    }
    return true;
}

}  // namespace sample
