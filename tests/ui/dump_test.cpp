// The reader's --dump against a loopback host of the test's own: what it prints
// is what the screens show of the same pages (the list's caption, every row's
// number as field 1008 shows it, its author and title; the post's text), as text
// and as JSON; page content never reaches the output raw; and its status codes.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/build_hosts.h"
#include "tests/support/case_name.h"
#include "tests/support/child_process.h"
#include "tests/support/json_value.h"
#include "tests/support/loopback_server.h"
#include "tests/support/network_namespace.h"
#include "tests/support/scratch_directory.h"
#include "tools/sample_board/sample_board.h"

#ifdef PQV_TERMINAL_PROGRAM

namespace {

using loopback::Reply;

class DumpTest : public ::testing::Test {
protected:
    // Runs the reader with arguments through the test's host as its proxy.
    ChildResult Dump(const std::vector<std::string>& arguments, const std::string& proxy = "") {
        // An empty proxy argument means the fixture's own server. The other names stand here
        // without a value, because a no_proxy setting taken from the surroundings could send the
        // request past the test's host.
        return RunChild(PQV_TERMINAL_PROGRAM, arguments,
                        {"http_proxy=" + (proxy.empty() ? server.ProxyUrl() : proxy), "no_proxy", "NO_PROXY",
                         "HTTP_PROXY"},
                        "", 20000);
    }
    void Serve(const std::string& body) { server.Script(loopback::Respond(Reply{200, body})); }

    // What the list screen shows of model: its caption, then one line a row.
    static std::string ShownList(const sample::ListModel& model) {
        std::string text = model.title + "\n";
        for (std::size_t i = 0; i < model.rows.size() && i < 20; ++i) {
            const sample::ListRow& row = model.rows[i];
            if (row.notice) continue;
            text += std::to_string(row.postNumber) + "\t" + std::to_string(static_cast<unsigned>(row.number)) + "\t" +
                    row.author + "\t" + row.title + "\n";
        }
        return text;
    }

    static json::Value Json(const std::string& text) {
        json::Value value;
        std::string why;
        // Parses the first line alone. Without a line feed find gives npos, and substr then takes
        // the whole text. A failure is recorded but does not stop the test, so the caller's own
        // comparisons still run on what was returned.
        EXPECT_TRUE(json::Parse(text.substr(0, text.find('\n')), value, why)) << why << ": " << text;
        return value;
    }

    // The test framework builds a new fixture for each test, so no requests carry over from one
    // test to the next.
    loopback::Server server;
};

TEST_F(DumpTest, AListPageIsItsCaptionAndOneLineARow) {
    Serve(sample::ListPage("cooking", 2));
    ChildResult result = Dump({"--dump", "cooking", "--page", "2"});
    EXPECT_EQ(result.exitStatus, 0) << result.errors;
    EXPECT_EQ(result.output, ShownList(sample::ListOf("cooking", 2)));
    EXPECT_EQ(result.errors, "");
    std::vector<std::string> requests = server.Requests();
    // Asserted, not expected, because requests[0] is read next and must exist.
    ASSERT_EQ(requests.size(), 1u);
    // A request sent to a proxy names the whole URL in its first line, which lets the test see the
    // board host although the connection goes to the loopback server.
    EXPECT_EQ(requests[0].substr(0, requests[0].find("\r\n")),
              "GET http://" + std::string(build::kBoardHost) + "/list.php?page=2&id=cooking HTTP/1.1");
    EXPECT_NE(requests[0].find("User-Agent: HTTPTEST\r\n"), std::string::npos);
}

TEST_F(DumpTest, AListPageAsJson) {
    Serve(sample::ListPage("cooking", 1));
    ChildResult result = Dump({"--dump", "cooking", "--json"});
    EXPECT_EQ(result.exitStatus, 0) << result.errors;
    json::Value dump = Json(result.output);
    sample::ListModel model = sample::ListOf("cooking", 1);
    EXPECT_EQ(dump["board"].string, "cooking");
    EXPECT_EQ(dump["page"].string, "1");
    EXPECT_EQ(dump["caption"].string, model.title);
    std::vector<std::string> rows, expected;
    for (const json::Value& row : dump["rows"].array)
        rows.push_back(row["number"].string + "|" + row["post"].string + "|" + row["author"].string + "|" +
                       row["title"].string);
    for (std::size_t i = 0; i < model.rows.size() && i < 20; ++i)
        if (!model.rows[i].notice)
            expected.push_back(std::to_string(model.rows[i].number) + "|" + std::to_string(model.rows[i].postNumber) +
                               "|" + model.rows[i].author + "|" + model.rows[i].title);
    EXPECT_EQ(rows, expected);
    // The list page's address is the one its request asked for through the proxy;
    // a row's, its post's, as the list screen would ask for it.
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rfind("GET " + dump["address"].string + " HTTP/1.1\r\n", 0), 0u) << requests[0];
    ASSERT_FALSE(dump["rows"].array.empty());
    const json::Value& first = dump["rows"].array[0];
    EXPECT_EQ(first["address"].string,
              std::string("http://") + build::kBoardHost + "/list.php?id=cooking&no=" + first["post"].string);
}

// Addresses are escaped as the requests are, whatever the board ID holds: the
// post's is the one its request asked for.
TEST_F(DumpTest, APostsAddressIsTheOneItsRequestAskedFor) {
    for (const char* board : {"cooking", "a b;$(c)&d", "\xea\xb0\x80\"q"}) {
        SCOPED_TRACE(board);
        Serve(sample::PostPage("cooking", 5));
        ChildResult result = Dump({"--dump", board, "--post", "5", "--json"});
        EXPECT_EQ(result.exitStatus, 0) << result.errors;
        json::Value dump = Json(result.output);
        const std::vector<std::string> requests = server.Requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back().rfind("GET " + dump["address"].string + " HTTP/1.1\r\n", 0), 0u)
            << requests.back();
        EXPECT_EQ(dump["address"].string.find_first_of(" \""), std::string::npos) << dump["address"].string;
    }
}

TEST_F(DumpTest, APostIsItsTextInLinesEndedByLf) {
    // The post number comes from the last row of the sample's first page, so it is one the sample
    // board lists; the page must have at least one row for back() to be valid.
    int postNumber = sample::ListOf("camping", 1).rows.back().postNumber;
    Serve(sample::PostPage("camping", postNumber));
    ChildResult result = Dump({"--dump", "camping", "--post", std::to_string(postNumber)});
    EXPECT_EQ(result.exitStatus, 0) << result.errors;
    // The text with each CR LF as LF; every line of it ends so.
    std::string text = sample::PostText(sample::PostOf("camping", postNumber)), lines;
    // For "ab\r\ncd\r\n" the first turn finds 2 and moves to 4, the second finds 6 and moves to 8,
    // the size, which ends the loop with "ab\ncd\n". A last line without CR LF would end at the
    // size and put at beyond it, which ends the loop as well.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        lines += text.substr(at, end - at) + "\n";
        at = end + 2;
    }
    // The loop above adds a line feed even to an unfinished last line, so this confirms that the
    // sample's text really ends with CR LF and that the comparison below hides no difference.
    ASSERT_EQ(text.compare(text.size() - 2, 2, "\r\n"), 0) << "a post's text ends with its last comment's line";
    EXPECT_EQ(result.output, lines);
    std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].find("/list.php?id=camping&no=" + std::to_string(postNumber) + " HTTP/1.1"),
              std::string::npos);
    // The post request carries another user agent than the list request, which sends HTTPTEST.
    EXPECT_NE(requests[0].find("User-Agent: HTTPTEST2\r\n"), std::string::npos);

    Serve(sample::PostPage("camping", postNumber));
    json::Value dump = Json(Dump({"--dump", "camping", "--post", std::to_string(postNumber), "--json"}).output);
    EXPECT_EQ(dump["board"].string, "camping");
    EXPECT_EQ(dump["post"].string, std::to_string(postNumber));
    EXPECT_EQ(dump["text"].string, lines);
}

// A title and an author with an escape sequence, a tab and a line feed: shown as
// the terminal shows them in text, escaped in JSON; and a row number the page
// gives as negative, shown unsigned as field 1008 does.
TEST_F(DumpTest, ControlCharactersNeverReachTheOutputRaw) {
    std::string anchor = "<img src=\"http://" + std::string(build::kStaticHost) +
                         "/gallery/skin/quenvale_skin/list_right.gif\">";
    std::string row =
        "<tr onMouseOver=this.style.backgroundColor='#F2F0F9' onMouseOut=this.style.backgroundColor=''>"
        "<td><font face=tahoma color=000000>-5</font></td>"
        "<td align=left><a href=\"/list.php?id=x&no=77\">red\x1b[31m\tnew\nline</a></td>"
        "<td nowrap  align=\"center\">kim\x07</td></tr>";
    std::string page = "<title>T\x1b]0;x\x07</title>" + anchor + row;
    Serve(page);
    ChildResult result = Dump({"--dump", "x"});
    EXPECT_EQ(result.exitStatus, 0) << result.errors;
    // ␛ ␇ ␉ ␊: the control pictures the terminal draws.
    EXPECT_EQ(result.output, "T\xe2\x90\x9b]0;x\xe2\x90\x87\n"
                             "77\t4294967291\tkim\xe2\x90\x87\tred\xe2\x90\x9b[31m\xe2\x90\x89new\xe2\x90\x8aline\n");
    Serve(page);
    result = Dump({"--dump", "x", "--json"});
    EXPECT_EQ(result.output.find('\x1b'), std::string::npos);
    EXPECT_NE(result.output.find("\\u001b"), std::string::npos) << result.output;
    json::Value dump = Json(result.output);
    EXPECT_EQ(dump["caption"].string, "T\x1b]0;x\x07");
    ASSERT_EQ(dump["rows"].array.size(), 1u);
    EXPECT_EQ(dump["rows"].array[0]["number"].string, "4294967291");
    EXPECT_EQ(dump["rows"].array[0]["post"].string, "77");
    EXPECT_EQ(dump["rows"].array[0]["title"].string, "red\x1b[31m\tnew\nline");
}

TEST_F(DumpTest, AnEmptyBoardIsItsCaptionAlone) {
    Serve(sample::ListPage("empty", 1));
    ChildResult result = Dump({"--dump", "empty"});
    EXPECT_EQ(result.exitStatus, 0) << result.errors;
    EXPECT_EQ(result.output, sample::ListOf("empty", 1).title + "\n");
}

// How a dump ends: its status, its line on standard error, and what it printed.
struct StatusCase {
    const char* name;
    std::vector<std::string> arguments;  // after the program's name
    std::vector<loopback::Answer> answers;
    bool unreachable;    // the host refuses connections
    const char* output;  // "*": not empty, and the page's start
    int status;
    const char* said;    // in the one line on standard error; "" for none
};
void PrintTo(const StatusCase& testCase, std::ostream* out) { *out << testCase.name; }

loopback::Answer Good(const std::string& body) { return loopback::Respond(Reply{200, body}); }

// The list page's head and its first half, then a reset.
loopback::Answer HalfThenReset(const std::string& body) {
    Reply reply{200, body};
    return {loopback::Send(loopback::Head(reply) + body.substr(0, body.size() / 2)), loopback::Reset()};
}

class DumpStatusTest : public DumpTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(DumpStatusTest, EndsWithItsOwnStatusAndSaysWhy) {
    const StatusCase& c = GetParam();
    for (const loopback::Answer& answer : c.answers) server.Script(answer);
    loopback::RefusingPort refusing;
    ChildResult result = Dump(c.arguments, c.unreachable ? refusing.ProxyUrl() : "");
    EXPECT_EQ(result.exitStatus, c.status) << result.errors;
    if (std::string(c.output) == "*") {
        const std::string caption = sample::ListOf("cooking", 1).title + "\n";
        EXPECT_GT(result.output.size(), caption.size());
        EXPECT_EQ(result.output.compare(0, caption.size(), caption), 0) << result.output;
        EXPECT_LT(result.output.size(), ShownList(sample::ListOf("cooking", 1)).size()) << result.output;
    } else {
        EXPECT_EQ(result.output, c.output);
    }
    if (*c.said == 0) {
        EXPECT_EQ(result.errors, "");
    } else {
        EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
        EXPECT_NE(result.errors.find(c.said), std::string::npos) << result.errors;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, DumpStatusTest,
    ::testing::Values(
        // Each with its cause, as the HTTP layer knows it.
        StatusCase{"TheHostCannotBeReached", {"--dump", "cooking"}, {}, true, "", 3,
                   "could not be fetched: the connection was refused"},
        StatusCase{"AResetBeforeAnyByte", {"--dump", "cooking", "--post", "5"}, {{loopback::Reset()}}, false, "", 3,
                   "could not be fetched: the connection was reset"},
        StatusCase{"ClosedBeforeAnyByte", {"--dump", "cooking"}, {{loopback::Close()}}, false, "", 3,
                   "could not be fetched: the connection was closed early"},
        // What came is printed: the caption and the rows before the cut.
        StatusCase{"ATransferCutHalfWay", {"--dump", "cooking"}, {HalfThenReset(sample::ListPage("cooking", 1))},
                   false, "*", 3, " bytes (the connection was reset): what came is printed"},
        // Cut before the post's text: nothing printed, and not said to be.
        StatusCase{"APostCutBeforeItsText", {"--dump", "cooking", "--post", "5"},
                   {{loopback::Send(loopback::Head(Reply{200, sample::PostPage("cooking", 5)}) +
                                    sample::PostPage("cooking", 5).substr(0, 64)),
                     loopback::Reset()}},
                   false, "", 3, "after 64 bytes (the connection was reset): nothing of the page could be read"},
        // The list screen's own caption, as it shows it with its failure message.
        StatusCase{"APageWithoutAList", {"--dump", "error"}, {Good(sample::ErrorPage())}, false,
                   "Project Pocket Quenvale\n", 4, "no list"},
        StatusCase{"APageWithoutAPost", {"--dump", "error", "--post", "5", "--json"}, {Good(sample::ErrorPage())},
                   false, "{\"board\":\"error\",\"post\":\"5\",\"address\":\"http://" PQV_TEST_BOARD_HOST
                   "/list.php?id=error&no=5\",\"text\":\"\"}\n", 4, "no post"}),
    CaseName());

// In a network with loopback alone, a proxy elsewhere has no route: said so,
// apart from a refusal.
TEST_F(DumpTest, AProxyWithoutARouteIsSaidToHaveNone) {
    NetworkNamespace network;
    if (!network.Made()) GTEST_SKIP() << network.Why();
    // A documentation address (TEST-NET-1), which no route of the namespace reaches.
    ChildResult result = Dump({"--dump", "cooking"}, "http://192.0.2.1:8080");
    EXPECT_EQ(result.exitStatus, 3) << result.errors;
    EXPECT_NE(result.errors.find("could not be fetched: there is no route to the host"), std::string::npos)
        << result.errors;
}

// The output's end refuses the dump's bytes: a full device, a closed descriptor.
TEST_F(DumpTest, AnOutputThatCannotBeWrittenGivesOne) {
    for (const char* redirect : {">/dev/full", ">&-"}) {
        SCOPED_TRACE(redirect);
        Serve(sample::ListPage("cooking", 1));
        ChildResult result = RunChild("/bin/sh", {"-c", std::string("exec \"$0\" --dump cooking ") + redirect,
                                                  PQV_TERMINAL_PROGRAM},
                                      {"http_proxy=" + server.ProxyUrl(), "no_proxy", "NO_PROXY", "HTTP_PROXY"}, "",
                                      20000);
        EXPECT_EQ(result.exitStatus, 1) << result.errors;
        EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
        EXPECT_NE(result.errors.find("could not be written"), std::string::npos) << result.errors;
    }
}

// Started with standard input, output and error closed, the dump takes none of
// their numbers for a file or a socket: its output cannot be written (status
// 1), and nothing of it, nor of its message, reaches the host on the
// connection it kept.
TEST_F(DumpTest, StartedWithTheStandardDescriptorsClosedItSendsTheHostNothingMore) {
    server.KeepConnectionsAlive();
    Serve(sample::ListPage("cooking", 1));
    ChildResult result = RunChild("/bin/sh", {"-c", "exec \"$0\" --dump cooking <&- >&- 2>&-", PQV_TERMINAL_PROGRAM},
                                  {"http_proxy=" + server.ProxyUrl(), "no_proxy", "NO_PROXY", "HTTP_PROXY"}, "",
                                  20000);
    EXPECT_EQ(result.exitStatus, 1);
    ASSERT_TRUE(server.AwaitOpenConnections(0, 20000));
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Stray(), "");
}

// Into a pipe whose reader has gone (`--dump cooking | head -1`), the dump ends
// with the status of an output that cannot be written, rather than die of the
// signal, and quietly: the reader asked for no more (a full disk still says so).
TEST_F(DumpTest, IntoAClosedPipeItEndsWithOneQuietly) {
    Serve(sample::ListPage("cooking", 1));
    // The pipe's reader closes its end, and only then does the dump start.
    const ScratchDirectory scratch;
    const std::string script =
        "exec 3>&1; { while [ ! -e \"$1/closed\" ]; do sleep 0.01; done; \"$0\" --dump cooking;"
        " echo \"status=$?\" >&3; } | { exec <&-; : >\"$1/closed\"; }";
    ChildResult result = RunChild("/bin/sh", {"-c", script, PQV_TERMINAL_PROGRAM, scratch.Path().string()},
                                  {"http_proxy=" + server.ProxyUrl(), "no_proxy", "NO_PROXY", "HTTP_PROXY"}, "",
                                  20000);
    EXPECT_EQ(result.output, "status=1\n") << result.errors;
    EXPECT_EQ(result.errors, "");
}

// The dump's options in any order, as getopt-style programs take them: --dump
// anywhere before a "--", --page and --post with their value after '=' or as
// the next word, "--" ending the options; each reads page 2 of cooking.
TEST_F(DumpTest, OptionsInAnyOrderAndEitherFormReadTheSame) {
    const std::vector<std::vector<std::string>> forms = {
        {"--dump", "cooking", "--page", "2"}, {"--dump", "--page=2", "cooking"}, {"--page", "2", "--dump", "cooking"},
        {"--dump", "--page", "2", "--", "cooking"}};
    std::string first;
    for (const std::vector<std::string>& form : forms) {
        SCOPED_TRACE(form[0] + " " + form[1] + " " + form[2]);
        Serve(sample::ListPage("cooking", 2));
        ChildResult result = Dump(form);
        EXPECT_EQ(result.exitStatus, 0) << result.errors;
        ASSERT_FALSE(server.Requests().empty());
        EXPECT_NE(server.Requests().back().find("/list.php?page=2&id=cooking "), std::string::npos)
            << server.Requests().back();
        if (first.empty()) first = result.output;
        EXPECT_EQ(result.output, first);
    }
}

// "--" comes before a board ID that begins with '-', and the help asked for
// among the dump's options is the help; after "--", "--help" is a board ID.
TEST_F(DumpTest, ADoubleDashComesBeforeABoardIdThatBeginsWithADash) {
    for (const char* board : {"-abc", "--help"}) {
        SCOPED_TRACE(board);
        Serve(sample::ListPage("cooking", 1));
        ChildResult result = Dump({"--dump", "--", board});
        EXPECT_EQ(result.exitStatus, 0) << result.errors;
        std::vector<std::string> requests = server.Requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_NE(requests.back().find("/list.php?page=1&id=" + std::string(board) + " HTTP/1.1"), std::string::npos)
            << requests.back();
    }
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--dump", "--help"}, std::vector<std::string>{"--dump", "cats", "-h"}}) {
        ChildResult result = Dump(arguments);
        EXPECT_EQ(result.exitStatus, 0) << result.errors;
        EXPECT_EQ(result.output.rfind("Usage: pocket-quenvale", 0), 0u) << result.output;
    }
    EXPECT_EQ(server.Requests().size(), 2u);
}

struct BadArgumentsCase {
    const char* name;
    std::vector<std::string> arguments;
};
// The test framework finds this by argument-dependent lookup, so it must stay in the namespace of
// BadArgumentsCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const BadArgumentsCase& testCase, std::ostream* out) { *out << testCase.name; }

// DumpTest already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class DumpArgumentsTest : public DumpTest, public ::testing::WithParamInterface<BadArgumentsCase> {};

TEST_P(DumpArgumentsTest, AreRefusedWithTwoAndOneLine) {
    ChildResult result = Dump(GetParam().arguments);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    // No reply is scripted for these cases: bad arguments must be refused before a request goes
    // out.
    EXPECT_TRUE(server.Requests().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Refused, DumpArgumentsTest,
    ::testing::Values(BadArgumentsCase{"NoBoard", {"--dump"}},
                      BadArgumentsCase{"PageZero", {"--dump", "cats", "--page", "0"}},
                      BadArgumentsCase{"PageEleven", {"--dump", "cats", "--page", "11"}},
                      BadArgumentsCase{"PageNotANumber", {"--dump", "cats", "--page", "2x"}},
                      BadArgumentsCase{"PageWithoutItsNumber", {"--dump", "cats", "--page"}},
                      BadArgumentsCase{"PostNotANumber", {"--dump", "cats", "--post", "abc"}},
                      BadArgumentsCase{"PostNegative", {"--dump", "cats", "--post", "-3"}},
                      BadArgumentsCase{"PageAndPost", {"--dump", "cats", "--page", "2", "--post", "3"}},
                      BadArgumentsCase{"UnknownOption", {"--dump", "cats", "--frames"}},
                      // An option where the board ID goes is no board ID.
                      BadArgumentsCase{"JsonForABoard", {"--dump", "--json"}},
                      BadArgumentsCase{"PageForABoard", {"--dump", "--page", "2"}},
                      BadArgumentsCase{"PageTwice", {"--dump", "cats", "--page", "2", "--page", "3"}},
                      BadArgumentsCase{"PostTwice", {"--dump", "cats", "--post", "2", "--post", "3"}},
                      BadArgumentsCase{"JsonTwice", {"--dump", "cats", "--json", "--json"}},
                      BadArgumentsCase{"TwoBoards", {"--dump", "cats", "dogs"}},
                      BadArgumentsCase{"PageWithAnEmptyValue", {"--dump", "cats", "--page="}},
                      BadArgumentsCase{"AnOptionAfterTheDoubleDashIsABoard", {"--dump", "cats", "--", "--json"}}),
    CaseName());

}  // namespace

#endif  // PQV_TERMINAL_PROGRAM
