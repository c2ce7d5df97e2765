// A network change heard from the kernel: after a message of an address that
// became usable or went, or of a default route that came or went, the next
// load makes a new connection rather than try the one kept (which may lead
// nowhere now); other route messages, an address renewed or still being
// checked, a link-local one, and none, leave the kept one in use. First with the kernel's messages stood in
// for, then with a real address added in a network namespace of the test's own.
// And with a reader at the screen, a load that finds no route waits for the
// path to come and goes on along it.
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/inet/connect_ahead.h"
#include "platform/inet/inet_test_hooks.h"
#include "platform/sys/sys.h"
#include "platform/user/front_end.h"
#include "tests/support/case_name.h"
#include "tests/support/inet_fixture.h"
#include "tests/support/network_namespace.h"

namespace {

using inettest::InetTest;
using loopback::Reply;

// A route message as the kernel writes it: of a route, its prefix length (0
// for a default route) and table; of an address (10.0.0.N on interface 2), its
// flags, its scope, and whether it is a dump's answer.
struct RouteMessage {
    unsigned short type;
    unsigned char destinationLength = 0;
    unsigned char table = 0;
    unsigned char lastByte = 0;
    unsigned char addressFlags = 0;
    unsigned char scope = RT_SCOPE_UNIVERSE;
    bool dumped = false;
};
RouteMessage Route(unsigned short type, unsigned char destinationLength, unsigned char table) {
    return {type, destinationLength, table};
}
RouteMessage Address(unsigned short type, unsigned char lastByte, unsigned char flags = 0,
                     unsigned char scope = RT_SCOPE_UNIVERSE, bool dumped = false) {
    return {type, 0, 0, lastByte, flags, scope, dumped};
}

// The messages the stand-in watch gives at its next read, as the kernel writes
// them; whether that read finds the kernel's queue overflowed instead, and what
// the kernel then answers, asked for the addresses again.
std::vector<char> waiting;
bool lose = false;
std::vector<char> askedAgain;

// A descriptor of its own, never read (the reads are stood in for), which the
// watch's end closes.
int OpenStandIn(unsigned) { return open("/dev/null", O_RDONLY | O_CLOEXEC); }
long ReadStandIn(int, void* buffer, std::size_t size) {
    if (lose) {
        lose = false;
        waiting = askedAgain;
        return kRouteMessagesLost;
    }
    const std::size_t count = std::min(size, waiting.size());
    if (count > 0) std::memcpy(buffer, waiting.data(), count);
    waiting.clear();
    return static_cast<long>(count);
}

std::vector<char> Bytes(const std::vector<RouteMessage>& messages) {
    std::vector<char> all;
    for (const RouteMessage& message : messages) {
        const bool route = message.type == RTM_NEWROUTE || message.type == RTM_DELROUTE;
        const std::size_t body = route ? sizeof(rtmsg) : sizeof(ifaddrmsg);
        const std::size_t attribute = route ? 0 : RTA_SPACE(4);
        std::vector<char> bytes(NLMSG_SPACE(body) + attribute, 0);
        auto* head = reinterpret_cast<nlmsghdr*>(bytes.data());
        head->nlmsg_len = static_cast<__u32>(NLMSG_LENGTH(body) + attribute);
        head->nlmsg_type = message.type;
        head->nlmsg_flags = message.dumped ? NLM_F_MULTI : 0;
        if (route) {
            auto* data = static_cast<rtmsg*>(NLMSG_DATA(head));
            data->rtm_family = AF_INET;
            data->rtm_dst_len = message.destinationLength;
            data->rtm_table = message.table;
        } else {
            auto* data = static_cast<ifaddrmsg*>(NLMSG_DATA(head));
            data->ifa_family = AF_INET;
            data->ifa_prefixlen = 24;
            data->ifa_flags = message.addressFlags;
            data->ifa_scope = message.scope;
            data->ifa_index = 2;
            auto* local = reinterpret_cast<rtattr*>(bytes.data() + NLMSG_SPACE(body));
            local->rta_type = IFA_LOCAL;
            local->rta_len = RTA_LENGTH(4);
            const unsigned char address[4] = {10, 0, 0, message.lastByte};
            std::memcpy(RTA_DATA(local), address, sizeof address);
        }
        all.insert(all.end(), bytes.begin(), bytes.end());
    }
    return all;
}

void Queue(const std::vector<RouteMessage>& messages) {
    const std::vector<char> bytes = Bytes(messages);
    waiting.insert(waiting.end(), bytes.begin(), bytes.end());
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
        lose = false;
        askedAgain.clear();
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
    ::testing::Values(
        ChangeCase{"NothingHeard", {}, 1},
        ChangeCase{"AnAddressCame", {Address(RTM_NEWADDR, 2)}, 2},
        ChangeCase{"AnAddressWent", {Address(RTM_DELADDR, 2)}, 2},
        ChangeCase{"ADefaultRouteCame", {Route(RTM_NEWROUTE, 0, RT_TABLE_MAIN)}, 2},
        ChangeCase{"ADefaultRouteWent", {Route(RTM_DELROUTE, 0, RT_TABLE_MAIN)}, 2},
        ChangeCase{"ARouteToOneNetwork", {Route(RTM_NEWROUTE, 24, RT_TABLE_MAIN)}, 1},
        ChangeCase{"ALocalRoute", {Route(RTM_NEWROUTE, 0, RT_TABLE_LOCAL)}, 1},
        ChangeCase{"OneChangeAmongOthers", {Route(RTM_NEWROUTE, 32, RT_TABLE_LOCAL), Address(RTM_NEWADDR, 2)}, 2},
        // The addresses there were as the watch began, and one of them renewed
        // (its lifetimes, as a router's advertisement renews them).
        ChangeCase{"TheAddressesThereWere", {Address(RTM_NEWADDR, 2, 0, RT_SCOPE_UNIVERSE, true)}, 1},
        ChangeCase{"AnAddressRenewed",
                   {Address(RTM_NEWADDR, 2, 0, RT_SCOPE_UNIVERSE, true), Address(RTM_NEWADDR, 2)}, 1},
        // Still checked for a duplicate on the link: not usable yet; then usable.
        ChangeCase{"AnAddressStillChecked", {Address(RTM_NEWADDR, 2, IFA_F_TENTATIVE)}, 1},
        ChangeCase{"AnAddressCheckedAndUsable",
                   {Address(RTM_NEWADDR, 2, IFA_F_TENTATIVE), Address(RTM_NEWADDR, 2)}, 2},
        ChangeCase{"AnAddressThatFailedItsCheckWent",
                   {Address(RTM_NEWADDR, 2, IFA_F_TENTATIVE), Address(RTM_DELADDR, 2, IFA_F_DADFAILED)}, 1},
        ChangeCase{"AnotherAddressBesideOneThere",
                   {Address(RTM_NEWADDR, 2, 0, RT_SCOPE_UNIVERSE, true), Address(RTM_NEWADDR, 3)}, 2},
        ChangeCase{"ALinkLocalAddress", {Address(RTM_NEWADDR, 2, 0, RT_SCOPE_LINK)}, 1}),
    CaseName());

// Messages lost (the kernel's queue overflowed): what they said is unknown, so
// the next load connects anew, and the watch reads the addresses anew. Here
// the address there was went among the lost messages; when it comes back, that
// is a change too (kept as it was known before the loss, it would be none).
TEST_F(NetworkChangeTest, AfterMessagesWereLostTheAddressesAreReadAnew) {
    for (const char* body : {"first", "second", "third", "fourth"}) server.Script(loopback::Respond(Reply{200, body}));
    EXPECT_EQ(Load().body, "first");
    Queue({Address(RTM_NEWADDR, 2, 0, RT_SCOPE_UNIVERSE, true)});  // there as the watch began
    EXPECT_EQ(Load().body, "second");
    EXPECT_EQ(server.Connections(), 1);
    lose = true;  // the address went, unheard; asked again, the kernel names none
    EXPECT_EQ(Load().body, "third");
    EXPECT_EQ(server.Connections(), 2) << "messages were lost, and the kept connection was used";
    Queue({Address(RTM_NEWADDR, 2)});
    EXPECT_EQ(Load().body, "fourth");
    EXPECT_EQ(server.Connections(), 3) << "the address that came back was taken as one still there";
}

// Heard while the program waits for input: the kept connection is dropped and
// one is opened ahead at once, on the new path, with no request on it.
TEST_F(NetworkChangeWhileWaitingTest, DropsTheKeptConnectionAndOpensOneAhead) {
    server.Script(loopback::Respond(Reply{200, "first page"}));
    EXPECT_EQ(Load().body, "first page");
    ConnectAheadWhileWaiting(false);
    EXPECT_EQ(server.Connections(), 1) << "a connection opened ahead beside a live kept one";
    Queue({Address(RTM_NEWADDR, 2)});
    ConnectAheadWhileWaiting(false);
    EXPECT_TRUE(server.AwaitConnectionsMade(2, 20000)) << "none opened ahead on the new path";
    EXPECT_TRUE(server.AwaitOpenConnections(1, 20000)) << "the kept connection is still open";
    EXPECT_EQ(server.Requests().size(), 1u);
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
    ASSERT_TRUE(network.SetLoopbackAddress("lo:1", "10.99.0.1")) << std::strerror(errno);
    EXPECT_EQ(InetTest::Load().body, "third page");
    EXPECT_EQ(server.Connections(), 2);
    unsetenv("http_proxy");
}

// The sockets curl opened for its connections, through the outside-call table.
std::atomic<int> socketsOpened{0};
int CountedSocket(int family, int type, int protocol) {
    ++socketsOpened;
    return socket(family, type, protocol);
}

// What the HTTP layer told the front end of the transfer (FrontEnd::transferNote).
std::vector<TransferNote> notesTold;
void TellNote(void*, const TransferNote& note) { notesTold.push_back(note); }
std::uint64_t NoteClock(void*) { return sys.nowMilliseconds(); }
InputWait NoInput(void*, std::uint64_t, InputEvent*) { return InputWait::Ended; }
const FrontEnd kNoteRecorder = {nullptr, NoteClock, NoInput, nullptr, nullptr, nullptr, nullptr, TellNote};

std::vector<TransferNote::Kind> KindsTold() {
    std::vector<TransferNote::Kind> kinds;
    for (const TransferNote& note : notesTold) kinds.push_back(note.kind);
    return kinds;
}

// With loopback's address taken away in the test's namespace the proxy (on
// 127.0.0.1) has no route; a reader is at the screen (the program has waited
// for input), and the front end is told of the transfer.
class NoRouteTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!network.Made()) GTEST_SKIP() << network.Why();
        notesTold.clear();
        InstallFrontEnd(&kNoteRecorder);
        server = std::make_unique<loopback::Server>();  // in the namespace
        server->Script(loopback::Respond(Reply{200, "the page"}));
        setenv("http_proxy", server->ProxyUrl().c_str(), 1);
        unsetenv("no_proxy");
        unsetenv("NO_PROXY");
        socketsOpened = 0;
        sys.openSocket = CountedSocket;
        ConnectAheadWhileWaiting(false);
        ASSERT_TRUE(network.SetLoopbackAddress("lo", "0.0.0.0")) << std::strerror(errno);
    }
    void TearDown() override {
        if (pathComes.joinable()) pathComes.join();
        inetTestHooks = InetTestHooks{};
        unsetenv("http_proxy");
    }

    NetworkNamespace network;
    std::unique_ptr<loopback::Server> server;
    std::thread pathComes;
};

// The path comes once the load has found none: loopback's address again. The
// load goes on along it.
TEST_F(NoRouteTest, TheLoadWaitsForThePathAndGoesOnAlongIt) {
    std::atomic<bool> came{false};
    pathComes = std::thread([this, &came] {
        while (socketsOpened == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The first try's connect fails at once: then the path comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        came = network.SetLoopbackAddress("lo", "127.0.0.1");
    });
    EXPECT_EQ(InetTest::Load().body, "the page");
    pathComes.join();
    ASSERT_TRUE(came) << "loopback's address could not be given back";
    EXPECT_GE(socketsOpened, 2) << "not tried again";
    EXPECT_EQ(server->Requests().size(), 1u);
    // The front end was told at once that the network is gone, and that it came back.
    EXPECT_EQ(KindsTold(), (std::vector<TransferNote::Kind>{TransferNote::Kind::waitingForRoute,
                                                            TransferNote::Kind::routeBack}));
}

// No path comes: once a connection is no longer worth waiting for, the load
// says there is no route, not that it timed out.
TEST_F(NoRouteTest, NoPathComesAndTheLoadSaysThereIsNoRoute) {
    inetTestHooks.connectTimeoutMs = 300;
    inettest::Handles handles;
    InetTest::Open(handles);
    EXPECT_FALSE(HttpSendRequestW(handles.request, nullptr, 0, nullptr, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NETWORK_UNREACHABLE));
    EXPECT_EQ(socketsOpened, 1);
    ASSERT_EQ(KindsTold(), (std::vector<TransferNote::Kind>{TransferNote::Kind::waitingForRoute,
                                                            TransferNote::Kind::failed}));
    EXPECT_EQ(notesTold[1].error, static_cast<DWORD>(ERROR_NETWORK_UNREACHABLE));
}

}  // namespace
