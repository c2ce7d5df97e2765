// Hosts that fail, stall or never stop: every transfer ends, as a failed read,
// keeping the bytes that arrived before. What the program then shows is the
// fault matrix's (tests/faults); here what only the layer's callers see: the
// error each fault gives (GetLastError), HttpSendRequestW's answer, the bytes
// kept, and a failed transfer staying failed.
#include <ostream>

#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include "tests/support/inet_fixture.h"

namespace {

using inettest::Handles;
using inettest::InetTest;
using loopback::Answer;
using loopback::Reply;

// Only the head is kept; the dashes just give it a length to announce. A case that sends
// HeadOf(10) and then "01234" leaves the reader five bytes short.
std::string HeadOf(std::size_t contentLength) {
    return Head(Reply{200, std::string(contentLength, '-')});
}

// Announces no length, so only the closing of the connection could mark the end of the body.
std::string UntilCloseHead() {
    Reply reply;
    reply.framing = Reply::Framing::untilClose;
    return Head(reply);
}

// How the received body is compared. prefixOfRepeats is for a host that repeats itself until time
// runs out, where the number of bytes depends on timing.
enum class Body { exactly, prefixOfRepeats };

struct FaultCase {
    const char* name;
    Answer answer;  // gate 1 opens after the first read that gave bytes
    bool sent;      // what HttpSendRequestW answers
    std::string body;
    DWORD error;    // GetLastError after the read that failed
    Body check = Body::exactly;
};
void PrintTo(const FaultCase& testCase, std::ostream* out) { *out << testCase.name; }

class TransferFaultTest : public InetTest, public ::testing::WithParamInterface<FaultCase> {
public:
    void SetUp() override {
        InetTest::SetUp();
        inetTestHooks.silenceTimeoutMs = inettest::kShortSilenceMs;
        inetTestHooks.responseTimeoutMs = inettest::kShortResponseMs;
    }
};

TEST_P(TransferFaultTest, EndsAsAFailedReadKeepingWhatArrived) {
    server.Script(GetParam().answer);
    Handles handles;
    Open(handles);
    EXPECT_EQ(HttpSendRequestW(handles.request, nullptr, 0, nullptr, 0) != FALSE, GetParam().sent);
    inettest::Received received = ReadAll(handles.request, 64999, [&](int) { server.OpenGate(1); });
    EXPECT_TRUE(received.lastReadFailed);
    EXPECT_EQ(GetLastError(), GetParam().error) << "why the read failed";
    if (GetParam().check == Body::exactly) {
        EXPECT_EQ(received.body, GetParam().body);
    } else {
        EXPECT_FALSE(received.body.empty());
        EXPECT_EQ(received.body.find_first_not_of(GetParam().body), std::string::npos);
    }
    // A failed transfer stays failed.
    DWORD available = 7, got = 7;
    char chunk[4];
    EXPECT_FALSE(InternetQueryDataAvailable(handles.request, &available, 0, 0));
    EXPECT_EQ(available, 0u);
    EXPECT_FALSE(InternetReadFile(handles.request, chunk, sizeof chunk, &got));
    EXPECT_EQ(got, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, TransferFaultTest,
    ::testing::Values(
        FaultCase{"ResetBeforeHeaders", {loopback::Reset()}, false, "",
                  ERROR_INTERNET_CONNECTION_RESET},
        FaultCase{"ClosedBeforeHeaders", {loopback::Close()}, false, "",
                  ERROR_INTERNET_CONNECTION_ABORTED},
        FaultCase{"SilentBeforeHeaders", {loopback::SilenceUntilClosed()}, false, "",
                  ERROR_INTERNET_TIMEOUT},
        FaultCase{"HeadersTrickledPastTheResponseTime",
                  {loopback::SendSlowly(HeadOf(3) + "abc", 200)},
                  false,
                  "",
                  ERROR_INTERNET_TIMEOUT},
        FaultCase{"HeadersThenSilence",
                  {loopback::Send(HeadOf(5)), loopback::SilenceUntilClosed()},
                  true,
                  "",
                  ERROR_INTERNET_TIMEOUT},
        FaultCase{"SilentMidBody",
                  {loopback::Send(HeadOf(10) + "01234"), loopback::SilenceUntilClosed()},
                  true,
                  "01234",
                  ERROR_INTERNET_TIMEOUT},
        FaultCase{
            "ResetMidBody",
            {loopback::Send(HeadOf(10) + "01234"), loopback::WaitForGate(1), loopback::Reset()},
            true,
            "01234",
                  ERROR_INTERNET_CONNECTION_RESET},
        FaultCase{
            "ClosedMidBody",
            {loopback::Send(HeadOf(10) + "01234"), loopback::WaitForGate(1), loopback::Close()},
            true,
            "01234",
                  ERROR_INTERNET_CONNECTION_ABORTED},
        FaultCase{
            "ChunkedCutShort",
            {loopback::Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nabcde\r\n"),
             loopback::WaitForGate(1), loopback::Close()},
            true,
            "abcde",
                  ERROR_INTERNET_CONNECTION_ABORTED},
        FaultCase{"EndlessTrickle",
                  {loopback::Send(UntilCloseHead()), loopback::SendForever("x", 20)},
                  true,
                  "x",
                  ERROR_INTERNET_TIMEOUT,
                  Body::prefixOfRepeats},
        FaultCase{"CodingNotAskedFor",
                  {loopback::Send("HTTP/1.1 200 OK\r\nContent-Encoding: br\r\n"
                                  "Content-Length: 2\r\n\r\nok")},
                  false,
                  "",
                  ERROR_HTTP_INVALID_SERVER_RESPONSE},
        // A body its coding names but that is none in it: the read fails as an
        // answer the layer could not take.
        FaultCase{"NoGzipAtAll",
                  {loopback::Send("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n"
                                  "Content-Length: 12\r\n\r\nnot gzipped!")},
                  true,
                  "",
                  ERROR_HTTP_INVALID_SERVER_RESPONSE},
        FaultCase{"ChainOfCodings",
                  {loopback::Send("HTTP/1.1 200 OK\r\nContent-Encoding: gzip, gzip\r\n"
                                  "Content-Length: 2\r\n\r\nok")},
                  false,
                  "",
                  ERROR_HTTP_INVALID_SERVER_RESPONSE},
        FaultCase{"CodingHeaderTwice",
                  {loopback::Send("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n"
                                  "Content-Encoding: gzip\r\nContent-Length: 2\r\n\r\nok")},
                  false,
                  "",
                  ERROR_HTTP_INVALID_SERVER_RESPONSE},
        // A header named like a status line starts no new answer: its codings count with the first.
        FaultCase{"CodingsAroundAHeaderNamedLikeAStatusLine",
                  {loopback::Send("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nHTTP/1.1: x\r\n"
                                  "Content-Encoding: gzip\r\nContent-Length: 2\r\n\r\nok")},
                  false,
                  "",
                  ERROR_HTTP_INVALID_SERVER_RESPONSE},
        FaultCase{"HeaderLineOfAMegabyte",
                  {loopback::Send("HTTP/1.1 200 OK\r\nX-Long: " + std::string(1 << 20, 'a') +
                                  "\r\nContent-Length: 2\r\n\r\nok")},
                  false,
                  "",
                  ERROR_HTTP_INVALID_SERVER_RESPONSE}),
    CaseName());

TEST_F(InetTest, RefusedConnectionFailsAtSendNotAtConnect) {
    // Kept alive for the whole test, as the proxy URL below refers to it.
    loopback::RefusingPort refusing;
    // Set before Open, so that the handles are made with the refusing proxy in place. The last
    // argument replaces a value that is already set.
    setenv("http_proxy", refusing.ProxyUrl().c_str(), 1);
    Handles handles;
    Open(handles);  // the connection handle is made: nothing has been tried yet
    EXPECT_FALSE(HttpSendRequestW(handles.request, nullptr, 0, nullptr, 0));
    inettest::Received received = ReadAll(handles.request);
    EXPECT_EQ(received.body, "");
    EXPECT_TRUE(received.lastReadFailed);
    // The first read fails at once and ReadAll stops there, which leaves one entry.
    EXPECT_EQ(received.reads.size(), 1u);
}

TEST_F(InetTest, ConnectingAndOpeningARequestSendNothing) {
    {
        // The inner scope ends the life of these handles before the server gets its script, so
        // closing an unsent request is covered as well.
        Handles unsent;
        Open(unsent);
    }
    // Had the unsent request reached the server, a request sent afterwards would
    // not be the first it saw.
    server.Script(loopback::Respond(Reply{200, "first"}));
    Handles handles;
    Open(handles);
    ASSERT_TRUE(HttpSendRequestW(handles.request, nullptr, 0, nullptr, 0));
    EXPECT_EQ(ReadAll(handles.request).body, "first");
    // One connection and one request in total, so the earlier handles did not even connect.
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_EQ(server.Requests().size(), 1u);
}

// The user giving up ends the wait at once, even while the host is silent and
// far from any time-out, and drops what was not read yet.
TEST_F(InetTest, AbandonedTransferFailsTheRead) {
    inetTestHooks.silenceTimeoutMs = 60000;
    inetTestHooks.responseTimeoutMs = 60000;
    server.Script({loopback::Send(HeadOf(10) + "abc"), loopback::SilenceUntilClosed()});
    Handles handles;
    Open(handles);
    ASSERT_TRUE(HttpSendRequestW(handles.request, nullptr, 0, nullptr, 0));
    char chunk[16];
    DWORD got = 0;
    ASSERT_TRUE(InternetReadFile(handles.request, chunk, 2, &got));
    EXPECT_EQ(std::string(chunk, got), "ab");

    static int asked;
    asked = 0;
    inettest::GiveUpWhen([] { return ++asked > 0; });
    DWORD available = 9;
    EXPECT_FALSE(InternetQueryDataAvailable(handles.request, &available, 0, 0));
    EXPECT_EQ(available, 0u);
    EXPECT_FALSE(InternetReadFile(handles.request, chunk, sizeof chunk, &got));
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(asked, 1);  // asked even with "c" unread

    // While waiting, the question is asked again and again.
    server.Script({loopback::Send(HeadOf(10)), loopback::SilenceUntilClosed()});
    Handles waiting;
    Open(waiting);
    asked = 0;
    inettest::GiveUpWhen([] { return ++asked >= 4; });
    EXPECT_TRUE(HttpSendRequestW(waiting.request, nullptr, 0, nullptr, 0));
    EXPECT_FALSE(InternetReadFile(waiting.request, chunk, sizeof chunk, &got));
    EXPECT_EQ(asked, 4);
}

}  // namespace
