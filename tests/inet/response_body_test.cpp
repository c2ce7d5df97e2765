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
    // A fixed seed gives the same text on every run, so a failed comparison can be repeated.
    unsigned value = 12345;
    while (text.size() < bytes) {
        // Unsigned arithmetic wraps, so the sequence is well defined. With a 32-bit unsigned the
        // first step gives 3554416254.
        value = value * 1103515245u + 12345u;
        // The letter comes from the higher bits, as the low bits of such a generator repeat after
        // a few steps. For 3554416254 the shift gives 54236, which is 0 modulo 26, so the text
        // starts with 'a'.
        text += static_cast<char>('a' + (value >> 16) % 26);
        // Mixes in a three-byte UTF-8 character and a space, so a round adds either one byte or
        // five.
        if ((value >> 8) % 11 == 0) text += "\xEA\xB3\xB5 ";
    }
    // The last round can overshoot by up to four bytes. The cut may split the multi-byte
    // character, which is fine because bodies are compared as bytes.
    text.resize(bytes);
    return text;
}

// The parameters are ordered by how often the cases set them apart from the defaults, not as in
// Reply, where the headers come before the framing and gzip comes last. The body is given plain
// even when gzip is set, and the cases expect that same plain text back.
Reply With(int status, std::string body, Framing framing = Framing::contentLength,
           bool gzip = false, std::vector<std::string> headers = {}, std::size_t chunkBytes = 0) {
    Reply reply{status, std::move(body), std::move(headers), framing, chunkBytes, gzip};
    return reply;
}

// An answer of body bytes as they stand, named by coding.
Answer Coded(const std::string& coding, const std::string& bytes) {
    return {loopback::Send("HTTP/1.1 200 OK\r\nContent-Encoding: " + coding + "\r\nContent-Length: " +
                           std::to_string(bytes.size()) + "\r\nConnection: close\r\n\r\n" + bytes)};
}

struct BodyCase {
    const char* name;
    std::vector<Answer> answers;  // one for each request the host gets
    // What the reader must end up with, after any redirect, unchunking and inflating.
    std::string body;
    std::size_t requests;
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the case.
void PrintTo(const BodyCase& testCase, std::ostream* out) { *out << testCase.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one InetTest has.
class ResponseBodyTest : public InetTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(ResponseBodyTest, HandsBackDecodedBodyToItsEnd) {
    // The whole script is in place before the request is sent, so a followed redirect finds its
    // second answer waiting.
    for (const Answer& answer : GetParam().answers) server.Script(answer);
    Handles handles;
    Open(handles);
    EXPECT_TRUE(HttpSendRequestW(handles.request, nullptr, 0, nullptr, 0));
    inettest::Received received = ReadAll(handles.request);
    EXPECT_EQ(received.body, GetParam().body);
    EXPECT_FALSE(received.lastReadFailed);
    // The end of a body is a read that succeeds with zero bytes, which sets it apart from a failed
    // transfer.
    EXPECT_EQ(received.reads.back(), 0u);
    EXPECT_EQ(server.Requests().size(), GetParam().requests);
}

// More than four times the 65536 bytes that the streaming tests allow to be available at once, so
// these bodies cannot pass through in one fill.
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
        // The layer inflates a coded body itself, as it is read: deflate with
        // zlib's wrapping and without, gzip by its other name, and a gzip
        // body followed by bytes that are no part of it.
        BodyCase{"DeflateWrapped", {Coded("deflate", loopback::Deflated(kBig, true))}, kBig, 1},
        BodyCase{"DeflateRaw", {Coded("deflate", loopback::Deflated(kBig, false))}, kBig, 1},
        BodyCase{"XGzip", {Coded("x-gzip", loopback::Gzip(kBig))}, kBig, 1},
        BodyCase{"GzipThenBytesBeyondIt", {Coded("gzip", loopback::Gzip(kBig) + "trailing")}, kBig, 1},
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
        BodyCase{"ServerErrorBodyIsThePage", {Respond(With(500, "oops"))}, "oops", 1}),
    CaseName());

// Redirects: each one followed to its target (the redirect's own body left out),
// up to ten; one that leaves HTTP is not. Every request carries the agent.
struct RedirectCase {
    const char* name;
    std::vector<Answer> answers;  // one for each request the host gets
    std::string body;
    // When set, the value of the last read is left unchecked and only its failure counts.
    bool readFails;               // the last read fails (nothing more to follow)
    // Counts the first request too, so one followed redirect makes 2.
    std::size_t requests;
    std::string lastRequestLine;  // the request line of the last request
};
void PrintTo(const RedirectCase& testCase, std::ostream* out) { *out << testCase.name; }

class RedirectTest : public InetTest, public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(RedirectTest, IsFollowedToItsTargetOrEndsTheRead) {
    const RedirectCase& c = GetParam();
    for (const Answer& answer : c.answers) server.Script(answer);
    Handles handles;
    Open(handles);
    // The result is not checked here: the cases that end in failure share this body, and the
    // outcome is judged by the reads.
    HttpSendRequestW(handles.request, nullptr, 0, nullptr, 0);
    inettest::Received received = ReadAll(handles.request);
    EXPECT_EQ(received.body, c.body);
    EXPECT_EQ(received.lastReadFailed, c.readFails);
    if (!c.readFails) {
        EXPECT_EQ(received.reads.back(), 0u);
    }
    auto requests = server.Requests();
    // ASSERT, because back() below needs at least one request.
    ASSERT_EQ(requests.size(), c.requests);
    EXPECT_EQ(RequestLine(requests.back()), c.lastRequestLine);
    for (const std::string& request : requests) EXPECT_EQ(inettest::HeaderOf(request, "User-Agent"), "HTTPTEST");
}

// Twelve answers, one more than the eleven requests expected, so that following one redirect too
// many would be answered and show up in the count.
std::vector<Answer> RedirectLoop() {
    std::vector<Answer> answers;
    // Answer i points to n=i, so the eleventh request, which follows the tenth answer, asks for
    // n=9.
    for (int i = 0; i < 12; ++i)
        answers.push_back(Respond(
            With(302, "again", Framing::contentLength, false, {"Location: /loop.php?n=" + std::to_string(i)})));
    return answers;
}

// The request lines hold full URLs, which shows the host that was meant although a single server
// answers for both hosts.
INSTANTIATE_TEST_SUITE_P(
    Redirects, RedirectTest,
    ::testing::Values(
        RedirectCase{"ToAPathOnTheSameHost",
                     {Respond(With(302, "moved", Framing::contentLength, false, {"Location: /next.php"})),
                      Respond(With(200, "arrived"))},
                     "arrived",
                     false,
                     2,
                     "GET http://" + std::string(build::kBoardHost) + "/next.php HTTP/1.1"},
        RedirectCase{"ToAnotherHost",
                     {Respond(With(301, "", Framing::contentLength, false,
                                   {"Location: http://" + std::string(build::kStaticHost) + "/x.php?a=1"})),
                      Respond(With(200, "there"))},
                     "there",
                     false,
                     2,
                     "GET http://" + std::string(build::kStaticHost) + "/x.php?a=1 HTTP/1.1"},
        // The request and ten redirects; the eleventh is not followed.
        RedirectCase{"LoopEndsAfterTenFollowedAsAFailedRead", RedirectLoop(), "", true, 11,
                     "GET http://" + std::string(build::kBoardHost) + "/loop.php?n=9 HTTP/1.1"},
        RedirectCase{"ToAnotherSchemeIsNotFollowed",
                     {Respond(With(302, "", Framing::contentLength, false, {"Location: file:///etc/passwd"}))},
                     "",
                     true,
                     1,
                     "GET http://" + std::string(build::kBoardHost) + "/list.php?page=1&id=abc HTTP/1.1"}),
    CaseName());

}  // namespace
