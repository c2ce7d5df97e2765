// Handles that cannot be made, handles misused, and outside calls that fail:
// every one gives null or FALSE, and nothing is left behind (the sanitizer
// build sees any leak).
#include <ostream>

#include <gtest/gtest.h>

#include "tests/support/build_hosts.h"
#include "tests/support/case_name.h"
#include "tests/support/inet_fixture.h"

namespace {

using inettest::Handles;
using inettest::InetTest;
using loopback::Reply;

// Gives an Internet handle or null, so callers check it before use and close it themselves. The
// tests that build their handles step by step start here, which lets them look at the result of
// each later call separately.
HINTERNET OpenInternet() {
    return InternetOpenW(u"HTTPTEST", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
}

// The test hooks' refusals: the handle they refuse is null, the one before it made.
struct RefusalCase {
    const char* name;
    // A pointer to member lets one test body switch on whichever hook the case names.
    bool InetTestHooks::*refusal;
    // False when the refusal hits InternetOpenW itself, true when it comes one step later, at the
    // connection.
    bool internetMade;
};
void PrintTo(const RefusalCase& testCase, std::ostream* out) { *out << testCase.name; }

class HookRefusalTest : public InetTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(HookRefusalTest, RefusesTheHandle) {
    // Member access binds tighter than .*, so GetParam().refusal is looked up first and then
    // applied to inetTestHooks. The hook has to be on before OpenInternet, or the refuseOpen case
    // would get a real handle.
    inetTestHooks.*GetParam().refusal = true;
    HINTERNET internet = OpenInternet();
    ASSERT_EQ(internet != nullptr, GetParam().internetMade);
    // With refuseOpen nothing was made, so there is nothing to connect from and nothing to close.
    if (internet == nullptr) return;
    EXPECT_EQ(InternetConnectW(internet, build::kBoardHostWide, 0, u"", u"",
                               INTERNET_SERVICE_HTTP, 0, 0),
              nullptr);
    // The refused connection must leave its parent usable: the Internet handle still closes with
    // TRUE.
    EXPECT_TRUE(InternetCloseHandle(internet));
}

INSTANTIATE_TEST_SUITE_P(Refusals, HookRefusalTest,
                         ::testing::Values(RefusalCase{"InternetHandle", &InetTestHooks::refuseOpen, false},
                                           RefusalCase{"Connection", &InetTestHooks::refuseConnect, true}),
                         CaseName());

struct HostCase {
    const char* name;
    // May be null: the case None passes no host at all, which has to be refused just as the empty
    // text is.
    const char16_t* host;
    bool made;
};
void PrintTo(const HostCase& testCase, std::ostream* out) { *out << testCase.name; }

class ConnectionHostTest : public InetTest, public ::testing::WithParamInterface<HostCase> {};

TEST_P(ConnectionHostTest, TakesOnlyAHostName) {
    HINTERNET internet = OpenInternet();
    ASSERT_NE(internet, nullptr);
    HINTERNET connection =
        InternetConnectW(internet, GetParam().host, 0, u"", u"", INTERNET_SERVICE_HTTP, 0, 0);
    // An EXPECT, not an ASSERT, so that a wrong answer still reaches the closes below and leaks no
    // handle.
    EXPECT_EQ(connection != nullptr, GetParam().made);
    if (connection != nullptr) {
        EXPECT_TRUE(InternetCloseHandle(connection));
    }
    EXPECT_TRUE(InternetCloseHandle(internet));
}

// A plain name, an IPv4 address and a bracketed IPv6 address are hosts. The refused texts are
// missing, malformed or carry more than a host. a.example:81 is refused because the port has an
// argument of its own, and the line break because the rest, "X: 1", could otherwise end up as a
// header line.
INSTANTIATE_TEST_SUITE_P(Hosts, ConnectionHostTest,
                         ::testing::Values(HostCase{"Name", build::kBoardHostWide, true},
                                           HostCase{"Address", u"127.0.0.1", true},
                                           HostCase{"BracketedAddress", u"[::1]", true},
                                           HostCase{"Empty", u"", false},
                                           HostCase{"None", nullptr, false},
                                           HostCase{"WithPath", u"a.example/x", false},
                                           HostCase{"WithUser", u"me@a.example", false},
                                           HostCase{"WithPort", u"a.example:81", false},
                                           HostCase{"WithBlank", u"a example", false},
                                           HostCase{"WithLineBreak", u"a.example\r\nX: 1", false},
                                           HostCase{"UnclosedBracket", u"[::1", false}),
                         CaseName());

// Whether an availability query on handle was refused: FALSE, with 0 available.
bool QueryRefused(HINTERNET handle) {
    // Starts at 5 so that a refusal which leaves the count untouched is caught: the call itself
    // has to write the 0.
    DWORD available = 5;
    // The order matters: && makes the call first and looks at available only after it returned
    // FALSE.
    return !InternetQueryDataAvailable(handle, &available, 0, 0) && available == 0;
}

// Whether a read on handle was refused: FALSE, with 0 read.
bool ReadRefused(HINTERNET handle) {
    char chunk[4];
    // 5 is more than chunk can hold, so it cannot be mistaken for a real count. As in
    // QueryRefused, the refused call must set it to 0.
    DWORD got = 5;
    return !InternetReadFile(handle, chunk, sizeof chunk, &got) && got == 0;
}

// A call the layer refuses, on the handles of an unsent request (or on none):
// true when it answered null or FALSE.
struct RefusedCallCase {
    const char* name;
    // A plain function pointer, so the lambdas below capture nothing and get their handles only
    // through the argument.
    bool (*refused)(const Handles& handles);
};
void PrintTo(const RefusedCallCase& testCase, std::ostream* out) { *out << testCase.name; }

class RefusedCallTest : public InetTest, public ::testing::WithParamInterface<RefusedCallCase> {};

// Open makes the handles but sends nothing, so each case starts from a request that could still be
// sent. The count of 0 connections shows that the call was turned down before it reached the
// network.
TEST_P(RefusedCallTest, IsRefusedAndSendsNothing) {
    Handles handles;
    Open(handles);
    EXPECT_TRUE(GetParam().refused(handles));
    EXPECT_EQ(server.Connections(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, RefusedCallTest,
    ::testing::Values(
        RefusedCallCase{"InternetHandleWithOtherAccess",
                        [](const Handles&) { return InternetOpenW(u"A", 1, nullptr, nullptr, 0) == nullptr; }},
        RefusedCallCase{"InternetHandleWithAProxy",
                        [](const Handles&) {
                            // Here the access type is the one OpenInternet uses with success,
                            // which leaves the proxy name as the reason for the refusal.
                            return InternetOpenW(u"A", INTERNET_OPEN_TYPE_PRECONFIG, u"proxy:1", nullptr, 0) ==
                                   nullptr;
                        }},
        RefusedCallCase{"ConnectionOnAConnection",
                        [](const Handles& handles) {
                            // The handle is live but of the wrong kind: a connection has to be
                            // made from an Internet handle. The layer must therefore check the
                            // kind and not just for null.
                            return InternetConnectW(handles.connection, u"a.example", 0, u"", u"",
                                                    INTERNET_SERVICE_HTTP, 0, 0) == nullptr;
                        }},
        RefusedCallCase{"ConnectionForAnotherService",
                        [](const Handles& handles) {
                            return InternetConnectW(handles.internet, u"a.example", 0, u"", u"", 1, 0, 0) == nullptr;
                        }},
        RefusedCallCase{"RequestOnAnInternetHandle",
                        [](const Handles& handles) {
                            return HttpOpenRequestW(handles.internet, u"GET", u"a", nullptr, nullptr, nullptr, 0,
                                                    0) == nullptr;
                        }},
        RefusedCallCase{"RequestOtherThanGet",
                        [](const Handles& handles) {
                            // Handle and path are fine here; the verb alone is what has to be
                            // refused.
                            return HttpOpenRequestW(handles.connection, u"POST", u"a", nullptr, nullptr, nullptr,
                                                    0, 0) == nullptr;
                        }},
        RefusedCallCase{"RequestOnNoHandle",
                        [](const Handles&) {
                            return HttpOpenRequestW(nullptr, u"GET", u"a", nullptr, nullptr, nullptr, 0, 0) ==
                                   nullptr;
                        }},
        RefusedCallCase{"SendOnAConnection",
                        [](const Handles& handles) {
                            return !HttpSendRequestW(handles.connection, nullptr, 0, nullptr, 0);
                        }},
        RefusedCallCase{"SendOnNoHandle",
                        [](const Handles&) { return !HttpSendRequestW(nullptr, nullptr, 0, nullptr, 0); }},
        RefusedCallCase{"QueryOnAConnection",
                        [](const Handles& handles) { return QueryRefused(handles.connection); }},
        RefusedCallCase{"QueryOnNoHandle", [](const Handles&) { return QueryRefused(nullptr); }},
        RefusedCallCase{"QueryBeforeTheSend",
                        [](const Handles& handles) { return QueryRefused(handles.request); }},
        RefusedCallCase{"ReadOnAnInternetHandle",
                        [](const Handles& handles) { return ReadRefused(handles.internet); }},
        RefusedCallCase{"ReadOnNoHandle", [](const Handles&) { return ReadRefused(nullptr); }},
        RefusedCallCase{"ReadBeforeTheSend",
                        [](const Handles& handles) { return ReadRefused(handles.request); }},
        RefusedCallCase{"CloseOfNoHandle", [](const Handles&) { return !InternetCloseHandle(nullptr); }},
        RefusedCallCase{"CloseOfAClosedHandle",
                        [](const Handles&) {
                            // Makes a handle of its own, so that the ones in Handles are not
                            // closed behind its back. The chain needs the first close to succeed
                            // and the second, on the same value, to give FALSE; a failed open
                            // makes the case fail instead of passing by accident.
                            HINTERNET internet = OpenInternet();
                            return internet != nullptr && InternetCloseHandle(internet) &&
                                   !InternetCloseHandle(internet);
                        }}),
    CaseName());

TEST_F(InetTest, RequestIsSentOnce) {
    server.Script(loopback::Respond(Reply{200, "one"}));
    Handles handles;
    Open(handles);
    EXPECT_TRUE(HttpSendRequestW(handles.request, nullptr, 0, nullptr, 0));
    // The request is spent after one send, even though its answer has not been read yet.
    EXPECT_FALSE(HttpSendRequestW(handles.request, nullptr, 0, nullptr, 0));
    // The refused second send must not disturb the first one's answer, which is still read whole.
    EXPECT_EQ(ReadAll(handles.request).body, "one");
}

// Closes the Internet handle before the request is sent, so both the send and the read run without
// it. A layer that let the connection or request reach into a freed parent would fail here.
TEST_F(InetTest, ConnectionOutlivesItsInternetHandle) {
    server.Script(loopback::Respond(Reply{200, "still"}));
    Handles handles;
    Open(handles);
    EXPECT_TRUE(InternetCloseHandle(handles.internet));
    // Cleared because the handle is closed already; a second close through handles would be
    // refused.
    handles.internet = nullptr;
    EXPECT_TRUE(HttpSendRequestW(handles.request, nullptr, 0, nullptr, 0));
    EXPECT_EQ(ReadAll(handles.request).body, "still");
}

// curl_easy_setopt for texts, failing for one option and passing the others on.
CURLoption failingOption;
// The option to fail comes from a global because the signature has no room for it. With
// CURLOPT_ACCEPT_ENCODING chosen, that one call gives CURLE_UNKNOWN_OPTION, while other texts
// still reach curl.
CURLcode SetoptTextFailingOne(CURL* easy, CURLoption option, const char* text) {
    return option == failingOption ? CURLE_UNKNOWN_OPTION : curl_easy_setopt(easy, option, text);
}

// The first step at which the caller sees the fault: HttpOpenRequestW gives null, HttpSendRequestW
// gives FALSE, or a read fails after some bytes were delivered.
enum class FailsAt { open, send, read };

// Set once the first bytes have been read: the read faults fail calls from then on.
bool armed;

struct CurlFaultCase {
    const char* name;
    // Puts the fault into curlCalls. It runs inside the test, after SetUp, and before the first
    // handle is made.
    void (*inject)();
    FailsAt failsAt;
};
void PrintTo(const CurlFaultCase& testCase, std::ostream* out) { *out << testCase.name; }

class CurlFaultTest : public InetTest, public ::testing::WithParamInterface<CurlFaultCase> {
public:
    void SetUp() override {
        InetTest::SetUp();
        // A global outlives the test that set it. Left true by an earlier case, it would make the
        // read faults strike during the send.
        armed = false;
    }
};

// Walks one request through open, send and read, and checks that it fails at the case's stage and
// not before. Whatever the stage, the handles that were made must still close with TRUE, the
// request first, then the connection, then the Internet handle.
TEST_P(CurlFaultTest, FailingCallFailsTheRequestCleanly) {
    // The head is that of the full body "abcdef", but only "abc" follows it. This test never opens
    // gate 1, so "def" stays back and the transfer cannot finish before the fault strikes.
    server.Script({loopback::Send(Head(Reply{200, "abcdef"}) + "abc"), loopback::WaitForGate(1),
                   loopback::Send("def")});
    GetParam().inject();
    HINTERNET internet = OpenInternet();
    ASSERT_NE(internet, nullptr);
    HINTERNET connection = InternetConnectW(internet, build::kBoardHostWide, 0, u"", u"",
                                            INTERNET_SERVICE_HTTP, 0, 0);
    ASSERT_NE(connection, nullptr);
    HINTERNET request = HttpOpenRequestW(connection, u"GET", u"a.php", nullptr, nullptr, nullptr,
                                         INTERNET_FLAG_RELOAD, 0);
    // Compares both ways: null for the cases that fail at open, and a real request for the others.
    EXPECT_EQ(request == nullptr, GetParam().failsAt == FailsAt::open);
    if (request != nullptr) {
        // The read cases must get through the send, which is why their faults hold off until armed
        // is set.
        EXPECT_EQ(HttpSendRequestW(request, nullptr, 0, nullptr, 0) == FALSE,
                  GetParam().failsAt == FailsAt::send);
        // The rest of the body stays back, so the next read has to wait for it.
        inettest::Received received = ReadAll(request, 64999, [](int) { armed = true; });
        // Holds for both stages left: after a failed send there is nothing to read, and in the
        // read cases the transfer breaks off.
        EXPECT_TRUE(received.lastReadFailed);
        // Bytes that came before the fault are still handed over: "abc" in the read cases, nothing
        // after a failed send.
        EXPECT_EQ(received.body, GetParam().failsAt == FailsAt::read ? "abc" : "");
        EXPECT_TRUE(InternetCloseHandle(request));
    }
    EXPECT_TRUE(InternetCloseHandle(connection));
    EXPECT_TRUE(InternetCloseHandle(internet));
}

INSTANTIATE_TEST_SUITE_P(
    CurlFaults, CurlFaultTest,
    ::testing::Values(
        CurlFaultCase{"EasyInit",
                     [] { curlCalls.easyInit = [] { return static_cast<CURL*>(nullptr); }; },
                     FailsAt::open},
        CurlFaultCase{"MultiInit",
                     [] { curlCalls.multiInit = [] { return static_cast<CURLM*>(nullptr); }; },
                     FailsAt::open},
        CurlFaultCase{"MultiSetopt",
                     [] {
                         curlCalls.multiSetoptLong = [](CURLM*, CURLMoption, long) {
                             return CURLM_UNKNOWN_OPTION;
                         };
                     },
                     FailsAt::open},
        CurlFaultCase{"SlistAppend",
                     [] {
                         // Null is how curl_slist_append reports failure. It does not free the
                         // list it was given, so that stays with the caller to release.
                         curlCalls.slistAppend = [](curl_slist*, const char*) {
                             return static_cast<curl_slist*>(nullptr);
                         };
                     },
                     FailsAt::open},
        CurlFaultCase{"SetoptOfEncoding",
                     [] {
                         // Chosen in the same step that installs the function, so failingOption is
                         // set before any option is.
                         failingOption = CURLOPT_ACCEPT_ENCODING;
                         curlCalls.easySetoptText = SetoptTextFailingOne;
                     },
                     FailsAt::open},
        CurlFaultCase{"SetoptOfACallback",
                     [] {
                         curlCalls.easySetoptWrite = [](CURL*, CURLoption, curl_write_callback) {
                             return CURLE_UNKNOWN_OPTION;
                         };
                     },
                     FailsAt::open},
        CurlFaultCase{
            "MultiAddHandle",
            [] { curlCalls.multiAddHandle = [](CURLM*, CURL*) { return CURLM_OUT_OF_MEMORY; }; },
            FailsAt::send},
        CurlFaultCase{
            "MultiPerform",
            [] { curlCalls.multiPerform = [](CURLM*, int*) { return CURLM_INTERNAL_ERROR; }; },
            FailsAt::send},
        CurlFaultCase{"MultiPerformOnceBytesCame",
                     [] {
                         // Real until the first bytes have been read: the send and the "abc" go
                         // through curl, then armed turns true and the next call fails.
                         curlCalls.multiPerform = [](CURLM* multi, int* running) {
                             return armed ? CURLM_INTERNAL_ERROR
                                          : curl_multi_perform(multi, running);
                         };
                     },
                     FailsAt::read},
        CurlFaultCase{"MultiPollOnceBytesCame",
                     [] {
                         // Only the wait is broken here; curl_multi_perform stays real. The fault
                         // shows because "def" is held back and the next read has to wait for it.
                         curlCalls.multiPoll = [](CURLM* multi, curl_waitfd* fds, unsigned count,
                                                int wait, int* ready) {
                             return armed ? CURLM_INTERNAL_ERROR
                                          : curl_multi_poll(multi, fds, count, wait, ready);
                         };
                     },
                     FailsAt::read}),
    CaseName());

TEST_F(InetTest, FailingResumeFailsTheRead) {
    // 1 << 20 is 1048576 bytes, enough that the transfer is paused on the way and has to be
    // resumed, which is the call that fails.
    server.Script(loopback::Respond(Reply{200, std::string(1 << 20, 'z')}));
    curlCalls.easyPause = [](CURL*, int) { return CURLE_RECV_ERROR; };
    Handles handles;
    Open(handles);
    ASSERT_TRUE(HttpSendRequestW(handles.request, nullptr, 0, nullptr, 0));
    inettest::Received received = ReadAll(handles.request, 1000);
    EXPECT_TRUE(received.lastReadFailed);
    // The failure must cut the body short; a full 1048576 bytes would mean that no resume was
    // needed.
    EXPECT_LT(received.body.size(), std::size_t{1} << 20);
    // What did arrive is unspoiled: no byte other than 'z'. An empty body would pass this check
    // too.
    EXPECT_EQ(received.body.find_first_not_of('z'), std::string::npos);
}

}  // namespace
