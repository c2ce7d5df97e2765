// Connections kept between loads: a load after the first goes on the connection
// the one before it left open, each load with handles of its own; a kept
// connection the host ended is replaced without the load failing, a
// transfer given up or cut short leaves no connection behind, and the kernel
// is set to watch a connection only while a request uses it.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "platform/inet/inet_limits.h"
#include "tests/support/case_name.h"
#include "tests/support/inet_fixture.h"

namespace {

using inettest::Handles;
using inettest::InetTest;
using loopback::Answer;
using loopback::Reply;

// Long enough for a client on a loaded machine to close a connection.
constexpr int kCloseWaitMs = 5000;

class KeptConnectionTest : public InetTest {
public:
    void SetUp() override {
        InetTest::SetUp();
        server.KeepConnectionsAlive();
    }
};

Answer Page(const std::string& body) { return loopback::Respond(Reply{200, body}); }

// The answer with actions played after it on the same connection.
Answer Then(Answer answer, const std::vector<loopback::Action>& after) {
    answer.insert(answer.end(), after.begin(), after.end());
    return answer;
}

struct FramingCase {
    const char* name;
    Reply reply;  // its body is the page's
};
void PrintTo(const FramingCase& testCase, std::ostream* out) { *out << testCase.name; }

class KeptFramingTest : public KeptConnectionTest, public ::testing::WithParamInterface<FramingCase> {};

TEST_P(KeptFramingTest, TwoLoadsShareOneConnection) {
    for (const char* body : {"first page", "second page"}) {
        Reply reply = GetParam().reply;
        reply.body = body;
        server.Script(loopback::Respond(reply));
    }
    EXPECT_EQ(Load().body, "first page");
    EXPECT_EQ(Load().body, "second page");
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Connections(), 1);
}

Reply Chunked() {
    Reply reply;
    reply.framing = Reply::Framing::chunked;
    reply.chunkBytes = 3;
    return reply;
}

Reply Gzipped() {
    Reply reply;
    reply.gzip = true;
    return reply;
}

INSTANTIATE_TEST_SUITE_P(Framings, KeptFramingTest,
                         ::testing::Values(FramingCase{"ContentLength", Reply{}},
                                           FramingCase{"Chunked", Chunked()},
                                           FramingCase{"Gzip", Gzipped()}),
                         CaseName());

// The host ends the kept connection between two loads.
struct EndCase {
    const char* name;
    std::vector<loopback::Action> end;  // played on the connection after the first answer
    bool endsFirst;        // the second load starts once the connection is gone
};
void PrintTo(const EndCase& testCase, std::ostream* out) { *out << testCase.name; }

class HostEndsKeptConnectionTest : public KeptConnectionTest,
                                   public ::testing::WithParamInterface<EndCase> {};

TEST_P(HostEndsKeptConnectionTest, NextLoadGetsItsPageOnANewConnection) {
    server.Script(Then(Page("first page"), GetParam().end));
    server.Script(Page("second page"));
    EXPECT_EQ(Load().body, "first page");
    if (GetParam().endsFirst) {
        ASSERT_TRUE(server.AwaitOpenConnections(0, kCloseWaitMs));
    }
    inettest::Received second = Load();
    EXPECT_EQ(second.body, "second page");
    EXPECT_FALSE(second.lastReadFailed);
    // A request that came while the host was ending the connection went unread.
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Connections(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, HostEndsKeptConnectionTest,
    ::testing::Values(EndCase{"ClosedBeforeTheNextRequest", {loopback::Close()}, true},
                      EndCase{"ResetBeforeTheNextRequest", {loopback::Reset()}, true},
                      // A host's keep-alive time running out just as the request
                      // comes: it is on its way, or there, unread, as the host closes.
                      EndCase{"ClosedAsTheNextRequestComes", {loopback::Pause(200), loopback::Close()}, false},
                      EndCase{"ResetAsTheNextRequestComes", {loopback::Pause(200), loopback::Reset()}, false}),
    CaseName());

// The host reads the request on the kept connection and ends it before a byte
// of the answer: the request is sent once more, on a new connection, and only
// once.
struct RetryCase {
    const char* name;
    std::vector<Answer> answers;  // for the second load's requests
    std::string body;             // what the second load reads
    bool failed;
};
void PrintTo(const RetryCase& testCase, std::ostream* out) { *out << testCase.name; }

class KeptRetryTest : public KeptConnectionTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(KeptRetryTest, SentOnceMoreOnANewConnection) {
    server.Script(Page("first page"));
    for (const Answer& answer : GetParam().answers) server.Script(answer);
    server.Script(Page("third page"));
    EXPECT_EQ(Load().body, "first page");
    inettest::Received second = Load(u"list.php?page=2&id=abc");
    EXPECT_EQ(second.body, GetParam().body);
    EXPECT_EQ(second.lastReadFailed, GetParam().failed);
    std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2], requests[1]) << "the same request again";
    EXPECT_EQ(server.Connections(), 2);
    // The load after it works as ever, on the connection the retry made.
    EXPECT_EQ(Load().body, "third page");
    EXPECT_EQ(server.Connections(), GetParam().failed ? 3 : 2);
}

INSTANTIATE_TEST_SUITE_P(
    Retries, KeptRetryTest,
    ::testing::Values(RetryCase{"ResetBeforeTheAnswer", {{loopback::Reset()}, Page("second page")},
                                "second page", false},
                      RetryCase{"ClosedBeforeTheAnswer", {{loopback::Close()}, Page("second page")},
                                "second page", false},
                      // A new connection that fails so too fails the load.
                      RetryCase{"ResetAgainOnTheNewConnection", {{loopback::Reset()}, {loopback::Reset()}},
                                "", true}),
    CaseName());

// Why a transfer ends before its answer does.
enum class GivenUp { userGivesUp, silence, closedEarly };

struct AbandonCase {
    const char* name;
    GivenUp how;
};
void PrintTo(const AbandonCase& testCase, std::ostream* out) { *out << testCase.name; }

class AbandonedTransferTest : public KeptConnectionTest,
                              public ::testing::WithParamInterface<AbandonCase> {
public:
    void TearDown() override {
        inettest::GiveUpWhen(nullptr);
        KeptConnectionTest::TearDown();
    }
};

TEST_P(AbandonedTransferTest, LeavesNoConnectionToReuse) {
    // The rest of the body never comes; a request sent on this connection
    // would never be answered.
    server.Script({loopback::Send(Head(Reply{200, std::string(1000, '-')}) + "0123456789"),
                   loopback::SilenceUntilClosed()});
    server.Script(Page("second page"));
    inetTestHooks.silenceTimeoutMs = inettest::kShortSilenceMs;
    {
        Handles handles;
        Open(handles);
        ASSERT_TRUE(HttpSendRequestW(handles.request, nullptr, 0, nullptr, 0));
        char chunk[10];
        DWORD got = 0;
        ASSERT_TRUE(InternetReadFile(handles.request, chunk, sizeof chunk, &got));
        ASSERT_EQ(std::string(chunk, got), "0123456789");
        if (GetParam().how == GivenUp::userGivesUp) inettest::GiveUpWhen([] { return true; });
        if (GetParam().how != GivenUp::closedEarly) {
            EXPECT_TRUE(ReadAll(handles.request).lastReadFailed);
            inettest::GiveUpWhen(nullptr);
            // Closed as the transfer ended, before its handle is.
            EXPECT_TRUE(server.AwaitOpenConnections(0, kCloseWaitMs));
        }
    }
    EXPECT_TRUE(server.AwaitOpenConnections(0, kCloseWaitMs)) << "the connection was kept";
    EXPECT_EQ(Load().body, "second page");
    EXPECT_EQ(server.Connections(), 2);
}

INSTANTIATE_TEST_SUITE_P(Ways, AbandonedTransferTest,
                         ::testing::Values(AbandonCase{"UserGivesUp", GivenUp::userGivesUp},
                                           AbandonCase{"SilenceTimeOut", GivenUp::silence},
                                           AbandonCase{"ClosedBeforeTheEnd", GivenUp::closedEarly}),
                         CaseName());

// Transfers at the same time each need a connection; once they end, no more
// than kKeptConnections stay open, and the next load takes one of them.
TEST_F(KeptConnectionTest, KeepsAFewConnectionsAtMost) {
    constexpr int kAtOnce = static_cast<int>(kKeptConnections) + 2;
    // Each body waits for the gate, so that every transfer still holds its
    // connection as the next one is sent.
    for (int i = 0; i < kAtOnce; ++i) {
        std::string body = "page " + std::to_string(i);
        server.Script({loopback::Send(Head(Reply{200, body})), loopback::WaitForGate(1), loopback::Send(body)});
    }
    server.Script(Page("page " + std::to_string(kAtOnce)));
    {
        std::vector<Handles> loads(kAtOnce);
        for (Handles& handles : loads) {
            Open(handles);
            ASSERT_TRUE(HttpSendRequestW(handles.request, nullptr, 0, nullptr, 0));
        }
        server.OpenGate(1);
        for (Handles& handles : loads) EXPECT_FALSE(ReadAll(handles.request).lastReadFailed);
    }
    EXPECT_EQ(server.Connections(), kAtOnce);
    EXPECT_TRUE(server.AwaitOpenConnections(kKeptConnections, kCloseWaitMs));
    EXPECT_EQ(Load().body, "page " + std::to_string(kAtOnce));
    EXPECT_EQ(server.Connections(), kAtOnce);
}

// The socket options the layer set, in order.
struct SocketOption {
    int socket;
    int level;
    int option;
    int value;
};
std::vector<SocketOption> optionsSet;
int RecordOption(int socket, int level, int option, int value) {
    optionsSet.push_back({socket, level, option, value});
    return defaultSysCalls.setSocketOption(socket, level, option, value);
}

// The value last set of option at level; -1 when it was not set.
int LastValue(int level, int option) {
    int value = -1;
    for (const SocketOption& set : optionsSet)
        if (set.level == level && set.option == option) value = set.value;
    return value;
}

struct WatchCase {
    const char* name;
    bool kernelSays;           // TCP_INFO answers
    std::uint32_t rttUs;       // ... with this round trip
    int deadAfterMs;           // the second load's TCP_USER_TIMEOUT
};
void PrintTo(const WatchCase& testCase, std::ostream* out) { *out << testCase.name; }

std::uint32_t rttUs = 0;
bool kernelSays = true;
bool StubRoundTrip(int, std::uint32_t* microseconds) {
    *microseconds = rttUs;
    return kernelSays;
}

class ConnectionWatchTest : public KeptConnectionTest, public ::testing::WithParamInterface<WatchCase> {};

// A new connection keeps the kernel's own retransmissions; a kept one used
// again is given up after a few round trips, never under the least; probes watch each request's wait and stop once its answer is in.
TEST_P(ConnectionWatchTest, AKeptConnectionUsedAgainIsGivenUpSoonerThanANewOne) {
    const WatchCase& c = GetParam();
    kernelSays = c.kernelSays;
    rttUs = c.rttUs;
    optionsSet.clear();
    sys.setSocketOption = RecordOption;
    sys.tcpRoundTripMicroseconds = StubRoundTrip;
    server.Script(Page("first page"));
    server.Script(Page("second page"));

    EXPECT_EQ(Load().body, "first page");
    ASSERT_FALSE(optionsSet.empty());
    const int socket = optionsSet.front().socket;
    EXPECT_EQ(LastValue(IPPROTO_TCP, TCP_USER_TIMEOUT), 0) << "a new connection";
    EXPECT_EQ(LastValue(IPPROTO_TCP, TCP_KEEPIDLE), kProbeAfterIdleS);
    EXPECT_EQ(LastValue(IPPROTO_TCP, TCP_KEEPINTVL), kProbeEveryS);
    EXPECT_EQ(LastValue(IPPROTO_TCP, TCP_KEEPCNT), kProbesUnanswered);
    ASSERT_EQ(optionsSet.back().option, SO_KEEPALIVE);
    EXPECT_EQ(optionsSet.back().value, 0) << "probes on while the connection waits between loads";

    optionsSet.clear();
    EXPECT_EQ(Load().body, "second page");
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_EQ(LastValue(IPPROTO_TCP, TCP_USER_TIMEOUT), c.deadAfterMs);
    ASSERT_GE(optionsSet.size(), 2u);
    EXPECT_EQ(optionsSet[optionsSet.size() - 2].option, SO_KEEPALIVE);
    EXPECT_EQ(optionsSet[optionsSet.size() - 2].value, 1) << "probes while the request waits";
    for (const SocketOption& set : optionsSet) EXPECT_EQ(set.socket, socket);
}

INSTANTIATE_TEST_SUITE_P(
    RoundTrips, ConnectionWatchTest,
    ::testing::Values(WatchCase{"ASlowPathsFewRoundTrips", true, 400000, 800},
                      WatchCase{"NeverUnderTheLeast", true, 200000, static_cast<int>(kDeadAfterLeastMs)},
                      WatchCase{"TheLeastWhenTheKernelDoesNotSay", false, 0, static_cast<int>(kDeadAfterLeastMs)}),
    CaseName());

}  // namespace
