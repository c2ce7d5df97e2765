// A network change heard from the kernel: after a message of an address or a
// default route that came or went, the next load makes a new connection rather
// than try the one kept (which may lead nowhere now); other route messages, and
// none, leave the kept one in use. First with the kernel's messages stood in
// for, then with a real address added in a network namespace of the test's own.
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "platform/inet/connect_ahead.h"
#include "platform/sys/sys.h"
#include "tests/support/case_name.h"
#include "tests/support/inet_fixture.h"
#include "tests/support/network_namespace.h"

namespace {

using inettest::InetTest;
using loopback::Reply;

struct RouteMessage {
    unsigned short type;
    unsigned char destinationLength;  // routes: the prefix, 0 for a default route
    unsigned char table;
};

// The messages the stand-in watch gives at its next read, as the kernel writes them.
std::vector<char> waiting;

// A descriptor of its own, never read (the reads are stood in for), which the
// watch's end closes.
int OpenStandIn(unsigned) { return open("/dev/null", O_RDONLY | O_CLOEXEC); }
long ReadStandIn(int, void* buffer, std::size_t size) {
    const std::size_t count = std::min(size, waiting.size());
    if (count > 0) std::memcpy(buffer, waiting.data(), count);
    waiting.clear();
    return static_cast<long>(count);
}

void Queue(const std::vector<RouteMessage>& messages) {
    for (const RouteMessage& message : messages) {
        const bool route = message.type == RTM_NEWROUTE || message.type == RTM_DELROUTE;
        const std::size_t body = route ? sizeof(rtmsg) : sizeof(ifaddrmsg);
        std::vector<char> bytes(NLMSG_SPACE(body), 0);
        auto* head = reinterpret_cast<nlmsghdr*>(bytes.data());
        head->nlmsg_len = static_cast<__u32>(NLMSG_LENGTH(body));
        head->nlmsg_type = message.type;
        if (route) {
            auto* data = static_cast<rtmsg*>(NLMSG_DATA(head));
            data->rtm_family = AF_INET;
            data->rtm_dst_len = message.destinationLength;
            data->rtm_table = message.table;
        }
        waiting.insert(waiting.end(), bytes.begin(), bytes.end());
    }
}

struct ChangeCase {
    const char* name;
    std::vector<RouteMessage> heard;  // between the two loads
    int connections;                  // the two loads came on
};
void PrintTo(const ChangeCase& testCase, std::ostream* out) { *out << testCase.name; }

class NetworkChangeTest : public InetTest, public ::testing::WithParamInterface<ChangeCase> {
public:
    void SetUp() override {
        InetTest::SetUp();
        server.KeepConnectionsAlive();
        waiting.clear();
        sys.openRouteWatch = OpenStandIn;
        sys.readRouteWatch = ReadStandIn;
    }
};

class NetworkChangeWhileWaitingTest : public NetworkChangeTest {};

TEST_P(NetworkChangeTest, TheNextLoadConnectsAnewAfterAChange) {
    for (const char* body : {"first page", "second page"}) server.Script(loopback::Respond(Reply{200, body}));
    EXPECT_EQ(Load().body, "first page");
    Queue(GetParam().heard);
    EXPECT_EQ(Load().body, "second page");
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Connections(), GetParam().connections);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, NetworkChangeTest,
    ::testing::Values(ChangeCase{"NothingHeard", {}, 1},
                      ChangeCase{"AnAddressCame", {{RTM_NEWADDR, 0, 0}}, 2},
                      ChangeCase{"AnAddressWent", {{RTM_DELADDR, 0, 0}}, 2},
                      ChangeCase{"ADefaultRouteCame", {{RTM_NEWROUTE, 0, RT_TABLE_MAIN}}, 2},
                      ChangeCase{"ADefaultRouteWent", {{RTM_DELROUTE, 0, RT_TABLE_MAIN}}, 2},
                      ChangeCase{"ARouteToOneNetwork", {{RTM_NEWROUTE, 24, RT_TABLE_MAIN}}, 1},
                      ChangeCase{"ALocalRoute", {{RTM_NEWROUTE, 0, RT_TABLE_LOCAL}}, 1},
                      ChangeCase{"OneChangeAmongOthers",
                                 {{RTM_NEWROUTE, 32, RT_TABLE_LOCAL}, {RTM_NEWADDR, 0, 0}}, 2}),
    CaseName());

// Heard while the program waits for input: the kept connection is dropped and
// one is opened ahead at once, on the new path, with no request on it.
TEST_F(NetworkChangeWhileWaitingTest, DropsTheKeptConnectionAndOpensOneAhead) {
    server.Script(loopback::Respond(Reply{200, "first page"}));
    EXPECT_EQ(Load().body, "first page");
    ConnectAheadWhileWaiting(false);
    EXPECT_EQ(server.Connections(), 1) << "a connection opened ahead beside a live kept one";
    Queue({{RTM_NEWADDR, 0, 0}});
    ConnectAheadWhileWaiting(false);
    EXPECT_TRUE(server.AwaitConnectionsMade(2, 20000)) << "none opened ahead on the new path";
    EXPECT_TRUE(server.AwaitOpenConnections(1, 20000)) << "the kept connection is still open";
    EXPECT_EQ(server.Requests().size(), 1u);
}

// Adds address (IPv4, dotted) to loopback as its alias label; false when the
// system refused.
bool AddLoopbackAlias(const char* label, const char* address) {
    int control = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (control < 0) return false;
    ifreq request{};
    std::strncpy(request.ifr_name, label, IFNAMSIZ - 1);
    auto* in = reinterpret_cast<sockaddr_in*>(&request.ifr_addr);
    in->sin_family = AF_INET;
    inet_pton(AF_INET, address, &in->sin_addr);
    const bool added = ioctl(control, SIOCSIFADDR, &request) == 0;
    close(control);
    return added;
}

// The kernel's own message: an address added in the test's namespace, between
// two loads, makes the second connect anew.
TEST(NetworkChangeInANamespace, AnAddressAddedMakesTheNextLoadConnectAnew) {
    NetworkNamespace network;
    if (!network.Made()) GTEST_SKIP() << network.Why();
    loopback::Server server;  // in the namespace
    server.KeepConnectionsAlive();
    for (const char* body : {"first page", "second page", "third page"})
        server.Script(loopback::Respond(Reply{200, body}));
    setenv("http_proxy", server.ProxyUrl().c_str(), 1);
    unsetenv("no_proxy");
    unsetenv("NO_PROXY");
    EXPECT_EQ(InetTest::Load().body, "first page");
    EXPECT_EQ(InetTest::Load().body, "second page");
    EXPECT_EQ(server.Connections(), 1) << "no change yet: the kept connection";
    ASSERT_TRUE(AddLoopbackAlias("lo:1", "10.99.0.1")) << std::strerror(errno);
    EXPECT_EQ(InetTest::Load().body, "third page");
    EXPECT_EQ(server.Connections(), 2);
    unsetenv("http_proxy");
}

}  // namespace
