// Bytes as they arrive: the availability query waits for the next ones, reads
// take what is asked, and the layer holds only a bounded amount unread.
#include <algorithm>

#include <gtest/gtest.h>

#include "tests/support/inet_fixture.h"

namespace {

using inettest::Handles;
using inettest::InetTest;
using loopback::Reply;

class StreamingTest : public InetTest {
public:
    // Returns void because ASSERT_TRUE leaves a function with a bare return. A failure here ends
    // this helper, not the calling test.
    void Send(Handles& handles) {
        Open(handles);
        ASSERT_TRUE(HttpSendRequestW(handles.request, nullptr, 0, nullptr, 0));
    }
};

TEST_F(StreamingTest, QueryWaitsForTheNextBytesAndReportsTheEnd) {
    Reply reply{200, "abcdefg"};
    // The head is made from the full seven-byte reply, while only three bytes follow before the
    // gate. The reader therefore knows that more is to come.
    server.Script(
        {loopback::Send(Head(reply) + "abc"), loopback::WaitForGate(1), loopback::Send("defg")});
    Handles handles;
    Send(handles);
    char chunk[16] = {};
    DWORD available = 0, got = 0;
    ASSERT_TRUE(InternetQueryDataAvailable(handles.request, &available, 0, 0));
    // The closed gate holds back "defg", so the query has to answer with what is there rather than
    // wait for the whole body.
    EXPECT_EQ(available, 3u);
    ASSERT_TRUE(InternetReadFile(handles.request, chunk, available, &got));
    EXPECT_EQ(std::string(chunk, got), "abc");

    // Opened only after "abc" has been read, which keeps the two arrivals apart and makes the next
    // count exactly 4.
    server.OpenGate(1);
    ASSERT_TRUE(InternetQueryDataAvailable(handles.request, &available, 0, 0));
    EXPECT_EQ(available, 4u);
    ASSERT_TRUE(InternetReadFile(handles.request, chunk, available, &got));
    EXPECT_EQ(std::string(chunk, got), "defg");

    // At the end both calls succeed and report zero bytes, and asking again does not turn that
    // into a failure.
    ASSERT_TRUE(InternetQueryDataAvailable(handles.request, &available, 0, 0));
    EXPECT_EQ(available, 0u);
    EXPECT_TRUE(InternetReadFile(handles.request, chunk, sizeof chunk, &got));
    EXPECT_EQ(got, 0u);
}

TEST_F(StreamingTest, ReadWithoutQueryWaitsToo) {
    Reply reply{200, "xyz"};
    server.Script({loopback::Send(Head(reply)), loopback::WaitForGate(1), loopback::Send("xyz")});
    Handles handles;
    Send(handles);
    // Only the head can have arrived before this point, so Send must succeed without any body
    // bytes.
    server.OpenGate(1);
    char chunk[8];
    DWORD got = 0;
    ASSERT_TRUE(InternetReadFile(handles.request, chunk, sizeof chunk, &got));
    EXPECT_EQ(std::string(chunk, got), "xyz");
}

TEST_F(StreamingTest, ReadNeverGivesMoreThanAsked) {
    server.Script(Respond(Reply{200, "abcdefgh"}));
    Handles handles;
    Send(handles);
    // The dashes mark the bytes a read must leave alone: chunk[3] lies just past the three bytes
    // asked for.
    char chunk[8] = {'-', '-', '-', '-', '-', '-', '-', '-'};
    std::string body;
    DWORD got = 0;
    // Full reads would give 3, 3 and 2 bytes, then 0 to end the loop. A failed read ends it too,
    // and the comparison below then shows the missing text.
    while (InternetReadFile(handles.request, chunk, 3, &got) && got != 0) {
        EXPECT_LE(got, 3u);
        EXPECT_EQ(chunk[3], '-');
        body.append(chunk, got);
    }
    EXPECT_EQ(body, "abcdefgh");
}

// A 10 MB body read slowly: the layer never has more than its buffer unread
// (curl is paused meanwhile, and resumed as the reader makes room).
TEST_F(StreamingTest, LargeBodyIsHeldBackNotBuffered) {
    std::string body(10 << 20, '\0');
    // A pattern of 23 letters does not line up with power-of-two blocks: 4096 is 2 modulo 23, so a
    // lost or repeated block of that size shifts the letters and is noticed.
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 23);
    server.Script(Respond(Reply{200, body}));
    // Static, so that the lambda below can count without a capture. It is reset because a static
    // keeps its value when the test is repeated in one process.
    static int resumes;
    resumes = 0;
    // Counts the resumes and passes each call on to curl, so the transfer itself behaves as usual.
    curlCalls.easyPause = [](CURL* easy, int bitmask) {
        if (bitmask == CURLPAUSE_CONT) ++resumes;
        return curl_easy_pause(easy, bitmask);
    };
    Handles handles;
    Send(handles);
    std::string chunk(64999, '\0');
    std::size_t total = 0;
    DWORD most = 0;
    for (;;) {
        DWORD available = 0, got = 0;
        ASSERT_TRUE(InternetQueryDataAvailable(handles.request, &available, 0, 0));
        most = std::max(most, available);
        // Taking at most 4096 bytes a turn lets the unread data pile up, which is what makes the
        // layer hold curl back. At the end available is 0, so the read asks for nothing and the
        // loop stops.
        DWORD wanted = std::min<DWORD>(available, 4096);
        ASSERT_TRUE(InternetReadFile(handles.request, chunk.data(), wanted, &got));
        if (got == 0) break;
        ASSERT_EQ(chunk.compare(0, got, body, total, got), 0) << "at " << total;
        total += got;
    }
    EXPECT_EQ(total, body.size());
    EXPECT_LE(most, 65536u);
    // A resume shows that the transfer really was paused; the bound on the available bytes alone
    // would not prove it.
    EXPECT_GT(resumes, 0);
}

// Closing a request whose body is still coming stops it; nothing waits for the rest.
TEST_F(StreamingTest, ClosingMidBodyStopsTheTransfer) {
    Reply reply{200, std::string(10 << 20, 'x')};
    server.Script(Respond(reply));
    Handles handles;
    Send(handles);
    char chunk[1000];
    DWORD got = 0;
    ASSERT_TRUE(InternetReadFile(handles.request, chunk, sizeof chunk, &got));
    // At most 1000 of 10485760 bytes have been read, so the close below happens with the body
    // unfinished.
    EXPECT_GT(got, 0u);
    EXPECT_TRUE(InternetCloseHandle(handles.request));
    // The handle is already closed and must not be used or closed again through handles.
    handles.request = nullptr;
}

// A gzip body that inflates without end is inflated only as it is read.
TEST_F(StreamingTest, GzipBombInflatesOnlyAsRead) {
    loopback::GzipBomb bomb = loopback::MakeGzipBomb();
    Reply reply;
    // No length is announced and the host never closes, so nothing in the framing could end this
    // body.
    reply.framing = Reply::Framing::untilClose;
    // Set by hand, as the bomb's bytes are already compressed.
    reply.headers = {"Content-Encoding: gzip"};
    server.Script({loopback::Send(Head(reply) + bomb.start), loopback::SendForever(bomb.segment)});
    Handles handles;
    Send(handles);
    std::string chunk;
    std::size_t total = 0;
    // Stops after 3 MB (3145728 bytes), at least 49 reads of up to 64999 bytes; the body has no
    // end to wait for.
    while (total < (3u << 20)) {
        // Refilled with ones each time, so the zeros found below must come from this read.
        chunk.assign(64999, '\1');
        DWORD available = 0, got = 0;
        ASSERT_TRUE(InternetQueryDataAvailable(handles.request, &available, 0, 0));
        ASSERT_LE(available, 65536u);
        ASSERT_TRUE(InternetReadFile(handles.request, chunk.data(), 64999, &got));
        ASSERT_GT(got, 0u);
        ASSERT_TRUE(std::all_of(chunk.begin(), chunk.begin() + got, [](char c) { return c == 0; }));
        total += got;
    }
}

}  // namespace
