// What a request looks like when it reaches the host (through the proxy).
#include <ostream>

#include <gtest/gtest.h>

#include "tests/support/build_hosts.h"
#include "tests/support/case_name.h"
#include "tests/support/inet_fixture.h"

namespace {

using inettest::Handles;
using inettest::HeaderOf;
using inettest::InetTest;
using inettest::RequestLine;
using loopback::Reply;

// Sends a request and reads its answer; returns the request head the host saw.
std::string SendAndRecord(loopback::Server& server, Handles& handles) {
    // The answer has to be scripted before the send. The caller has already opened handles, so
    // each test picks its own path, flags and agent.
    server.Script(loopback::Respond(Reply{200, "ok"}));
    // EXPECT and not ASSERT, because a fatal assertion can only return from a void function.
    EXPECT_TRUE(HttpSendRequestW(handles.request, nullptr, 0, nullptr, 0));
    EXPECT_EQ(InetTest::ReadAll(handles.request).body, "ok");
    auto requests = server.Requests();
    EXPECT_EQ(requests.size(), 1u);
    // With no request recorded the size check has already failed; the empty text keeps requests[0]
    // from reading past the end.
    return requests.empty() ? std::string() : requests[0];
}

// The request line of a GET of the board host's target ("/a.php", ":8080/a.php").
std::string GetLine(const std::string& target) {
    // A proxy is sent the whole URL and not just the path. The target is added as it stands, so a
    // port goes in front of the path: ":8080/a.php" follows the host directly.
    return "GET http://" + std::string(build::kBoardHost) + target + " HTTP/1.1";
}

class RequestWireTest : public InetTest {};

TEST_F(RequestWireTest, SendsGetOfPathWithAgentAndNoCache) {
    Handles handles;
    Open(handles, u"list.php?page=1&id=abc", INTERNET_FLAG_RELOAD, u"HTTPTEST");
    std::string head = SendAndRecord(server, handles);
    EXPECT_EQ(RequestLine(head), GetLine("/list.php?page=1&id=abc"));
    EXPECT_EQ(HeaderOf(head, "Host"), build::kBoardHost);
    EXPECT_EQ(HeaderOf(head, "User-Agent"), "HTTPTEST");
    // Counted as well as compared: a header sent twice with the right value would pass the text
    // check alone.
    int cacheControls = 0, pragmas = 0;
    EXPECT_EQ(HeaderOf(head, "Cache-Control", &cacheControls), "no-cache");
    EXPECT_EQ(HeaderOf(head, "Pragma", &pragmas), "no-cache");
    EXPECT_EQ(cacheControls, 1);
    EXPECT_EQ(pragmas, 1);
    EXPECT_EQ(HeaderOf(head, "Accept-Encoding"), "gzip");
}

TEST_F(RequestWireTest, WithoutReloadAsksNoCacheToStandAside) {
    Handles handles;
    // The flags are 0 here where the test above passes INTERNET_FLAG_RELOAD, and that flag is what
    // brings the two no-cache headers.
    Open(handles, u"list.php?id=abc&no=5", 0, u"HTTPTEST2");
    std::string head = SendAndRecord(server, handles);
    EXPECT_EQ(RequestLine(head), GetLine("/list.php?id=abc&no=5"));
    EXPECT_EQ(HeaderOf(head, "User-Agent"), "HTTPTEST2");
    int cacheControls = 0, pragmas = 0;
    // Only the count matters, so the returned value is dropped.
    HeaderOf(head, "Cache-Control", &cacheControls);
    HeaderOf(head, "Pragma", &pragmas);
    EXPECT_EQ(cacheControls, 0);
    EXPECT_EQ(pragmas, 0);
}

struct TargetCase {
    const char* name;
    const char16_t* path;
    // 0 leaves the choice to the layer and gives the same line as 80, without a port; 8080 is
    // written out.
    INTERNET_PORT port;
    std::string requestLine;
};
void PrintTo(const TargetCase& testCase, std::ostream* out) { *out << testCase.name; }

class RequestTargetTest : public InetTest, public ::testing::WithParamInterface<TargetCase> {};

// Reload flag, agent and host stay the same for each case, so a difference in the line comes from
// the path or the port.
TEST_P(RequestTargetTest, WritesPathAsTarget) {
    Handles handles;
    Open(handles, GetParam().path, INTERNET_FLAG_RELOAD, u"HTTPTEST", build::kBoardHostWide,
         GetParam().port);
    EXPECT_EQ(RequestLine(SendAndRecord(server, handles)), GetParam().requestLine);
}

// What cannot stand in a target is escaped: in "a b#c\"" the blank becomes %20, the hash %23 and
// the quote %22. An escape already there is left alone, so %26 does not turn into %2526. CR and LF
// become %0D%0A, which keeps "X-Evil: 1" inside the request line, and each Korean letter becomes
// the three escaped bytes of its UTF-8 form.
INSTANTIATE_TEST_SUITE_P(
    Targets, RequestTargetTest,
    ::testing::Values(
        TargetCase{"Root", u"", 0, GetLine("/")},
        TargetCase{"DefaultPortIsEighty", u"a.php", 80, GetLine("/a.php")},
        TargetCase{"OtherPort", u"a.php", 8080, GetLine(":8080/a.php")},
        TargetCase{"LeadingSlashNotDoubled", u"/a.php", 0, GetLine("/a.php")},
        TargetCase{"EscapesKept", u"list.php?id=a%26b", 0, GetLine("/list.php?id=a%26b")},
        TargetCase{"BlankHashAndQuote", u"list.php?id=a b#c\"", 0, GetLine("/list.php?id=a%20b%23c%22")},
        TargetCase{"LineBreakCannotStartAHeader", u"list.php?id=a\r\nX-Evil: 1", 0,
                   GetLine("/list.php?id=a%0D%0AX-Evil:%201")},
        TargetCase{"KoreanAsUtf8", u"list.php?id=\uacf5\uc9c0", 0, GetLine("/list.php?id=%EA%B3%B5%EC%A7%80")}),
    CaseName());

struct AgentCase {
    const char* name;
    const char16_t* agent;
    // The bytes expected on the wire, in UTF-8.
    const char* sent;
};
void PrintTo(const AgentCase& testCase, std::ostream* out) { *out << testCase.name; }

class UserAgentTest : public InetTest, public ::testing::WithParamInterface<AgentCase> {};

TEST_P(UserAgentTest, SendsAgentAsUtf8OnOneLine) {
    Handles handles;
    Open(handles, u"a.php", INTERNET_FLAG_RELOAD, GetParam().agent);
    std::string head = SendAndRecord(server, handles);
    EXPECT_EQ(HeaderOf(head, "User-Agent"), GetParam().sent);
    // Counts X-Evil as a header of its own, which the comparison of the User-Agent text would not
    // show.
    int evil = 0;
    HeaderOf(head, "X-Evil", &evil);
    EXPECT_EQ(evil, 0);
}

// U+1F600 is two UTF-16 units but one character, so it is sent as four bytes. A surrogate without
// its partner becomes EF BF BD, the replacement character U+FFFD, and the "b" after it survives.
// Line breaks are dropped here, not escaped as in a path: "A\r\nX-Evil: 1" is sent as "AX-Evil:
// 1".
INSTANTIATE_TEST_SUITE_P(
    Agents, UserAgentTest,
    ::testing::Values(AgentCase{"Ascii", u"HTTPTEST2", "HTTPTEST2"},
                      AgentCase{"Korean", u"\uacf5\uc9c0", "\xEA\xB3\xB5\xEC\xA7\x80"},
                      AgentCase{"Supplementary", u"a\U0001F600", "a\xF0\x9F\x98\x80"},
                      AgentCase{"LoneSurrogate",
                                u"a\xD800"
                                "b",
                                "a\xEF\xBF\xBD"
                                "b"},
                      AgentCase{"LineBreakDropped", u"A\r\nX-Evil: 1", "AX-Evil: 1"}),
    CaseName());

}  // namespace
