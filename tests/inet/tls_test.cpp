// The board over TLS: asked for so from the first request, or reached through
// the plain host's redirect to https on the same name; the host's certificate
// verified, and a transfer that fails the check a failed read.
#include <wininet.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include "tests/support/inet_fixture.h"
#include "tests/support/tls_host.h"
#include "tools/sample_board/sample_board.h"

namespace {

using inettest::Handles;
using inettest::InetTest;
using inettest::Shown;
using inettest::TlsBoardHost;
using loopback::Reply;

constexpr char kPath[] = "list.php?page=1&id=cooking";

struct TlsCase {
    const char* name;
    Shown shown;
    bool redirected;  // a plain request the host redirects to https; else TLS from the first
    bool read;        // the page comes whole; else the read fails with nothing
};
void PrintTo(const TlsCase& testCase, std::ostream* out) { *out << testCase.name; }

class TlsTest : public InetTest, public ::testing::WithParamInterface<TlsCase> {};

TEST_P(TlsTest, ReadsThePageOnlyFromAVerifiedHost) {
    const TlsCase& c = GetParam();
    TlsBoardHost host(c.shown);
    if (!host.Ready()) GTEST_SKIP() << host.Why();
    Handles handles;
    if (c.redirected) {
        Reply moved{301, ""};
        moved.headers = {"Location: https://" + std::string(build::kBoardHost) + "/" + kPath};
        server.Script(loopback::Respond(moved));
        Open(handles, u"list.php?page=1&id=cooking");
    } else {
        Open(handles, u"list.php?page=1&id=cooking", INTERNET_FLAG_RELOAD | INTERNET_FLAG_SECURE, u"HTTPTEST",
             build::kBoardHostWide, INTERNET_DEFAULT_HTTPS_PORT);
    }
    // The send holds once an answer came: the page's, or the plain host's redirect.
    EXPECT_EQ(HttpSendRequestW(handles.request, nullptr, 0, nullptr, 0) != FALSE, c.read || c.redirected);
    inettest::Received received = ReadAll(handles.request);
    EXPECT_EQ(received.lastReadFailed, !c.read);
    if (!c.read) {
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_SEC_CERT_ERRORS)) << "why the read failed";
    }
    EXPECT_EQ(received.body, c.read ? sample::ListPage("cooking", 1) : "");
    EXPECT_EQ(server.Requests().size(), c.redirected ? 1u : 0u);
    // On the wire: one tunnel to the board host's TLS port, through the proxy.
    std::vector<std::string> connects = host.Connects();
    ASSERT_EQ(connects.size(), 1u);
    EXPECT_EQ(inettest::RequestLine(connects[0]),
              "CONNECT " + std::string(build::kBoardHost) + ":443 HTTP/1.1");
    EXPECT_EQ(host.Answered(), c.read ? 1 : 0) << "a request went to a host whose certificate failed";
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, TlsTest,
    ::testing::Values(TlsCase{"FromTheFirstRequest", Shown::valid, false, true},
                      TlsCase{"RedirectedFromPlain", Shown::valid, true, true},
                      TlsCase{"AnExpiredCertificateIsRefused", Shown::expired, false, false},
                      TlsCase{"AnUnknownAuthorityIsRefused", Shown::unknownAuthority, false, false},
                      TlsCase{"AnUnknownAuthorityAfterARedirectIsRefused", Shown::unknownAuthority, true, false}),
    CaseName());

// Once over TLS, a redirect to plain http is not followed: the page would come
// in the clear, as if verified. The load fails, saying why, and nothing is
// asked of the plain host (the proxy for plain requests here).
TEST_F(InetTest, ARedirectFromHttpsToPlainHttpIsRefused) {
    TlsBoardHost host(Shown::valid, "http://" + std::string(build::kBoardHost) + "/" + kPath);
    if (!host.Ready()) GTEST_SKIP() << host.Why();
    Handles handles;
    Open(handles, u"list.php?page=1&id=cooking", INTERNET_FLAG_RELOAD | INTERNET_FLAG_SECURE, u"HTTPTEST",
         build::kBoardHostWide, INTERNET_DEFAULT_HTTPS_PORT);
    HttpSendRequestW(handles.request, nullptr, 0, nullptr, 0);
    inettest::Received received = ReadAll(handles.request);
    EXPECT_TRUE(received.lastReadFailed);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR));
    EXPECT_EQ(host.Answered(), 1);
    EXPECT_TRUE(server.Requests().empty()) << "the plain page was asked for";
}

}  // namespace
