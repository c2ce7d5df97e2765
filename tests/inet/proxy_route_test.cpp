// Where a connection opened ahead goes, against where curl sends the load: for
// each setting of the proxy variables, a loopback server stands as the proxy
// and another as the server itself (at "localhost"), the program waits as a
// reader does, and the load follows. The connection ahead must have gone to
// the one that then received the request, and the load must have taken it; or,
// where the layer cannot tell, none is opened. With a proxy, the server's name
// is never looked up. And over TLS: https_proxy is the proxy, http_proxy is not.
#include <wininet.h>

#include <stdlib.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/inet/connect_ahead.h"
#include "platform/sys/sys.h"
#include "tests/support/case_name.h"
#include "tests/support/inet_fixture.h"
#include "tests/support/tls_host.h"
#include "tools/sample_board/sample_board.h"

namespace {

using inettest::Handles;
using inettest::InetTest;

constexpr int kWaitMs = 20000;  // for what is expected at once
// What the proxy variables may be set to in a row: the proxy's address, or text.
constexpr char kProxy[] = "PROXY";
const char* const kProxyVariables[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                       "all_proxy",  "ALL_PROXY",  "no_proxy",    "NO_PROXY"};

enum class Goes { proxy, direct, nowhereAhead };

struct RouteCase {
    const char* name;
    std::vector<std::pair<const char*, std::string>> settings;  // kProxy within a value: the proxy's host:port
    Goes goes;  // where the connection ahead goes (and curl's load with it)
};
void PrintTo(const RouteCase& c, std::ostream* out) { *out << c.name; }

// The names the layer looked up, through the outside calls' table.
std::vector<std::string> lookedUp;
int RecordLookup(const char* host, const char* port) {
    lookedUp.emplace_back(host);
    return defaultSysCalls.startResolve(host, port);
}

class ProxyRouteTest : public InetTest, public ::testing::WithParamInterface<RouteCase> {
  protected:
    void SetUp() override {
        InetTest::SetUp();
        for (const char* name : kProxyVariables) unsetenv(name);
        lookedUp.clear();
        sys.startResolve = RecordLookup;
    }
    void TearDown() override {
        for (const char* name : kProxyVariables) unsetenv(name);
        InetTest::TearDown();
    }
    // The program waits for input until what it opens ahead is connected (or,
    // when it opens nothing, until it has looked often enough to have done so).
    static void WaitAsAReader(const std::function<bool()>& opened) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        for (int looks = 0; std::chrono::steady_clock::now() < deadline; ++looks) {
            ConnectAheadWhileWaiting(looks == 0);
            if (opened()) return;
            if (looks >= 50 && lookedUp.empty()) return;  // nothing is under way
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    loopback::Server direct;  // the server itself, at localhost
};

TEST_P(ProxyRouteTest, TheConnectionAheadGoesWhereTheLoadGoes) {
    const RouteCase& c = GetParam();
    const std::string proxy = server.ProxyUrl().substr(std::string("http://").size());
    for (const auto& [name, value] : c.settings) {
        std::string text = value;
        if (std::size_t at = text.find(kProxy); at != std::string::npos) text.replace(at, sizeof kProxy - 1, proxy);
        if (std::size_t at = text.find("PORT"); at != std::string::npos)
            text.replace(at, 4, std::to_string(direct.Port()));
        setenv(name, text.c_str(), 1);
    }
    direct.Script(loopback::Respond(loopback::Reply{200, "direct"}));
    server.Script(loopback::Respond(loopback::Reply{200, "proxy"}));
    Handles handles;
    Open(handles, u"list.php?page=1&id=abc", INTERNET_FLAG_RELOAD, u"HTTPTEST", u"localhost",
         static_cast<INTERNET_PORT>(direct.Port()));
    WaitAsAReader([this] { return server.Connections() + direct.Connections() > 0; });
    const int aheadToProxy = server.Connections(), aheadDirect = direct.Connections();

    HttpSendRequestW(handles.request, nullptr, 0, nullptr, 0);
    const std::string body = ReadAll(handles.request).body;
    if (c.goes == Goes::nowhereAhead) {
        EXPECT_EQ(aheadToProxy + aheadDirect, 0) << "opened ahead where the layer cannot tell";
        EXPECT_TRUE(lookedUp.empty());
        return;  // curl may refuse such a proxy: the load has failed then
    }
    ASSERT_TRUE(body == "proxy" || body == "direct") << body;
    const Goes curlWent = body == "proxy" ? Goes::proxy : Goes::direct;
    switch (c.goes) {
        case Goes::proxy:
        case Goes::direct:
            EXPECT_EQ(curlWent, c.goes) << "curl took another route than the row says";
            EXPECT_EQ(aheadToProxy, c.goes == Goes::proxy ? 1 : 0);
            EXPECT_EQ(aheadDirect, c.goes == Goes::direct ? 1 : 0);
            break;
        case Goes::nowhereAhead:
            break;
    }
    // The load took the connection ahead: it made none of its own.
    EXPECT_EQ(server.Connections() + direct.Connections(), 1);
    if (curlWent == Goes::proxy) {
        for (const std::string& name : lookedUp) EXPECT_NE(name, "localhost") << "the server's name was looked up";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ProxyRouteTest,
    ::testing::Values(
        RouteCase{"HttpProxy", {{"http_proxy", "http://PROXY"}}, Goes::proxy},
        RouteCase{"ProxyWithoutItsScheme", {{"http_proxy", "PROXY"}}, Goes::proxy},
        RouteCase{"ProxyWithAUserAndAPath", {{"http_proxy", "http://user:secret@PROXY/any"}}, Goes::proxy},
        RouteCase{"ProxySchemeInCapitals", {{"http_proxy", "HTTP://PROXY"}}, Goes::proxy},
        RouteCase{"HttpProxyInCapitalsIsLeftAlone", {{"HTTP_PROXY", "http://PROXY"}}, Goes::direct},
        RouteCase{"HttpsProxyIsNotForPlainRequests", {{"https_proxy", "http://PROXY"}}, Goes::direct},
        RouteCase{"AllProxy", {{"all_proxy", "http://PROXY"}}, Goes::proxy},
        RouteCase{"AllProxyInCapitals", {{"ALL_PROXY", "http://PROXY"}}, Goes::proxy},
        RouteCase{"AnEmptyHttpProxyCountsAsUnset", {{"http_proxy", ""}, {"all_proxy", "http://PROXY"}}, Goes::proxy},
        RouteCase{"LoneStar", {{"http_proxy", "http://PROXY"}, {"no_proxy", "*"}}, Goes::direct},
        RouteCase{"StarBesideANameMatchesNothing",
                  {{"http_proxy", "http://PROXY"}, {"no_proxy", "example.org,*"}}, Goes::proxy},
        RouteCase{"StarWithABlank", {{"http_proxy", "http://PROXY"}, {"no_proxy", "* "}}, Goes::proxy},
        RouteCase{"TheNameInCapitals", {{"http_proxy", "http://PROXY"}, {"no_proxy", "LOCALHOST"}}, Goes::direct},
        RouteCase{"NoProxyInCapitals", {{"http_proxy", "http://PROXY"}, {"NO_PROXY", "localhost"}}, Goes::direct},
        RouteCase{"ALeadingDot", {{"http_proxy", "http://PROXY"}, {"no_proxy", ".localhost"}}, Goes::direct},
        RouteCase{"ATrailingDot", {{"http_proxy", "http://PROXY"}, {"no_proxy", "localhost."}}, Goes::direct},
        RouteCase{"BlanksSeparate",
                  {{"http_proxy", "http://PROXY"}, {"no_proxy", "example.org \tlocalhost"}}, Goes::direct},
        RouteCase{"CommasAndBlanks",
                  {{"http_proxy", "http://PROXY"}, {"no_proxy", ",, example.org , localhost,"}}, Goes::direct},
        RouteCase{"ANameWithAPortMatchesNothing",
                  {{"http_proxy", "http://PROXY"}, {"no_proxy", "localhost:PORT"}}, Goes::proxy},
        RouteCase{"TheTailOfAnotherName", {{"http_proxy", "http://PROXY"}, {"no_proxy", "calhost"}}, Goes::proxy},
        RouteCase{"AnotherName", {{"http_proxy", "http://PROXY"}, {"no_proxy", "example.org"}}, Goes::proxy},
        RouteCase{"AProxySchemeTheLayerDoesNotKnow", {{"http_proxy", "gopher://PROXY"}}, Goes::nowhereAhead}),
    CaseName());

// A TLS-first board: https_proxy is its proxy (a tunnel here); the connection
// ahead goes there, the board host's name is never looked up, and the load
// takes it. http_proxy alone would be no proxy for it.
TEST_F(InetTest, OverTlsTheConnectionAheadGoesToTheHttpsProxy) {
    unsetenv("http_proxy");
    inettest::TlsBoardHost host(inettest::Shown::valid);  // sets https_proxy to its tunnel
    if (!host.Ready()) GTEST_SKIP() << host.Why();
    lookedUp.clear();
    sys.startResolve = RecordLookup;
    Handles handles;
    Open(handles, u"list.php?page=1&id=cooking", INTERNET_FLAG_RELOAD | INTERNET_FLAG_SECURE, u"HTTPTEST",
         build::kBoardHostWide, INTERNET_DEFAULT_HTTPS_PORT);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    for (bool first = true; host.TunnelConnections() == 0 && std::chrono::steady_clock::now() < deadline;
         first = false) {
        ConnectAheadWhileWaiting(first);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(host.TunnelConnections(), 1) << "nothing opened ahead to the https proxy";
    for (const std::string& name : lookedUp) EXPECT_NE(name, build::kBoardHost) << "the board host was looked up";
    HttpSendRequestW(handles.request, nullptr, 0, nullptr, 0);
    EXPECT_EQ(ReadAll(handles.request).body, sample::ListPage("cooking", 1));
    EXPECT_EQ(host.TunnelConnections(), 1) << "the load made a connection of its own";
    EXPECT_EQ(host.Connects().size(), 1u);
}

}  // namespace
