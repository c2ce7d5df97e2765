// Connections opened ahead, with the headless program (which waits for input
// as it waits for its next script line) against a loopback host of the test's
// own: one is open before the first load, with no request on it, and that load
// takes it; after the host ends an idle kept connection, one is open again
// before the next load; PQV_CONNECT_AHEAD=0 opens none; a network change heard
// as the program waits, past the bound, opens one at once on the new path.
// And, in the process, the bound: two opened without a load between, then one
// more only after input.
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/inet/connect_ahead.h"
#include "tests/support/headless_screen.h"
#include "tests/support/headless_session.h"
#include "tests/support/inet_fixture.h"
#include "tests/support/loopback_server.h"
#include "tests/support/network_namespace.h"
#include "tools/sample_board/sample_board.h"

#ifdef PQV_HEADLESS

namespace {

constexpr int kWaitMs = 20000;  // for what is expected at once
const char kBoard[] = "cats";

class ConnectAheadTest : public ::testing::Test {
  protected:
    void Start(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> environment = {"http_proxy=" + server.ProxyUrl(), "no_proxy", "NO_PROXY"};
        environment.insert(environment.end(), extra.begin(), extra.end());
        session = std::make_unique<headless::Session>(PQV_HEADLESS, environment);
        ASSERT_TRUE(session->Started());
    }
    // Sends lines and waits for the dump after them.
    headless::Screen Run(std::vector<std::string> lines) {
        lines.push_back("wait");
        lines.push_back("dump");
        headless::Screen screen;
        std::string why;
        EXPECT_TRUE(session->Send(lines));
        EXPECT_TRUE(session->AwaitDump(screen, kWaitMs, why)) << why;
        return screen;
    }
    void ServeList(int page) { server.Script(loopback::Respond(loopback::Reply{200, sample::ListPage(kBoard, page)})); }

    loopback::Server server;
    std::unique_ptr<headless::Session> session;
};

TEST_F(ConnectAheadTest, PageOneTakesTheConnectionOpenedOnTheStartScreen) {
    server.KeepConnectionsAlive();  // after page 1 its connection stays: no other is opened
    ServeList(1);
    Start();
    Run({});  // the start screen, waiting for its next line
    ASSERT_TRUE(server.AwaitConnectionsMade(1, kWaitMs)) << "no connection opened ahead";
    EXPECT_TRUE(server.Requests().empty()) << "a request went ahead";
    headless::Screen list = Run({std::string("set 1025 ") + kBoard, "command 1022"});
    EXPECT_EQ(list.TopDialog(), 101);
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Connections(), 1) << "page 1 made a connection of its own";
    EXPECT_EQ(session->Finish(kWaitMs), 3);
}

TEST_F(ConnectAheadTest, AfterTheHostEndsAnIdleConnectionAnotherIsReadyForTheNextLoad) {
    server.KeepConnectionsAlive();
    server.CloseIdleAfter(300);
    ServeList(1);
    ServeList(2);
    Start();
    Run({std::string("set 1025 ") + kBoard, "command 1022"});
    // The reader reads; the host ends the kept connection; the program, waiting
    // for its next line, opens another ahead.
    ASSERT_TRUE(server.AwaitOpenConnections(0, kWaitMs));
    const int before = server.Connections();
    Run({});
    ASSERT_TRUE(server.AwaitConnectionsMade(before + 1, kWaitMs)) << "none opened ahead after the close";
    EXPECT_EQ(server.Requests().size(), 1u);
    headless::Screen pageTwo = Run({"command 32785"});
    EXPECT_EQ(pageTwo.Text(1014), "2");
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Connections(), before + 1) << "page 2 made a connection of its own";
    EXPECT_EQ(session->Finish(kWaitMs), 3);
}

TEST_F(ConnectAheadTest, TurnedOffNoneIsOpened) {
    ServeList(1);
    Start({"PQV_CONNECT_AHEAD=0"});
    Run({});
    Run({});
    EXPECT_EQ(server.Connections(), 0);
    Run({std::string("set 1025 ") + kBoard, "command 1022"});
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_EQ(session->Finish(kWaitMs), 3);
}

// In a namespace of the test's own, a host that ends every connection at once:
// the program opens two ahead and then waits, past the bound, for its next
// line, with nothing to look at again. An address comes (the path may have
// changed): the wait hears it and opens one on the new path, without a line
// or a key.
TEST(ConnectAheadInANamespace, AChangeHeardAsTheProgramWaitsOpensOneAtOnce) {
    NetworkNamespace network;
    if (!network.Made()) GTEST_SKIP() << network.Why();
    loopback::Server host;  // in the namespace, as the program is
    host.CloseIdleAfter(0);
    host.Listen();
    headless::Session session(PQV_HEADLESS, {"http_proxy=" + host.ProxyUrl(), "no_proxy", "NO_PROXY"});
    ASSERT_TRUE(session.Started());
    ASSERT_TRUE(host.AwaitConnectionsMade(2, kWaitMs));
    ASSERT_TRUE(host.AwaitOpenConnections(0, kWaitMs));
    // Time for the program's next look to find the second ended and the bound
    // reached, so that the change comes during its wait (a change that came
    // before that look would be found by the look, and the test would pass
    // without showing that the wait hears it; it never fails for the time).
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(network.SetLoopbackAddress("lo:1", "10.99.0.1"));
    EXPECT_TRUE(host.AwaitConnectionsMade(3, kWaitMs)) << "the change was not heard during the wait";
    EXPECT_TRUE(host.Requests().empty());
    EXPECT_EQ(session.Finish(kWaitMs), 3);
}

// In the process: a host that ends every connection at once (an idle one
// included). Two are opened ahead without a load between, then no more until
// input comes, and then one.
class ConnectAheadBoundTest : public inettest::InetTest {};

TEST_F(ConnectAheadBoundTest, TwoWithoutALoadThenOnlyAfterInput) {
    server.CloseIdleAfter(0);
    server.Listen();
    {
        inettest::Handles handles;
        Open(handles);  // names the server
    }
    // The program waits, looking again now and then, and the host ends each
    // connection opened ahead at once: until two were opened and ended.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (!(server.Connections() >= 2 && server.AwaitOpenConnections(0, 0)) &&
           std::chrono::steady_clock::now() < deadline) {
        ConnectAheadWhileWaiting(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(server.Connections(), 2);
    // No third, however often it looks, until input comes.
    for (int look = 0; look < 20; ++look) {
        ConnectAheadWhileWaiting(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(server.Connections(), 2);
    ConnectAheadWhileWaiting(true);
    EXPECT_TRUE(server.AwaitConnectionsMade(3, kWaitMs));
    EXPECT_TRUE(server.Requests().empty());
}

}  // namespace

#endif
