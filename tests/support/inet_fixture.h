// What the HTTP layer's tests share: the loopback server as the proxy, the test
// hooks, the tables of calls and the give-up question put back after each test, and a reader like FetchPage's.
#pragma once

#include <wininet.h>

#include <strings.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/inet/inet_test_hooks.h"
#include "platform/user/front_end.h"
#include "platform/sys/curl_calls.h"
#include "platform/sys/sys.h"
#include "tests/support/build_hosts.h"
#include "tests/support/loopback_server.h"
#include "tests/support/outside_calls.h"

namespace inettest {

// Installs a front end whose step during a transfer (FrontEnd::transferWait)
// says the user gave the load up when gaveUp does; null installs none.
inline void GiveUpWhen(bool (*gaveUp)()) {
    static bool (*asked)() = nullptr;
    static const FrontEnd front = {
        nullptr,
        [](void*) -> std::uint64_t { return 0; },
        [](void*, std::uint64_t, InputEvent*) { return InputWait::Ended; },
        [](void*, HWND, WindowChange) {},
        nullptr,
        [](void*) { return asked != nullptr && asked(); },
        nullptr,
    };
    asked = gaveUp;
    InstallFrontEnd(gaveUp != nullptr ? &front : nullptr);
}

// A body as a reader saw it: the bytes, each read's size, and how the last read ended.
struct Received {
    std::string body;
    std::vector<DWORD> reads;
    bool lastReadFailed = false;
};

// The handles of one request, closed in order when it goes.
struct Handles {
    HINTERNET internet = nullptr;
    HINTERNET connection = nullptr;
    HINTERNET request = nullptr;
    Handles() = default;
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;
    ~Handles() {
        if (request != nullptr) InternetCloseHandle(request);
        if (connection != nullptr) InternetCloseHandle(connection);
        if (internet != nullptr) InternetCloseHandle(internet);
    }
};

// The time-outs of a test that waits for one on purpose: each case it ends
// takes seconds, yet each is ten times what a sound transfer of the sanitizer
// build needs on a loaded machine, between two bytes and for a whole answer.
constexpr std::uint64_t kShortSilenceMs = 2000;
constexpr std::uint64_t kShortResponseMs = 5000;

class InetTest : public ::testing::Test {
public:
    void SetUp() override {
        ResetOutsideCalls();
        inetTestHooks = InetTestHooks{};
        // Long enough never to end a sound transfer, short enough that a fault
        // ends a test in seconds rather than minutes.
        inetTestHooks.connectTimeoutMs = 5000;
        inetTestHooks.silenceTimeoutMs = 5000;
        inetTestHooks.responseTimeoutMs = 10000;
        setenv("http_proxy", server.ProxyUrl().c_str(), 1);
        unsetenv("no_proxy");
        unsetenv("NO_PROXY");
    }
    void TearDown() override {
        ResetOutsideCalls();
        inetTestHooks = InetTestHooks{};
        GiveUpWhen(nullptr);
        unsetenv("http_proxy");
    }

    // Opens the handles of a GET of path on host; the request is not sent.
    static void Open(Handles& handles, LPCWSTR path = u"list.php?page=1&id=abc",
                     DWORD flags = INTERNET_FLAG_RELOAD, LPCWSTR agent = u"HTTPTEST",
                     LPCWSTR host = build::kBoardHostWide, INTERNET_PORT port = 0) {
        handles.internet = InternetOpenW(agent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
        ASSERT_NE(handles.internet, nullptr);
        handles.connection =
            InternetConnectW(handles.internet, host, port, u"", u"", INTERNET_SERVICE_HTTP, 0, 0);
        ASSERT_NE(handles.connection, nullptr);
        handles.request =
            HttpOpenRequestW(handles.connection, u"GET", path, nullptr, nullptr, nullptr, flags, 0);
        ASSERT_NE(handles.request, nullptr);
    }

    // One load as the program makes it: its own Internet handle, connection and
    // request, read to the end and closed.
    static Received Load(LPCWSTR path = u"list.php?page=1&id=abc") {
        Handles handles;
        Open(handles, path);
        if (handles.request == nullptr) return {};
        HttpSendRequestW(handles.request, nullptr, 0, nullptr, 0);
        return ReadAll(handles.request);
    }

    // Reads the body as FetchPage does: ask, read that many (at most limit),
    // until a read gives nothing. afterRead, when given, runs after each read
    // with the number of reads so far.
    static Received ReadAll(HINTERNET request, DWORD limit = 64999,
                            const std::function<void(int)>& afterRead = nullptr) {
        Received received;
        std::string chunk(limit, '\0');
        for (;;) {
            DWORD available = 0;
            DWORD wanted = limit;
            if (InternetQueryDataAvailable(request, &available, 0, 0))
                wanted = available < limit ? available : limit;
            DWORD got = 0;
            BOOL ok = InternetReadFile(request, chunk.data(), wanted, &got);
            received.reads.push_back(got);
            received.body.append(chunk.data(), got);
            if (afterRead) afterRead(static_cast<int>(received.reads.size()));
            if (got == 0) {
                received.lastReadFailed = !ok;
                return received;
            }
        }
    }

    loopback::Server server;
};

// The value of a header in a recorded request head, or "" when it is missing;
// count tells how many times it occurs.
inline std::string HeaderOf(const std::string& head, const std::string& name,
                            int* count = nullptr) {
    std::string value;
    int seen = 0;
    std::size_t at = head.find("\r\n");
    while (at != std::string::npos && at + 2 < head.size()) {
        std::size_t start = at + 2;
        std::size_t end = head.find("\r\n", start);
        if (end == std::string::npos) break;
        std::string line = head.substr(start, end - start);
        std::size_t colon = line.find(':');
        if (colon != std::string::npos && strncasecmp(line.c_str(), name.c_str(), colon) == 0 &&
            colon == name.size()) {
            ++seen;
            value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        }
        at = end;
    }
    if (count != nullptr) *count = seen;
    return value;
}

inline std::string RequestLine(const std::string& head) {
    return head.substr(0, head.find("\r\n"));
}

}  // namespace inettest
