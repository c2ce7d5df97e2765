// The body a request hands back, whatever the framing, encoding or status.
#include <ostream>

#include <gtest/gtest.h>

#include "tests/support/build_hosts.h"
#include "tests/support/case_name.h"
#include "tests/support/inet_fixture.h"

namespace {

using inettest::Handles;
using inettest::InetTest;
using inettest::RequestLine;
using loopback::Answer;
using loopback::Reply;

using Framing = Reply::Framing;

// Varied text, so a fault in inflating or reassembling shows.
std::string Text(std::size_t bytes) {
    std::string text;
    unsigned value = 12345;
    while (text.size() < bytes) {
        value = value * 1103515245u + 12345u;
        text += static_cast<char>('a' + (value >> 16) % 26);
        if ((value >> 8) % 11 == 0) text += "\xEA\xB3\xB5 ";
    }
    text.resize(bytes);
    return text;
}

Reply With(int status, std::string body, Framing framing = Framing::contentLength,
           bool gzip = false, std::vector<std::string> headers = {}, std::size_t chunkBytes = 0) {
    Reply reply{status, std::move(body), std::move(headers), framing, chunkBytes, gzip};
    return reply;
}

struct BodyCase {
    const char* name;
    std::vector<Answer> answers;  // one for each request the host gets
    std::string body;
    std::size_t requests;
};
void PrintTo(const BodyCase& testCase, std::ostream* out) { *out << testCase.name; }

class ResponseBodyTest : public InetTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(ResponseBodyTest, HandsBackDecodedBodyToItsEnd) {
    for (const Answer& answer : GetParam().answers) server.Script(answer);
    Handles handles;
    Open(handles);
    EXPECT_TRUE(HttpSendRequestW(handles.request, nullptr, 0, nullptr, 0));
    inettest::Received received = ReadAll(handles.request);
    EXPECT_EQ(received.body, GetParam().body);
    EXPECT_FALSE(received.lastReadFailed);
    EXPECT_EQ(received.reads.back(), 0u);
    EXPECT_EQ(server.Requests().size(), GetParam().requests);
}

const std::string kBig = Text(300000);

INSTANTIATE_TEST_SUITE_P(
    Bodies, ResponseBodyTest,
    ::testing::Values(
        BodyCase{"ContentLength", {Respond(With(200, "hello"))}, "hello", 1},
        BodyCase{"Empty", {Respond(With(200, ""))}, "", 1},
        BodyCase{"EmptyChunked", {Respond(With(200, "", Framing::chunked))}, "", 1},
        BodyCase{"Chunked", {Respond(With(200, kBig, Framing::chunked, false, {}, 777))}, kBig, 1},
        BodyCase{
            "UntilClose", {Respond(With(200, "to the end", Framing::untilClose))}, "to the end", 1},
        BodyCase{
            "NulKept", {Respond(With(200, std::string("a\0b", 3)))}, std::string("a\0b", 3), 1},
        BodyCase{"Gzip", {Respond(With(200, kBig, Framing::contentLength, true))}, kBig, 1},
        BodyCase{
            "GzipChunked", {Respond(With(200, kBig, Framing::chunked, true, {}, 100))}, kBig, 1},
        BodyCase{"IdentityCoding",
                 {Respond(With(200, "plain", Framing::contentLength, false,
                               {"Content-Encoding: Identity"}))},
                 "plain",
                 1},
        BodyCase{"GzipAfterRedirectWithCoding",
                 {Respond(With(302, "", Framing::contentLength, false,
                               {"Content-Encoding: gzip", "Location: /b.php"})),
                  Respond(With(200, kBig, Framing::contentLength, true))},
                 kBig,
                 2},
        BodyCase{"NotFoundBodyIsThePage", {Respond(With(404, "<p>none</p>"))}, "<p>none</p>", 1},
        BodyCase{"ServerErrorBodyIsThePage", {Respond(With(500, "oops"))}, "oops", 1},
        BodyCase{
            "RedirectFollowed",
            {Respond(With(302, "moved", Framing::contentLength, false, {"Location: /next.php"})),
             Respond(With(200, "arrived"))},
            "arrived",
            2},
        BodyCase{"RedirectToOtherHost",
                 {Respond(With(301, "", Framing::contentLength, false,
                               {"Location: http://" + std::string(build::kStaticHost) + "/x.php"})),
                  Respond(With(200, "there"))},
                 "there",
                 2}),
    CaseName());

TEST_F(InetTest, RedirectGoesToItsTarget) {
    server.Script(Respond(With(301, "", Framing::contentLength, false,
                               {"Location: http://" + std::string(build::kStaticHost) + "/x.php?a=1"})));
    server.Script(Respond(With(200, "there")));
    Handles handles;
    Open(handles);
    HttpSendRequestW(handles.request, nullptr, 0, nullptr, 0);
    EXPECT_EQ(ReadAll(handles.request).body, "there");
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(RequestLine(requests[1]), "GET http://" + std::string(build::kStaticHost) + "/x.php?a=1 HTTP/1.1");
    EXPECT_EQ(inettest::HeaderOf(requests[1], "User-Agent"), "HTTPTEST");
}

TEST_F(InetTest, RedirectLoopEndsAfterTenFollowedAsAFailedRead) {
    for (int i = 0; i < 12; ++i)
        server.Script(Respond(With(302, "again", Framing::contentLength, false,
                                   {"Location: /loop.php?n=" + std::to_string(i)})));
    Handles handles;
    Open(handles);
    HttpSendRequestW(handles.request, nullptr, 0, nullptr, 0);
    inettest::Received received = ReadAll(handles.request);
    EXPECT_EQ(received.body, "");
    EXPECT_TRUE(received.lastReadFailed);
    EXPECT_EQ(server.Requests().size(), 11u);  // the request and ten redirects
}

TEST_F(InetTest, RedirectToAnotherSchemeIsNotFollowed) {
    server.Script(
        Respond(With(302, "", Framing::contentLength, false, {"Location: file:///etc/passwd"})));
    Handles handles;
    Open(handles);
    HttpSendRequestW(handles.request, nullptr, 0, nullptr, 0);
    inettest::Received received = ReadAll(handles.request);
    EXPECT_EQ(received.body, "");
    EXPECT_TRUE(received.lastReadFailed);
    EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
