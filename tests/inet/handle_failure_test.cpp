// Handles that cannot be made, handles misused, and outside calls that fail:
// every one gives null or FALSE, and nothing is left behind (the sanitizer
// build sees any leak).
#include <ostream>

#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include "tests/support/inet_fixture.h"

namespace {

using inettest::Handles;
using inettest::InetTest;
using loopback::Reply;

HINTERNET OpenInternet() {
    return InternetOpenW(u"HTTPTEST", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
}

TEST_F(InetTest, SeamRefusesInternetHandle) {
    inetTestHooks.refuseOpen = true;
    EXPECT_EQ(OpenInternet(), nullptr);
}

TEST_F(InetTest, SeamRefusesConnection) {
    inetTestHooks.refuseConnect = true;
    HINTERNET internet = OpenInternet();
    ASSERT_NE(internet, nullptr);
    EXPECT_EQ(InternetConnectW(internet, u"board.quenvale.example", 0, u"", u"",
                               INTERNET_SERVICE_HTTP, 0, 0),
              nullptr);
    EXPECT_TRUE(InternetCloseHandle(internet));
}

TEST_F(InetTest, InternetHandleOnlyWithPreconfiguredAccess) {
    EXPECT_EQ(InternetOpenW(u"A", 1, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(InternetOpenW(u"A", INTERNET_OPEN_TYPE_PRECONFIG, u"proxy:1", nullptr, 0), nullptr);
}

struct HostCase {
    const char* name;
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
    EXPECT_EQ(connection != nullptr, GetParam().made);
    if (connection != nullptr) {
        EXPECT_TRUE(InternetCloseHandle(connection));
    }
    EXPECT_TRUE(InternetCloseHandle(internet));
}

INSTANTIATE_TEST_SUITE_P(Hosts, ConnectionHostTest,
                         ::testing::Values(HostCase{"Name", u"board.quenvale.example", true},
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

TEST_F(InetTest, HandlesOfTheWrongKindAreRefused) {
    Handles handles;
    Open(handles);
    EXPECT_EQ(InternetConnectW(handles.connection, u"a.example", 0, u"", u"", INTERNET_SERVICE_HTTP,
                               0, 0),
              nullptr);
    EXPECT_EQ(InternetConnectW(handles.internet, u"a.example", 0, u"", u"", 1, 0, 0), nullptr);
    EXPECT_EQ(HttpOpenRequestW(handles.internet, u"GET", u"a", nullptr, nullptr, nullptr, 0, 0),
              nullptr);
    EXPECT_EQ(HttpOpenRequestW(handles.connection, u"POST", u"a", nullptr, nullptr, nullptr, 0, 0),
              nullptr);
    DWORD value = 5;
    char chunk[4];
    EXPECT_FALSE(HttpSendRequestW(handles.connection, nullptr, 0, nullptr, 0));
    EXPECT_FALSE(InternetQueryDataAvailable(handles.connection, &value, 0, 0));
    EXPECT_FALSE(InternetReadFile(handles.internet, chunk, sizeof chunk, &value));
    EXPECT_EQ(value, 0u);
}

TEST_F(InetTest, NullAndClosedHandlesAreRefused) {
    DWORD value = 5;
    char chunk[4];
    EXPECT_FALSE(InternetCloseHandle(nullptr));
    EXPECT_EQ(HttpOpenRequestW(nullptr, u"GET", u"a", nullptr, nullptr, nullptr, 0, 0), nullptr);
    EXPECT_FALSE(HttpSendRequestW(nullptr, nullptr, 0, nullptr, 0));
    EXPECT_FALSE(InternetQueryDataAvailable(nullptr, &value, 0, 0));
    EXPECT_EQ(value, 0u);
    EXPECT_FALSE(InternetReadFile(nullptr, chunk, sizeof chunk, &value));

    HINTERNET internet = OpenInternet();
    ASSERT_NE(internet, nullptr);
    EXPECT_TRUE(InternetCloseHandle(internet));
    EXPECT_FALSE(InternetCloseHandle(internet));
}

TEST_F(InetTest, UnsentRequestHasNothingToRead) {
    Handles handles;
    Open(handles);
    DWORD value = 5;
    char chunk[4];
    EXPECT_FALSE(InternetQueryDataAvailable(handles.request, &value, 0, 0));
    EXPECT_FALSE(InternetReadFile(handles.request, chunk, sizeof chunk, &value));
    EXPECT_EQ(server.Connections(), 0);
}

TEST_F(InetTest, RequestIsSentOnce) {
    server.Script(loopback::Respond(Reply{200, "one"}));
    Handles handles;
    Open(handles);
    EXPECT_TRUE(HttpSendRequestW(handles.request, nullptr, 0, nullptr, 0));
    EXPECT_FALSE(HttpSendRequestW(handles.request, nullptr, 0, nullptr, 0));
    EXPECT_EQ(ReadAll(handles.request).body, "one");
}

TEST_F(InetTest, ConnectionOutlivesItsInternetHandle) {
    server.Script(loopback::Respond(Reply{200, "still"}));
    Handles handles;
    Open(handles);
    EXPECT_TRUE(InternetCloseHandle(handles.internet));
    handles.internet = nullptr;
    EXPECT_TRUE(HttpSendRequestW(handles.request, nullptr, 0, nullptr, 0));
    EXPECT_EQ(ReadAll(handles.request).body, "still");
}

// curl_easy_setopt for texts, failing for one option and passing the others on.
CURLoption failingOption;
CURLcode SetoptTextFailingOne(CURL* easy, CURLoption option, const char* text) {
    return option == failingOption ? CURLE_UNKNOWN_OPTION : curl_easy_setopt(easy, option, text);
}

enum class FailsAt { open, send, read };

// Set once the first bytes have been read: the read faults fail calls from then on.
bool armed;

struct SysFaultCase {
    const char* name;
    void (*inject)();
    FailsAt failsAt;
};
void PrintTo(const SysFaultCase& testCase, std::ostream* out) { *out << testCase.name; }

class SysFaultTest : public InetTest, public ::testing::WithParamInterface<SysFaultCase> {
public:
    void SetUp() override {
        InetTest::SetUp();
        armed = false;
    }
};

TEST_P(SysFaultTest, FailingCallFailsTheRequestCleanly) {
    server.Script({loopback::Send(Head(Reply{200, "abcdef"}) + "abc"), loopback::WaitForGate(1),
                   loopback::Send("def")});
    GetParam().inject();
    HINTERNET internet = OpenInternet();
    ASSERT_NE(internet, nullptr);
    HINTERNET connection = InternetConnectW(internet, u"board.quenvale.example", 0, u"", u"",
                                            INTERNET_SERVICE_HTTP, 0, 0);
    ASSERT_NE(connection, nullptr);
    HINTERNET request = HttpOpenRequestW(connection, u"GET", u"a.php", nullptr, nullptr, nullptr,
                                         INTERNET_FLAG_RELOAD, 0);
    EXPECT_EQ(request == nullptr, GetParam().failsAt == FailsAt::open);
    if (request != nullptr) {
        EXPECT_EQ(HttpSendRequestW(request, nullptr, 0, nullptr, 0) == FALSE,
                  GetParam().failsAt == FailsAt::send);
        // The rest of the body stays back, so the next read has to wait for it.
        inettest::Received received = ReadAll(request, 64999, [](int) { armed = true; });
        EXPECT_TRUE(received.lastReadFailed);
        EXPECT_EQ(received.body, GetParam().failsAt == FailsAt::read ? "abc" : "");
        EXPECT_TRUE(InternetCloseHandle(request));
    }
    EXPECT_TRUE(InternetCloseHandle(connection));
    EXPECT_TRUE(InternetCloseHandle(internet));
}

INSTANTIATE_TEST_SUITE_P(
    SysFaults, SysFaultTest,
    ::testing::Values(
        SysFaultCase{"EasyInit",
                     [] { curlCalls.easyInit = [] { return static_cast<CURL*>(nullptr); }; },
                     FailsAt::open},
        SysFaultCase{"MultiInit",
                     [] { curlCalls.multiInit = [] { return static_cast<CURLM*>(nullptr); }; },
                     FailsAt::open},
        SysFaultCase{"SlistAppend",
                     [] {
                         curlCalls.slistAppend = [](curl_slist*, const char*) {
                             return static_cast<curl_slist*>(nullptr);
                         };
                     },
                     FailsAt::open},
        SysFaultCase{"SetoptOfEncoding",
                     [] {
                         failingOption = CURLOPT_ACCEPT_ENCODING;
                         curlCalls.easySetoptText = SetoptTextFailingOne;
                     },
                     FailsAt::open},
        SysFaultCase{"SetoptOfACallback",
                     [] {
                         curlCalls.easySetoptWrite = [](CURL*, CURLoption, curl_write_callback) {
                             return CURLE_UNKNOWN_OPTION;
                         };
                     },
                     FailsAt::open},
        SysFaultCase{
            "MultiAddHandle",
            [] { curlCalls.multiAddHandle = [](CURLM*, CURL*) { return CURLM_OUT_OF_MEMORY; }; },
            FailsAt::send},
        SysFaultCase{
            "MultiPerform",
            [] { curlCalls.multiPerform = [](CURLM*, int*) { return CURLM_INTERNAL_ERROR; }; },
            FailsAt::send},
        SysFaultCase{"MultiPerformOnceBytesCame",
                     [] {
                         curlCalls.multiPerform = [](CURLM* multi, int* running) {
                             return armed ? CURLM_INTERNAL_ERROR
                                          : curl_multi_perform(multi, running);
                         };
                     },
                     FailsAt::read},
        SysFaultCase{"MultiPollOnceBytesCame",
                     [] {
                         curlCalls.multiPoll = [](CURLM* multi, curl_waitfd* fds, unsigned count,
                                                int wait, int* ready) {
                             return armed ? CURLM_INTERNAL_ERROR
                                          : curl_multi_poll(multi, fds, count, wait, ready);
                         };
                     },
                     FailsAt::read}),
    CaseName());

TEST_F(InetTest, FailingResumeFailsTheRead) {
    server.Script(loopback::Respond(Reply{200, std::string(1 << 20, 'z')}));
    curlCalls.easyPause = [](CURL*, int) { return CURLE_RECV_ERROR; };
    Handles handles;
    Open(handles);
    ASSERT_TRUE(HttpSendRequestW(handles.request, nullptr, 0, nullptr, 0));
    inettest::Received received = ReadAll(handles.request, 1000);
    EXPECT_TRUE(received.lastReadFailed);
    EXPECT_LT(received.body.size(), std::size_t{1} << 20);
    EXPECT_EQ(received.body.find_first_not_of('z'), std::string::npos);
}

}  // namespace
