// The sample board host, run in this process on 127.0.0.1 and a port the system
// picks, asked with a plain socket client in origin form and in the absolute form
// a proxy receives; and its program, run as a child, stopped with SIGTERM.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <poll.h>

#include "tests/support/build_hosts.h"
#include "tests/support/case_name.h"
#include "tests/support/child_process.h"
#include "tools/sample_board/sample_board.h"
#include "tools/sample_host/host_answer.h"
#include "tools/sample_host/host_options.h"
#include "tools/sample_host/sample_host.h"

namespace {

// A connection to 127.0.0.1:port, or -1. Reads give up after ten seconds.
int Connect(int port) {
    int sock = socket(AF_INET, SOCK_STREAM, 0);
    if (sock < 0) return -1;
    // Without a limit, a host that never answers would hang the whole test run. With it, recv
    // fails and the reply simply stays incomplete.
    timeval timeout{10, 0};
    setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The socket is closed on this path, so -1 leaves nothing for the caller to close. One test
    // takes -1 as the sign that the host no longer listens.
    if (connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(sock);
        return -1;
    }
    return sock;
}

bool SendAll(int sock, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the host into an error return; otherwise SIGPIPE would end the test program.
        ssize_t n = send(sock, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// A default Reply is an incomplete one with status 0, which is what a failed connection, a failed
// send or an unfinished head gives.
struct Reply {
    bool complete = false;  // headers read and as many body bytes as announced
    int status = 0;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    std::size_t announced = 0;
};

// Reads everything received so far and keeps no state, so it can be called again on a growing
// buffer; the keep-alive tests do that to learn when an answer is whole.
Reply Parse(const std::string& raw) {
    Reply reply;
    std::size_t headEnd = raw.find("\r\n\r\n");
    // The prefix is nine characters long, so the status starts at offset 9: "HTTP/1.1 200 OK"
    // gives 200, as atoi stops at the space.
    if (headEnd == std::string::npos || raw.compare(0, 9, "HTTP/1.1 ") != 0) return reply;
    reply.status = std::atoi(raw.c_str() + 9);
    std::size_t line = raw.find("\r\n") + 2;
    while (line < headEnd) {
        // A line end is always found here, because the blank line's own CR LF pair at headEnd
        // closes the last header.
        std::size_t next = raw.find("\r\n", line);
        std::string header = raw.substr(line, next - line);
        std::size_t colon = header.find(':');
        std::string name = header.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::size_t value = header.find_first_not_of(' ', colon + 1);
        // A header sent twice keeps its last value, and one with nothing after the colon is stored
        // as an empty string.
        reply.headers[name] = value == std::string::npos ? "" : header.substr(value);
        line = next + 2;
    }
    reply.body = raw.substr(headEnd + 4);
    // A missing Content-Length counts as 0, so such a reply is complete only when its body is
    // empty.
    reply.announced = std::stoul(reply.headers.count("content-length") ? reply.headers["content-length"] : "0");
    // Equality, not "at least": bytes of a second answer following on the same connection would
    // make the reply incomplete.
    reply.complete = reply.body.size() == reply.announced;
    return reply;
}

// Sends one request and reads until the host closes the connection.
Reply Ask(int port, const std::string& request) {
    int sock = Connect(port);
    if (sock < 0) return {};
    std::string raw;
    // When sending fails, raw stays empty and Parse returns an incomplete reply.
    if (SendAll(sock, request)) {
        char chunk[16384];
        ssize_t n;
        while ((n = recv(sock, chunk, sizeof chunk, 0)) > 0) raw.append(chunk, static_cast<std::size_t>(n));
    }
    close(sock);
    return Parse(raw);
}

// extraHeaders must be whole lines, each with its own CR LF, since it is put in as it stands. The
// Connection: close line makes the host end the connection, which is what ends the reading in Ask.
std::string Get(const std::string& target, const std::string& extraHeaders = "") {
    return "GET " + target + " HTTP/1.1\r\nHost: " + build::kBoardHost + "\r\nUser-Agent: HTTPTEST\r\n" +
           extraHeaders + "Connection: close\r\n\r\n";
}

// An absolute-form target on the board host ("http://" host path).
std::string OnTheBoardHost(const std::string& path) {
    return "http://" + std::string(build::kBoardHost) + path;
}

// A host name written otherwise, as names match whatever their case: with its
// first label in capitals ("BOARD.sample.test"), or with every label's first
// letter a capital ("Board.Sample.Test").
std::string FirstLabelInCapitals(std::string host) {
    for (char& c : host) {
        if (c == '.') break;
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return host;
}
std::string LabelsCapitalised(std::string host) {
    for (std::size_t i = 0; i < host.size(); ++i) {
        // A label starts at the beginning of the name or right after a dot.
        bool first = i == 0 || host[i - 1] == '.';
        if (first) host[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(host[i])));
    }
    return host;
}

// Returns an empty string on any failure, including data that ends too early, so a comparison with
// a real page then fails.
std::string Gunzip(const std::string& packed) {
    z_stream stream{};
    // 15 is the largest window, and adding 16 makes zlib expect a gzip header and trailer instead
    // of its own format.
    if (inflateInit2(&stream, 15 + 16) != Z_OK) return "";
    std::string out;
    // zlib's input pointer is not const by default, but inflate only reads through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    char buffer[16384];
    int result = Z_OK;
    // Z_OK means there may be more. The end of the stream, damaged data or input that runs out
    // each give another result and end the loop.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        // avail_out is what is left of the buffer, so the difference is what this pass produced.
        out.append(buffer, sizeof buffer - stream.avail_out);
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END ? out : "";
}

// Each test starts with a running host of default options, as GoogleTest calls SetUp on a new
// fixture before it. A test that needs other options calls StartWith again.
class SampleHostTest : public ::testing::Test {
protected:
    void SetUp() override { StartWith(sample::DefaultHostOptions()); }

    void StartWith(const sample::HostOptions& options) {
        // The assignment destroys the host started before, so a port read earlier no longer
        // counts; tests ask Port() again for each connection.
        host_ = std::make_unique<sample::SampleHost>(options);
        std::string error;
        ASSERT_TRUE(host_->Start(error)) << error;
        ASSERT_GT(host_->Port(), 0);
    }

    int Port() const { return host_->Port(); }

    std::unique_ptr<sample::SampleHost> host_;
};

// ---- Pages by request target ----

struct TargetCase {
    const char* name;
    std::string target;
    int status;
    std::string body;
};

void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the running host with the table's parameter, so every row is asked of a newly started
// host.
class SampleHostTargets : public SampleHostTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(SampleHostTargets, AnswerWithThePageOfTheTarget) {
    const TargetCase& c = GetParam();
    Reply reply = Ask(Port(), Get(c.target));
    // Checked first and fatally, since comparing the status and headers of a cut-off reply would
    // only add noise.
    ASSERT_TRUE(reply.complete) << c.target;
    EXPECT_EQ(reply.status, c.status);
    // Holds for every row of the table, the error and not-found pages included.
    EXPECT_EQ(reply.headers["content-type"], "text/html; charset=utf-8");
    EXPECT_EQ(reply.headers.count("content-encoding"), 0u);
    EXPECT_EQ(reply.body, c.body);
}

// Takes the last post on the first list page, so the targets below name a number that the board
// really lists.
int CookingPost() {
    return sample::ListOf("cooking", 1).rows.back().postNumber;
}

// The expected bodies come from the same page functions the host is built on, so the rows check
// which page a target leads to, not what the page says. A bad board id or post number gives the
// error page with status 200, a bad page number gives page one, and another path or host gives
// 404.
const TargetCase kTargets[] = {
    {"list_origin_form", "/list.php?page=1&id=cooking", 200, sample::ListPage("cooking", 1)},
    {"list_absolute_form", OnTheBoardHost("/list.php?page=2&id=travel"), 200, sample::ListPage("travel", 2)},
    {"list_absolute_form_host_in_capitals_and_port",
     "http://" + FirstLabelInCapitals(build::kBoardHost) + ":80/list.php?page=3&id=cat", 200,
     sample::ListPage("cat", 3)},
    {"list_without_page_is_page_one", "/list.php?id=food", 200, sample::ListPage("food", 1)},
    {"list_page_not_a_number_is_page_one", "/list.php?page=x1&id=food", 200, sample::ListPage("food", 1)},
    {"list_page_ten", OnTheBoardHost("/list.php?page=10&id=abc"), 200, sample::ListPage("abc", 10)},
    {"post_origin_form", "/list.php?id=cooking&no=" + std::to_string(CookingPost()), 200,
     sample::PostPage("cooking", CookingPost())},
    {"post_absolute_form", OnTheBoardHost("/list.php?id=cooking&no=" + std::to_string(CookingPost())), 200,
     sample::PostPage("cooking", CookingPost())},
    {"post_number_not_a_number", "/list.php?id=cooking&no=12a", 200, sample::ErrorPage()},
    {"post_number_too_large", "/list.php?id=cooking&no=99999999999", 200, sample::ErrorPage()},
    {"board_error", "/list.php?page=1&id=error", 200, sample::ErrorPage()},
    {"board_id_missing", "/list.php?page=1", 200, sample::ErrorPage()},
    {"board_id_not_an_id", "/list.php?page=1&id=a%3Cb", 200, sample::ErrorPage()},
    {"board_empty", "/list.php?page=1&id=empty", 200, sample::ListPage("empty", 1)},
    {"board_status404", "/list.php?page=1&id=status404", 404, sample::ListPage("status404", 1)},
    {"board_huge", "/list.php?page=1&id=huge", 200, sample::ListPage("huge", 1)},
    {"other_path", "/index.php", 404, sample::NotFoundPage()},
    {"root", "/", 404, sample::NotFoundPage()},
    {"list_php_below_a_folder", "/gallery/list.php?id=cooking", 404, sample::NotFoundPage()},
    {"absolute_form_of_another_host", "http://" + std::string(build::kStaticHost) + "/list.php?id=cooking", 404,
     sample::NotFoundPage()},
};

INSTANTIATE_TEST_SUITE_P(Targets, SampleHostTargets, ::testing::ValuesIn(kTargets), CaseName());

TEST_F(SampleHostTest, CountsTheRequestsItAnswers) {
    // Compared with a count taken first, so the test does not depend on where counting starts. The
    // second request gets a 404 and still counts.
    long before = host_->RequestCount();
    Ask(Port(), Get("/list.php?id=cat"));
    Ask(Port(), Get("/nothing"));
    EXPECT_EQ(host_->RequestCount(), before + 2);
}

TEST_F(SampleHostTest, BrokenBoardDropsTheConnectionHalfWay) {
    Reply reply = Ask(Port(), Get("/list.php?page=1&id=broken"));
    EXPECT_EQ(reply.status, 200);
    // The headers promise the whole page although only half is sent; that difference is how a
    // client can tell the transfer was cut.
    EXPECT_EQ(reply.announced, sample::ListPage("broken", 1).size());
    EXPECT_FALSE(reply.complete);
    // The half is rounded down, so a page of 101 bytes would end after 50.
    EXPECT_EQ(reply.body, sample::ListPage("broken", 1).substr(0, reply.announced / 2));
}

TEST_F(SampleHostTest, WithoutTheGzipOptionBodiesGoAsTheyAre) {
    Reply reply = Ask(Port(), Get("/list.php?id=cat", "Accept-Encoding: gzip, deflate, br\r\n"));
    ASSERT_TRUE(reply.complete);
    EXPECT_EQ(reply.headers.count("content-encoding"), 0u);
    EXPECT_EQ(reply.body, sample::ListPage("cat", 1));
}

TEST_F(SampleHostTest, TheStaticHostOptionNamesThePagesAnchor) {
    sample::HostOptions options = sample::DefaultHostOptions();
    options.staticHost = "img.sample.test";
    StartWith(options);
    Reply reply = Ask(Port(), Get("/list.php?id=cat&page=2"));
    EXPECT_EQ(reply.body, sample::ListPage("cat", 2, "img.sample.test"));
}

TEST_F(SampleHostTest, GzipsForClientsThatAcceptIt) {
    sample::HostOptions options = sample::DefaultHostOptions();
    options.gzip = true;
    StartWith(options);
    std::string page = sample::ListPage("cooking", 2);
    Reply packed = Ask(Port(), Get("/list.php?page=2&id=cooking", "Accept-Encoding: deflate, gzip\r\n"));
    ASSERT_TRUE(packed.complete);
    EXPECT_EQ(packed.headers["content-encoding"], "gzip");
    EXPECT_EQ(packed.headers["vary"], "Accept-Encoding");
    // A bound that an unpacked body could not meet, so the header alone is not enough to pass.
    EXPECT_LT(packed.body.size(), page.size() / 3);
    EXPECT_EQ(Gunzip(packed.body), page);

    // The same host with gzip switched on still sends the page as it is when the request has no
    // Accept-Encoding, or names gzip with a quality of 0.
    Reply plain = Ask(Port(), Get("/list.php?page=2&id=cooking"));
    ASSERT_TRUE(plain.complete);
    EXPECT_EQ(plain.headers.count("content-encoding"), 0u);
    EXPECT_EQ(plain.body, page);
    Reply refused = Ask(Port(), Get("/list.php?page=2&id=cooking", "Accept-Encoding: gzip;q=0\r\n"));
    EXPECT_EQ(refused.body, page);
}

TEST_F(SampleHostTest, TrickledBodiesArriveWhole) {
    sample::HostOptions options = sample::DefaultHostOptions();
    // The body goes out at a limited rate and after a short wait; what matters is that the pieces
    // add up to the same page.
    options.tricklePerSecond = 400000;
    options.latencyMs = 5;
    StartWith(options);
    Reply reply = Ask(Port(), Get("/list.php?page=1&id=travel"));
    ASSERT_TRUE(reply.complete);
    EXPECT_EQ(reply.body, sample::ListPage("travel", 1));
}

// A transfer that would take half a minute ends at once when the host stops.
TEST_F(SampleHostTest, StopCutsTransfersInProgress) {
    sample::HostOptions options = sample::DefaultHostOptions();
    options.tricklePerSecond = 1000;
    StartWith(options);
    int sock = Connect(Port());
    ASSERT_GE(sock, 0);
    ASSERT_TRUE(SendAll(sock, Get("/list.php?page=1&id=cooking")));
    char chunk[4096];
    // Waiting for the first bytes makes sure the transfer is under way, so that Stop falls in the
    // middle of it and not before the request was read.
    ssize_t first = recv(sock, chunk, sizeof chunk, 0);
    EXPECT_GT(first, 0);
    host_->Stop();
    std::string rest;
    ssize_t n;
    while ((n = recv(sock, chunk, sizeof chunk, 0)) > 0) rest.append(chunk, static_cast<std::size_t>(n));
    // A result of 0 is an orderly end of the connection; a timeout or a reset would give -1.
    EXPECT_EQ(n, 0) << "the host closed the connection";
    EXPECT_LT(rest.size(), sample::ListPage("cooking", 1).size() / 2);
    close(sock);
    EXPECT_LT(Connect(Port()), 0) << "no longer listening";
}

TEST(SampleHost, RefusesToListenBeyondLoopback) {
    sample::HostOptions options = sample::DefaultHostOptions();
    // The options are filled in directly and never pass through ParseHostOptions, so this checks
    // the refusal made by Start itself.
    options.address = "0.0.0.0";
    sample::SampleHost host(options);
    std::string error;
    EXPECT_FALSE(host.Start(error));
    EXPECT_NE(error.find("loopback"), std::string::npos);
}

// ---- The answer without the network ----

TEST(SampleHostAnswer, SlowBoardWaitsAndTrickles) {
    sample::HostOptions options = sample::DefaultHostOptions();
    options.slowLatencyMs = 700;
    options.slowTricklePerSecond = 3000;
    // The fields are the path, the board, the page, the post number, absent here, and the
    // Accept-Encoding value. Page and post number are texts, as they come from the query.
    sample::HostRequest request{"/list.php", "slow", "1", std::nullopt, ""};
    sample::HostAnswer answer = sample::Answer(options, request);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.latencyMs, 700);
    EXPECT_EQ(answer.tricklePerSecond, 3000);
    EXPECT_EQ(answer.body, sample::ListPage("slow", 1));
    options.latencyMs = 900;
    options.tricklePerSecond = 100;
    // Both general settings are now stricter than the slow board's own: of 700 and 900 ms the
    // longer wait holds, and of 3000 and 100 a second the lower rate.
    answer = sample::Answer(options, request);
    EXPECT_EQ(answer.latencyMs, 900) << "the longer wait";
    EXPECT_EQ(answer.tricklePerSecond, 100) << "the slower rate";
    request.id = "cat";
    // An ordinary board takes the general settings alone.
    answer = sample::Answer(options, request);
    EXPECT_EQ(answer.latencyMs, 900);
    EXPECT_EQ(answer.tricklePerSecond, 100);
}

TEST(SampleHostAnswer, BrokenBoardDropsHalfOfWhatGoesOut) {
    sample::HostOptions options = sample::DefaultHostOptions();
    options.gzip = true;
    sample::HostAnswer answer = sample::Answer(options, {"/list.php", "broken", std::nullopt, "7", "gzip"});
    EXPECT_TRUE(answer.gzipped);
    // The cut is counted in packed bytes, those that go out. The answer still holds the whole
    // body, which is why it can be unpacked on the next line; dropping is left to whoever sends
    // it.
    EXPECT_EQ(answer.dropAfter, answer.body.size() / 2);
    EXPECT_EQ(Gunzip(answer.body), sample::PostPage("broken", 7));
}

struct AcceptCase {
    const char* name;
    const char* header;
    bool gzip;
};

void PrintTo(const AcceptCase& c, std::ostream* os) {
    *os << c.name;
}

class SampleHostAcceptEncoding : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(SampleHostAcceptEncoding, TakesGzipOnlyAtAQualityAboveZero) {
    EXPECT_EQ(sample::AcceptsGzip(GetParam().header), GetParam().gzip) << GetParam().header;
}

// Names match whatever their case but only as a whole, so "gzipped" does not count. A quality of
// zero refuses gzip however many decimals it is written with, and an empty header accepts nothing
// packed.
const AcceptCase kAcceptCases[] = {
    {"gzip", "gzip", true},
    {"among_others", "deflate, gzip, br", true},
    {"capitals", "GZIP", true},
    {"old_name", "x-gzip", true},
    {"anything", "*", true},
    {"with_quality", "br;q=1.0, gzip;q=0.5", true},
    {"quality_zero", "gzip;q=0", false},
    {"quality_zero_point_zero", "gzip; q=0.000", false},
    {"identity", "identity", false},
    {"deflate_only", "deflate, br", false},
    {"empty", "", false},
    {"gzip_inside_a_longer_name", "gzipped", false},
};

INSTANTIATE_TEST_SUITE_P(Headers, SampleHostAcceptEncoding, ::testing::ValuesIn(kAcceptCases), CaseName());

TEST(SampleHostAnswer, LocalPathTakesTheBoardHostOff) {
    const std::string host = build::kBoardHost;
    // An origin-form target comes back unchanged. For an absolute one the scheme and host match in
    // any case and port 80 counts as none given; an empty path becomes "/", while another host or
    // port gives an empty string.
    EXPECT_EQ(sample::LocalPath("/list.php", host), "/list.php");
    EXPECT_EQ(sample::LocalPath(OnTheBoardHost("/list.php"), host), "/list.php");
    EXPECT_EQ(sample::LocalPath("HTTP://" + LabelsCapitalised(host) + ":80/list.php", host), "/list.php");
    EXPECT_EQ(sample::LocalPath(OnTheBoardHost(""), host), "/");
    EXPECT_EQ(sample::LocalPath(OnTheBoardHost(":8080/list.php"), host), "");
    EXPECT_EQ(sample::LocalPath("http://elsewhere.example/list.php", host), "");
}

// ---- The command line ----

struct OptionsCase {
    const char* name;
    std::vector<const char*> args;
    bool ok;
};

void PrintTo(const OptionsCase& c, std::ostream* os) {
    *os << c.name;
}

class SampleHostOptions : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(SampleHostOptions, AcceptsOnlyWellFormedLoopbackSettings) {
    // The parser gets a command line as main would, with the program's name in front of the case's
    // arguments.
    std::vector<const char*> argv = {"quenvale-sample-host"};
    argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
    sample::HostOptions options = sample::DefaultHostOptions();
    std::string error;
    bool ok = sample::ParseHostOptions(static_cast<int>(argv.size()), argv.data(), options, error);
    EXPECT_EQ(ok, GetParam().ok) << error;
    // A refused command line has to say why; --help, tested further down, is refused without a
    // message.
    if (!GetParam().ok) {
        EXPECT_FALSE(error.empty());
    }
}

// Every 127.x.x.x address counts as loopback, not just 127.0.0.1. --any-address lifts that limit
// wherever it stands on the line, but a port is still required. 65536 is one past the largest
// port.
const OptionsCase kOptionsCases[] = {
    {"none", {}, true},
    {"listen_loopback", {"--listen", "127.0.0.1:8080"}, true},
    {"listen_other_loopback", {"--listen", "127.3.4.5:0"}, true},
    {"listen_localhost", {"--listen", "localhost:0"}, true},
    {"listen_ipv6_loopback", {"--listen", "[::1]:0"}, true},
    {"listen_any", {"--listen", "0.0.0.0:8080"}, false},
    {"listen_lan", {"--listen", "192.168.0.10:8080"}, false},
    {"listen_ipv6_any", {"--listen", "[::]:8080"}, false},
    {"listen_lan_as_any_address", {"--listen", "10.44.0.1:8080", "--any-address"}, true},
    {"any_address_before_listen", {"--any-address", "--listen", "0.0.0.0:8080"}, true},
    {"any_address_keeps_checking_the_form", {"--any-address", "--listen", "10.44.0.1"}, false},
    {"listen_name", {"--listen", "board.sample.test:80"}, false},
    {"listen_no_port", {"--listen", "127.0.0.1"}, false},
    {"listen_port_too_large", {"--listen", "127.0.0.1:65536"}, false},
    {"listen_port_not_a_number", {"--listen", "127.0.0.1:http"}, false},
    {"listen_without_value", {"--listen"}, false},
    {"all_delivery_options", {"--trickle", "2048", "--latency", "300", "--gzip", "--log"}, true},
    {"trickle_zero", {"--trickle", "0"}, false},
    {"trickle_not_a_number", {"--trickle", "fast"}, false},
    {"latency_negative", {"--latency", "-5"}, false},
    {"slow_board_settings", {"--slow-latency", "50", "--slow-trickle", "100000"}, true},
    {"keep_alive", {"--keep-alive", "8"}, true},
    {"keep_alive_zero", {"--keep-alive", "0"}, false},
    {"keep_alive_not_a_number", {"--keep-alive", "long"}, false},
    {"hosts", {"--board-host", "board.sample.test", "--static-host", "img.sample.test"}, true},
    {"static_host_with_markup", {"--static-host", "a\"><script>"}, false},
    {"unknown_option", {"--verbose"}, false},
};

INSTANTIATE_TEST_SUITE_P(CommandLines, SampleHostOptions, ::testing::ValuesIn(kOptionsCases), CaseName());

TEST(SampleHostOptionsValues, AreReadIntoTheOptions) {
    const char* argv[] = {"quenvale-sample-host", "--listen", "localhost:8123", "--trickle", "2048", "--latency",
                          "300", "--gzip", "--static-host", "img.sample.test"};
    sample::HostOptions options = sample::DefaultHostOptions();
    std::string error;
    // 10 is the number of entries in argv, the program's name included; it has to change with the
    // array.
    ASSERT_TRUE(sample::ParseHostOptions(10, argv, options, error)) << error;
    EXPECT_EQ(options.address, "127.0.0.1");
    EXPECT_EQ(options.port, 8123);
    EXPECT_EQ(options.tricklePerSecond, 2048);
    EXPECT_EQ(options.latencyMs, 300);
    EXPECT_TRUE(options.gzip);
    EXPECT_EQ(options.staticHost, "img.sample.test");
    const char* help[] = {"quenvale-sample-host", "--help"};
    // Help also returns false, with the error left empty, so a caller can tell a request for the
    // usage from a mistake.
    EXPECT_FALSE(sample::ParseHostOptions(2, help, options, error));
    EXPECT_TRUE(error.empty());
}

TEST(SampleHostOptionsValues, DefaultToTheBuildsHostNames) {
    sample::HostOptions options = sample::DefaultHostOptions();
    EXPECT_EQ(options.boardHost, build::kBoardHost);
    EXPECT_EQ(options.staticHost, build::kStaticHost);
    std::string usage = sample::HostUsage();
    EXPECT_NE(usage.find("(default " + std::string(build::kBoardHost) + ")"), std::string::npos);
    EXPECT_NE(usage.find("(default " + std::string(build::kStaticHost) + ")"), std::string::npos);
}

TEST(SampleHostOptionsValues, TheUsageNamesEveryReservedBoard) {
    std::string usage = sample::HostUsage();
    for (const char* board : {"error", "empty", "slow", "broken", "status404", "huge"}) {
        // The line start, the indent and the space after the name make this match an entry of the
        // board list, not a mention of the word elsewhere in the text.
        EXPECT_NE(usage.find("\n  " + std::string(board) + " "), std::string::npos) << board;
        EXPECT_NE(sample::KindOf(board), sample::BoardKind::Ordinary) << board;
    }
}

// ---- The program ----

// The host program next to the test suite's folder in the build tree.
std::string HostProgram() {
    char self[PATH_MAX];
    // readlink adds no terminator, so the string is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    std::string path(self, static_cast<std::size_t>(n));
    // The first cut takes off the test program's name and the second its folder: /b/tests/suite
    // leads to /b/quenvale-sample-host.
    path = path.substr(0, path.rfind('/'));
    path = path.substr(0, path.rfind('/')) + "/quenvale-sample-host";
    // An empty path lets the tests skip themselves when the program was not built.
    return access(path.c_str(), X_OK) == 0 ? path : "";
}

// The host program, started with arguments as a child, and the port it says it
// listens on (0 when it says nothing of the kind).
struct HostProcess {
    SpawnedChild child;
    int port = 0;
};

HostProcess StartHostProgram(const std::string& program, const std::vector<std::string>& arguments) {
    HostProcess host;
    host.child = SpawnChild(program, arguments, {});
    if (host.child.pid == 0) return host;
    // The child gets nothing on its standard input, so this end is closed at once; -1 marks it as
    // no longer open.
    close(host.child.input);
    host.child.input = -1;
    const std::string said = "listening on 127.0.0.1:";
    // Read one byte at a time to stop right at the first line's end. The read blocks until the
    // host has printed that line, so the host is known to listen before a test connects; a host
    // that exits early ends the loop with port still 0.
    std::string line;
    char c;
    while (read(host.child.output, &c, 1) == 1 && c != '\n') line += c;
    if (line.rfind(said, 0) == 0) host.port = std::atoi(line.c_str() + said.size());
    return host;
}

// Ends host with SIGTERM and waits for it; returns its wait status. Its
// standard error, read to its end, goes to *errors when given.
int StopHostProgram(HostProcess& host, std::string* errors = nullptr) {
    kill(host.child.pid, SIGTERM);
    int status = 0;
    // -1 does not read as a normal exit, so a failed wait cannot pass for a clean end.
    if (waitpid(host.child.pid, &status, 0) != host.child.pid) status = -1;
    char chunk[4096];
    ssize_t n;
    // The child is gone by now, so its end of the pipe is closed and reading comes to an end.
    while (errors != nullptr && (n = read(host.child.errors, chunk, sizeof chunk)) > 0)
        errors->append(chunk, static_cast<std::size_t>(n));
    close(host.child.output);
    close(host.child.errors);
    return status;
}

TEST(SampleHostProgram, ServesUntilSigtermAndExitsCleanly) {
    std::string program = HostProgram();
    if (program.empty()) GTEST_SKIP() << "quenvale-sample-host is not built next to the tests";
    // Port 0 lets the system pick a free one, so runs side by side do not collide; the real number
    // comes from the program's first line.
    HostProcess host = StartHostProgram(program, {"--listen", "127.0.0.1:0"});
    ASSERT_NE(host.child.pid, 0);
    ASSERT_NE(host.port, 0) << "no \"listening on 127.0.0.1:PORT\" line";
    Reply reply = Ask(host.port, Get(OnTheBoardHost("/list.php?page=1&id=cooking")));
    EXPECT_TRUE(reply.complete);
    EXPECT_EQ(reply.body, sample::ListPage("cooking", 1));
    int status = StopHostProgram(host);
    // A process killed by the signal itself would not count as exited, so this shows that the
    // program handles SIGTERM and returns on its own.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Two requests on one connection, the first leaving it open: both answered on
// it, and each log line names it by the client's address and port.
TEST(SampleHostProgram, KeepsTheConnectionAndLogsIt) {
    std::string program = HostProgram();
    if (program.empty()) GTEST_SKIP() << "quenvale-sample-host is not built next to the tests";
    HostProcess host = StartHostProgram(program, {"--listen", "127.0.0.1:0", "--log"});
    ASSERT_NE(host.child.pid, 0);
    ASSERT_NE(host.port, 0) << "no \"listening on 127.0.0.1:PORT\" line";
    int port = host.port;

    int sock = Connect(port);
    ASSERT_GE(sock, 0);
    sockaddr_in local{};
    socklen_t length = sizeof local;
    // The client's own port, chosen by the system on connecting, is the one the host sees and
    // should log.
    ASSERT_EQ(getsockname(sock, reinterpret_cast<sockaddr*>(&local), &length), 0);
    // HTTP/1.1 keeps a connection open unless told otherwise, and this request has no Connection:
    // close. The end of the answer must therefore come from its announced length, as the
    // connection does not end.
    std::string keep = "GET " + OnTheBoardHost("/list.php?page=1&id=cooking") + " HTTP/1.1\r\nHost: " +
                       build::kBoardHost + "\r\nUser-Agent: HTTPTEST\r\n\r\n";
    EXPECT_TRUE(SendAll(sock, keep));
    std::string raw;
    char chunk[16384];
    ssize_t n;
    // The first answer whole, with the connection still open: then the second request.
    while (Parse(raw).complete == false && (n = recv(sock, chunk, sizeof chunk, 0)) > 0)
        raw.append(chunk, static_cast<std::size_t>(n));
    Reply first = Parse(raw);
    EXPECT_TRUE(first.complete);
    EXPECT_EQ(first.body, sample::ListPage("cooking", 1));
    // This request does ask for the connection to be closed, so the answer can be read to the end
    // of the stream.
    EXPECT_TRUE(SendAll(sock, Get(OnTheBoardHost("/list.php?page=2&id=cooking"))));
    raw.clear();
    while ((n = recv(sock, chunk, sizeof chunk, 0)) > 0) raw.append(chunk, static_cast<std::size_t>(n));
    close(sock);
    Reply second = Parse(raw);
    EXPECT_TRUE(second.complete);
    EXPECT_EQ(second.body, sample::ListPage("cooking", 2));

    std::string log;
    // The log is read once the host has ended, so both lines are complete by then.
    StopHostProgram(host, &log);
    std::string connection = ", connection 127.0.0.1:" + std::to_string(ntohs(local.sin_port)) + "\n";
    std::string page1 = OnTheBoardHost("/list.php?page=1&id=cooking") + " -> 200, ";
    std::string page2 = OnTheBoardHost("/list.php?page=2&id=cooking") + " -> 200, ";
    std::size_t at1 = log.find(page1), at2 = log.find(page2);
    ASSERT_NE(at1, std::string::npos) << log;
    ASSERT_NE(at2, std::string::npos) << log;
    // The search starts at the request's own entry and so finds the connection named after it.
    // Both entries must give the same address and port, which shows that one connection served
    // both.
    EXPECT_EQ(log.substr(log.find(", connection", at1), connection.size()), connection) << log;
    EXPECT_EQ(log.substr(log.find(", connection", at2), connection.size()), connection) << log;
}

// --keep-alive sets how long an idle connection waits for its next request: past
// the default 2 s with 30, and closed by the host with 1.
TEST(SampleHostProgram, KeepsAnIdleConnectionAsLongAsItsKeepAliveSays) {
    std::string program = HostProgram();
    if (program.empty()) GTEST_SKIP() << "quenvale-sample-host is not built next to the tests";
    for (const char* seconds : {"30", "1"}) {
        SCOPED_TRACE(std::string("--keep-alive ") + seconds);
        HostProcess host = StartHostProgram(program, {"--listen", "127.0.0.1:0", "--keep-alive", seconds});
        ASSERT_NE(host.port, 0) << "no \"listening on 127.0.0.1:PORT\" line";
        int sock = Connect(host.port);
        ASSERT_GE(sock, 0);
        std::string keep = "GET " + OnTheBoardHost("/list.php?page=1&id=cooking") + " HTTP/1.1\r\nHost: " +
                           build::kBoardHost + "\r\n\r\n";
        ASSERT_TRUE(SendAll(sock, keep));
        std::string raw;
        char chunk[16384];
        ssize_t n = 0;
        // Parse is asked before recv, so the loop stops as soon as the answer is whole and does
        // not wait on a connection that stays open.
        while (!Parse(raw).complete && (n = recv(sock, chunk, sizeof chunk, 0)) > 0)
            raw.append(chunk, static_cast<std::size_t>(n));
        ASSERT_TRUE(Parse(raw).complete);
        // poll reports the socket as readable when data arrives and also when the host closes it,
        // so one call serves both branches: a timeout means still open and silent.
        pollfd wait{sock, POLLIN, 0};
        if (std::string(seconds) == "30") {
            // Idle longer than the default keeps it: still open, and it answers again.
            EXPECT_EQ(poll(&wait, 1, 3000), 0) << "the host closed the connection";
            ASSERT_TRUE(SendAll(sock, Get(OnTheBoardHost("/list.php?page=2&id=cooking"))));
            raw.clear();
            while ((n = recv(sock, chunk, sizeof chunk, 0)) > 0) raw.append(chunk, static_cast<std::size_t>(n));
            EXPECT_EQ(Parse(raw).body, sample::ListPage("cooking", 2));
        } else {
            // Closed by the host once idle: the end comes, long before this bound.
            ASSERT_EQ(poll(&wait, 1, 20000), 1) << "the host kept the connection";
            // Zero bytes confirm that the socket became readable because the connection ended, not
            // because more data came.
            EXPECT_EQ(recv(sock, chunk, sizeof chunk, 0), 0);
        }
        close(sock);
        StopHostProgram(host);
    }
}

TEST(SampleHostProgram, RefusesANonLoopbackAddress) {
    std::string program = HostProgram();
    if (program.empty()) GTEST_SKIP() << "quenvale-sample-host is not built next to the tests";
    // Port 0 rules out a port already in use as the reason for failing; exit status 2 is what the
    // program gives for the refused address.
    ChildResult result = RunChild(program, {"--listen", "0.0.0.0:0"}, {}, "", 10000);
    EXPECT_EQ(result.exitStatus, 2) << result.errors;
}

}  // namespace
