// The headless program under valgrind's memcheck, through a list, a post and
// back, with one failed load among them: no invalid access, no use of an
// uninitialised value, and no memory left allocated at the end, reachable or
// not, beyond what tests/valgrind.supp lists with its reason (the system
// libraries' own set-up). The same run of a copy that keeps one block of ours
// must still be reported. Memcheck's verdict is its exit status: its texts and
// warnings are the tool's own and differ between releases. Skipped where
// valgrind is not installed, and in builds under a sanitizer (the two do not mix).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include "tests/support/child_process.h"
#include "tests/support/loopback_server.h"
#include "tools/sample_board/sample_board.h"

namespace {

#if defined(PQV_VALGRIND)

constexpr int kMemcheckReported = 99;  // --error-exitcode

struct MemcheckCase {
    const char* name;
    const char* program;
    int exitStatus;
    // Frames the report must name (the kept block's stack); empty when none is expected.
    std::vector<std::string> reported;
};

loopback::Answer Page(const std::string& body) {
    loopback::Reply reply;
    reply.body = body;
    reply.headers = {"Content-Type: text/html; charset=utf-8"};
    return loopback::Respond(reply);
}

class MemcheckTest : public ::testing::TestWithParam<MemcheckCase> {};

TEST_P(MemcheckTest, AListAPostAndBack) {
    const MemcheckCase& c = GetParam();
    sample::ListModel list = sample::ListOf("cats", 1);
    int post = 0;
    for (const sample::ListRow& row : list.rows) {
        if (row.notice) continue;
        post = row.postNumber;
        break;
    }
    loopback::Server server;
    server.Script(Page(sample::ListPage("cats", 1)));
    server.Script(Page(sample::PostPage("cats", post)));
    // The post's refresh fails: reset on the connection opened ahead before a
    // byte of its answer, it is sent once more on a new one, and reset again.
    server.Script({loopback::Reset()});
    server.Script({loopback::Reset()});
    server.Script(Page(sample::ListPage("cats", 2)));

    std::string script =
        "set 1025 cats\ncommand 1022\nwait\n"       // the list
        "select 1007 0\ndblclick 1007\nwait\n"      // a post
        "command 32778\nwait\n"                     // its refresh, reset
        "command 32775\ncommand 32785\nwait\ndump\n"  // back, and the next page
        "command 2\ncommand 2\n";
    ChildResult run = RunChild(PQV_VALGRIND,
                               {"-q", "--suppressions=" PQV_VALGRIND_SUPPRESSIONS, "--leak-check=full",
                                "--show-leak-kinds=all", "--errors-for-leak-kinds=all", "--error-exitcode=99",
                                "--track-origins=yes", c.program},
                               {"http_proxy=" + server.ProxyUrl(), "no_proxy", "NO_PROXY"}, script, 120000);
    ASSERT_TRUE(run.started);
    ASSERT_FALSE(run.timedOut) << run.errors;
    EXPECT_EQ(run.exitStatus, c.exitStatus) << run.errors;
    for (const std::string& frame : c.reported) EXPECT_NE(run.errors.find(frame), std::string::npos) << run.errors;
    // The system libraries' blocks stay passed over beside a report of ours.
    EXPECT_EQ(run.errors.find("libcrypto"), std::string::npos) << run.errors;
    EXPECT_NE(run.output.find("\"caption\":\"" + sample::ListOf("cats", 2).title + "\""), std::string::npos)
        << run.output;
    EXPECT_EQ(server.Requests().size(), 5u);
}

const MemcheckCase kMemcheckCases[] = {
    {"TheProgramIsClean", PQV_HEADLESS, 0, {}},
    {"ABlockOfOursKeptIsReported", PQV_HEADLESS_KEEPING_A_BLOCK, kMemcheckReported,
     {"in loss record", "SysAllocStringByteLen", "Utf8ToNarrowInPlace", "FetchPage"}},
};

INSTANTIATE_TEST_SUITE_P(Memcheck, MemcheckTest, ::testing::ValuesIn(kMemcheckCases), CaseName());

#else

TEST(MemcheckTest, AListAPostAndBack) { GTEST_SKIP() << "valgrind is not installed, or a sanitizer is on"; }

#endif

}  // namespace
