// The reader in a real terminal (tmux at 80x24), end to end against boards on
// 127.0.0.1: a whole read from board ID to exit; a post whose body carries
// escape sequences that must not reach the terminal; a resize in the middle of
// a list; Ctrl+End and Ctrl+Home in a long post; Ctrl+C and Escape giving up a
// slow load, and Ctrl+C then ending the program; Ctrl+L; keys in the encodings
// of common terminals; mouse reports in both forms; the screens in the
// terminal's encoding; terminals the reader cannot draw on, and one without an
// alternate screen.
#include <gtest/gtest.h>
#include <iconv.h>
#include <locale.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/altered_post.h"
#include "tests/support/case_name.h"
#include "tests/support/file_text.h"
#include "tests/support/loopback_server.h"
#include "tests/support/scratch_directory.h"
#include "tests/terminal/tmux_session.h"
#include "tools/sample_board/sample_board.h"
#include "tools/sample_host/sample_host.h"

namespace {

using namespace terminal_test;

#ifdef PQV_TERMINAL_PROGRAM

// The first row of a list page that the list stores (notices are not stored).
sample::ListRow FirstRow(const std::string& board, int page) {
    for (const sample::ListRow& row : sample::ListOf(board, page).rows)
        if (!row.notice) return row;
    return sample::ListRow{};
}

// text as a regular expression that matches it literally.
std::string Literally(const std::string& text) {
    static const std::string special = "\\^$.|?*+()[]{}";
    std::string out;
    for (char c : text) {
        if (special.find(c) != std::string::npos) out += '\\';
        out += c;
    }
    return out;
}

// The program line of the reader run with TERM=type in place of the pane's
// own (tmux sets TERM in the pane itself), through env.
constexpr char kEnv[] = "/usr/bin/env";
std::vector<std::string> UnderTerm(const std::string& type) { return {"TERM=" + type, PQV_TERMINAL_PROGRAM}; }

// The environment the reader runs with: the board host reached through the
// given proxy, a UTF-8 locale, and unless measured, ambiguous characters in one
// cell as tmux shows them.
std::vector<std::string> ReaderEnvironment(const std::string& proxy, bool measureWidth = false) {
    std::vector<std::string> environment = {"http_proxy=" + proxy, "no_proxy=", "NO_PROXY=", "LANG=C.UTF-8",
                                            "LC_ALL=C.UTF-8"};
    environment.push_back(measureWidth ? "PQV_AMBIGUOUS_WIDTH=" : "PQV_AMBIGUOUS_WIDTH=1");
    return environment;
}

class TerminalSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (TmuxProgram().empty()) GTEST_SKIP() << "tmux is not installed";
    }

    // Starts the sample board host with options; its proxy URL.
    std::string StartHost(sample::HostOptions options = sample::DefaultHostOptions()) {
        host_ = std::make_unique<sample::SampleHost>(options);
        std::string error;
        EXPECT_TRUE(host_->Start(error)) << error;
        return "http://" + host_->Endpoint();
    }

    // Waits until the program has ended and checks the terminal was put back.
    static void ExpectEndedRestored(const TmuxSession& session, const std::string& status) {
        std::string pane;
        EXPECT_TRUE(session.WaitForText("exit=" + status, &pane)) << pane;
        EXPECT_NE(pane.find("modes restored"), std::string::npos) << pane;
        EXPECT_EQ(session.Display("#{alternate_on}"), "0");
    }

    // Waits until the list shows the row first among its titles and the status
    // line says 완료: the load over and the list shown.
    static bool ShowsLoadedList(const TmuxSession& session, const sample::ListRow& first, std::string* pane) {
        return session.WaitFor([&](const std::string& shown) {
            return shown.find(first.title) != std::string::npos &&
                   shown.find("\xec\x99\x84\xeb\xa3\x8c") != std::string::npos;  // 완료
        }, pane);
    }

    // Presses key, then waits until the bottom line no longer says said and
    // the soft keys are back in its place.
    static bool SaysNoMoreAfter(const TmuxSession& session, const std::string& key, const std::string& said,
                                std::string* pane) {
        session.Keys({key});
        return session.WaitFor([&](const std::string& shown) {
            return shown.find(said) == std::string::npos && shown.find(" F1 ") != std::string::npos;
        }, pane);
    }

    // From the post screen, Escape three times: the list, the start screen, the
    // end of the program with 0 and the terminal put back.
    static void LeavePostToTheEnd(const TmuxSession& session) {
        std::string pane;
        session.Keys({"Escape"});
        ASSERT_TRUE(session.WaitForText("\xeb\xb2\x88\xed\x98\xb8", &pane)) << pane;  // the list's 번호
        session.Keys({"Escape"});
        ASSERT_TRUE(session.WaitForText("ID", &pane)) << pane;
        session.Keys({"Escape"});
        ExpectEndedRestored(session, "0");
    }

    std::unique_ptr<sample::SampleHost> host_;
};

TEST_F(TerminalSessionTest, AWholeReadFromBoardIdToExit) {
    std::string proxy = StartHost();
    // The width of "━" measured with tmux: its answer must not turn into typing.
    TmuxSession session(80, 24, ReaderEnvironment(proxy, true), PQV_TERMINAL_PROGRAM);
    ASSERT_TRUE(session.Started());
    std::string pane;
    ASSERT_TRUE(session.WaitForText("\xea\xb2\x8c\xec\x8b\x9c\xed\x8c\x90 ID", &pane)) << pane;  // 게시판 ID
    EXPECT_EQ(session.Display("#{alternate_on}"), "1");

    // The list: titles and the status line's "완료".
    session.Type("cooking");
    session.Keys({"Enter"});
    sample::ListRow first = FirstRow("cooking", 1);
    ASSERT_TRUE(ShowsLoadedList(session, first, &pane)) << pane;
    EXPECT_NE(pane.find(" F1 \xec\x8b\xa4\xed\x96\x89"), std::string::npos) << pane;  // " F1 실행"
    EXPECT_NE(pane.find("\xeb\x8b\xa4\xec\x9d\x8c F2"), std::string::npos) << pane;   // "다음 F2"

    // The highlight: the row's number and author on the line of "번호".
    session.Keys({"Down"});
    std::regex numberLine("\xeb\xb2\x88\xed\x98\xb8 +" + std::to_string(first.number) + " +\xec\x9d\xb4\xeb\xa6\x84 +" +
                          Literally(first.author));  // 번호 ... 이름 ...
    ASSERT_TRUE(session.WaitFor([&](const std::string& shown) { return std::regex_search(shown, numberLine); }, &pane))
        << pane;
    // The cursor rests on the highlighted row, for whatever follows it.
    std::vector<std::string> lines = LinesOf(pane);
    std::size_t titleLine = 0;
    while (titleLine < lines.size() && lines[titleLine].rfind(first.title, 0) != 0) ++titleLine;
    ASSERT_LT(titleLine, lines.size()) << pane;
    const std::string onTheRow = "0 " + std::to_string(titleLine);
    std::string cursor;
    EXPECT_TRUE(session.WaitFor([&](const std::string&) {
        cursor = session.Display("#{cursor_x} #{cursor_y}");
        return cursor == onTheRow;
    })) << cursor << " for " << onTheRow;

    // The post: "이름 : " and the author, and its body.
    session.Keys({"Enter"});
    sample::PostModel post = sample::PostOf("cooking", first.postNumber);
    std::string bodyStart = post.body.substr(0, post.body.find_first_of("\r\n"));
    if (bodyStart.size() > 30) bodyStart = bodyStart.substr(0, bodyStart.find(' ', 20));
    ASSERT_TRUE(session.WaitFor([&](const std::string& shown) {
        return shown.find("\xec\x9d\xb4\xeb\xa6\x84 : " + post.author) != std::string::npos &&
               shown.find(bodyStart) != std::string::npos;
    }, &pane)) << pane << "\nbody: " << bodyStart;

    // Back to the list (right soft key), then the next page (right soft key again).
    session.Keys({"F2"});
    ASSERT_TRUE(session.WaitFor([&](const std::string& shown) { return std::regex_search(shown, numberLine); }, &pane))
        << pane;
    session.Keys({"F2"});
    sample::ListRow second = FirstRow("cooking", 2);
    std::regex pageTwo("\\] +2 +\\[");
    ASSERT_TRUE(session.WaitFor([&](const std::string& shown) {
        return std::regex_search(shown, pageTwo) && shown.find(second.title) != std::string::npos;
    }, &pane)) << pane;

    // Leave through the left key's menu ("3 나가기"), then end with "종료" (right soft key).
    session.Keys({"F1"});
    ASSERT_TRUE(session.WaitForText(" 3 \xeb\x82\x98\xea\xb0\x80\xea\xb8\xb0", &pane)) << pane;
    session.Type("3");
    ASSERT_TRUE(session.WaitForText("cooking___", &pane)) << pane;  // the start screen, the box as it was
    session.Keys({"F2"});
    ExpectEndedRestored(session, "0");
}

TEST_F(TerminalSessionTest, APostsEscapeSequencesNeverReachTheTerminal) {
    loopback::Server server;
    sample::ListRow first = FirstRow("cooking", 1);
    // A title change, a screen clear, a C1 control sequence introducer (raw and
    // as UTF-8), and a bell.
    ASSERT_TRUE(ScriptAlteredPost(server, "cooking", first.postNumber,
                                  "evil\x1b]0;pwned\x07" "A\x1b[2J" "B\x9b" "31mC\xc2\x9b" "31mD\x07" "E"));

    TmuxSession session(80, 24, ReaderEnvironment(server.ProxyUrl()), PQV_TERMINAL_PROGRAM);
    ASSERT_TRUE(session.Started());
    std::string titleBefore = session.Display("#{pane_title}");
    std::string pane;
    ASSERT_TRUE(session.WaitForText("ID", &pane)) << pane;
    session.Type("cooking");
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitForText(first.title, &pane)) << pane;
    session.Keys({"Down", "Enter"});
    // Drawn, as stand-ins: "evil␛]0;pwned␇A␛[2JB".
    ASSERT_TRUE(session.WaitForText("evil\xe2\x90\x9b]0;pwned\xe2\x90\x87" "A\xe2\x90\x9b[2JB", &pane)) << pane;
    std::string raw = session.Capture(true);
    // capture-pane -e writes attributes as SGR sequences; nothing else may be there.
    std::regex anyEscape("\x1b([^\\[]|\\[[0-9;?]*[^0-9;?m])");
    EXPECT_FALSE(std::regex_search(raw, anyEscape)) << raw;
    EXPECT_EQ(raw.find("\x1b]"), std::string::npos);
    EXPECT_EQ(raw.find("\xc2\x9b"), std::string::npos);
    EXPECT_EQ(session.Display("#{pane_title}"), titleBefore);
    EXPECT_NE(session.Display("#{pane_title}"), "pwned");
    EXPECT_NE(pane.find("D"), std::string::npos);
    LeavePostToTheEnd(session);
}

TEST_F(TerminalSessionTest, TheLayoutFollowsAResizeInTheMiddleOfAList) {
    std::string proxy = StartHost();
    TmuxSession session(80, 24, ReaderEnvironment(proxy), PQV_TERMINAL_PROGRAM);
    ASSERT_TRUE(session.Started());
    std::string pane;
    ASSERT_TRUE(session.WaitForText("ID", &pane)) << pane;
    session.Type("cooking");
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitForText("\xec\x99\x84\xeb\xa3\x8c", &pane)) << pane;  // 완료
    session.Keys({"Down"});
    sample::ListModel model = sample::ListOf("cooking", 1);
    std::string firstTitle = FirstRow("cooking", 1).title;

    // The bar on the last line, its right key at the last column, whatever the size.
    auto barAtBottom = [](const std::string& shown, std::size_t rows) {
        std::vector<std::string> lines = LinesOf(shown);
        if (lines.size() != rows) return false;
        const std::string& bar = lines.back();
        const std::string right = "\xeb\x8b\xa4\xec\x9d\x8c F2";  // 다음 F2
        return bar.rfind(" F1 ", 0) == 0 && bar.size() >= right.size() &&
               bar.compare(bar.size() - right.size(), right.size(), right) == 0;
    };
    auto titleLines = [&](const std::string& shown) {
        int count = 0;
        for (const sample::ListRow& row : model.rows)
            if (!row.notice && shown.find(row.title) != std::string::npos) ++count;
        return count;
    };
    ASSERT_TRUE(session.WaitFor([&](const std::string& shown) { return barAtBottom(shown, 24); }, &pane)) << pane;
    int titlesAt24 = titleLines(pane);

    session.Resize(60, 14);
    ASSERT_TRUE(session.WaitFor([&](const std::string& shown) {
        return barAtBottom(shown, 14) && shown.find(firstTitle) != std::string::npos &&
               shown.find("\xec\x99\x84\xeb\xa3\x8c") != std::string::npos;
    }, &pane)) << pane;
    EXPECT_LT(titleLines(pane), titlesAt24);
    for (const std::string& line : LinesOf(pane)) EXPECT_LE(line.size(), 60u * 3) << line;

    session.Resize(30, 10);  // too small: a notice with the least size
    ASSERT_TRUE(session.WaitForText("40x", &pane)) << pane;
    // Keys on the notice do nothing to the screen behind it: no post opens.
    session.Keys({"Down", "Enter", "Tab"});

    session.Resize(120, 40);
    ASSERT_TRUE(session.WaitFor([&](const std::string& shown) {
        return barAtBottom(shown, 40) && shown.find(firstTitle) != std::string::npos;
    }, &pane)) << pane;
    EXPECT_GE(titleLines(pane), titlesAt24);
    EXPECT_NE(pane.find("\xeb\xb2\x88\xed\x98\xb8"), std::string::npos) << "the list, not a post: " << pane;  // 번호
    session.Keys({"Escape"});
    ASSERT_TRUE(session.WaitForText("ID", &pane)) << pane;
    session.Keys({"Escape"});
    ExpectEndedRestored(session, "0");
}

TEST_F(TerminalSessionTest, CtrlEndAndCtrlHomeGoToTheEndAndTheStartOfALongPost) {
    std::string proxy = StartHost();
    TmuxSession session(80, 24, ReaderEnvironment(proxy), PQV_TERMINAL_PROGRAM);
    ASSERT_TRUE(session.Started());
    std::string pane;
    ASSERT_TRUE(session.WaitForText("ID", &pane)) << pane;
    session.Type(sample::kBenchmarkBoard);
    session.Keys({"Enter"});
    sample::ListRow first = FirstRow(sample::kBenchmarkBoard, 1);
    ASSERT_TRUE(session.WaitForText(first.title, &pane)) << pane;
    session.Keys({"Down", "Enter"});
    sample::PostModel post = sample::PostOf(sample::kBenchmarkBoard, first.postNumber);
    ASSERT_FALSE(post.comments.empty());
    const std::string author = "\xec\x9d\xb4\xeb\xa6\x84 : " + post.author;  // 이름 :
    ASSERT_TRUE(session.WaitForText(author, &pane)) << pane;
    // The last comment, past many screens of body and comments.
    const std::string last = "[" + post.comments.back().name + "]";
    session.Keys({"C-End"});
    ASSERT_TRUE(session.WaitFor([&](const std::string& shown) {
        return shown.find(last) != std::string::npos && shown.find(author) == std::string::npos;
    }, &pane)) << pane;
    session.Keys({"C-Home"});
    ASSERT_TRUE(session.WaitForText(author, &pane)) << pane;
    LeavePostToTheEnd(session);
}

// A board ID on the command line: its list shows with no key pressed.
TEST_F(TerminalSessionTest, ABoardOnTheCommandLineOpensItsListWithoutAKey) {
    std::string proxy = StartHost();
    TmuxSession session(80, 24, ReaderEnvironment(proxy), PQV_TERMINAL_PROGRAM, {"cooking"});
    ASSERT_TRUE(session.Started());
    std::string pane;
    sample::ListRow first = FirstRow("cooking", 1);
    ASSERT_TRUE(ShowsLoadedList(session, first, &pane)) << pane;
    // Leaving the list shows the start screen with the board ID in its box.
    session.Keys({"Escape"});
    ASSERT_TRUE(session.WaitForText("cooking", &pane)) << pane;
    EXPECT_EQ(pane.find(first.title), std::string::npos) << pane;
    session.Keys({"C-c"});
    ExpectEndedRestored(session, "130");
}

// After a failed load the bottom line says why, in a few words, in place of the
// soft keys (the status line says "다운로드 실패", as it does); the next key
// brings the keys back. One row a way a load fails: a refused connection, a
// reset and a close in the middle of the body (with the bytes that came), and
// a head that is no HTTP.
struct FailureCase {
    const char* name;
    enum class Host { refusing, scripted } host;
    loopback::Answer answer;  // scripted: the answer to the first request
    const char* bar;          // what the bottom line starts with, UTF-8
};

std::string HalfAListPage() {
    loopback::Reply reply;
    reply.body = sample::ListPage("cats", 1);
    const std::string framed = loopback::Head(reply) + reply.body;
    return framed.substr(0, loopback::Head(reply).size() + 4000);
}

class FailureBarTest : public TerminalSessionTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureBarTest, SaysWhyUntilTheNextKey) {
    const FailureCase& c = GetParam();
    loopback::RefusingPort refusing;
    loopback::Server server;
    if (c.host == FailureCase::Host::scripted) server.Script(c.answer);
    const std::string proxy = c.host == FailureCase::Host::refusing ? refusing.ProxyUrl() : server.ProxyUrl();
    TmuxSession session(80, 24, ReaderEnvironment(proxy), PQV_TERMINAL_PROGRAM, {"cats"});
    ASSERT_TRUE(session.Started());
    std::string pane;
    ASSERT_TRUE(session.WaitFor([&](const std::string& shown) {
        return shown.find("\xeb\x8b\xa4\xec\x9a\xb4\xeb\xa1\x9c\xeb\x93\x9c \xec\x8b\xa4\xed\x8c\xa8") != std::string::npos &&
               shown.find(c.bar) != std::string::npos;  // 다운로드 실패, and the cause
    }, &pane)) << pane;
    EXPECT_EQ(pane.find(" F1 "), std::string::npos) << pane;
    ASSERT_TRUE(SaysNoMoreAfter(session, "Tab", c.bar, &pane)) << pane;
    session.Keys({"C-c"});
    ExpectEndedRestored(session, "130");
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailureBarTest,
    ::testing::Values(
        FailureCase{"Refused", FailureCase::Host::refusing, {},
                    " \xec\x8b\xa4\xed\x8c\xa8: \xec\x97\xb0\xea\xb2\xb0 \xea\xb1\xb0\xeb\xb6\x80\xeb\x90\xa8"},  // 실패: 연결 거부됨
        FailureCase{"ResetMidBody", FailureCase::Host::scripted, {loopback::Send(HalfAListPage()), loopback::Reset()},
                    " \xec\x8b\xa4\xed\x8c\xa8: \xec\x97\xb0\xea\xb2\xb0\xec\x9d\xb4 \xeb\x81\x8a\xea\xb9\x80 (4000"},  // 실패: 연결이 끊김 (4000
        FailureCase{"ClosedMidBody", FailureCase::Host::scripted, {loopback::Send(HalfAListPage()), loopback::Close()},
                    " \xec\x8b\xa4\xed\x8c\xa8: \xec\x97\xb0\xea\xb2\xb0\xec\x9d\xb4 \xec\x9d\xbc\xec\xb0\x8d \xeb\x8b\xab\xed\x9e\x98 (4000"},  // 실패: 연결이 일찍 닫힘 (4000
        FailureCase{"NoHttpHead", FailureCase::Host::scripted, {loopback::Send("SSH-2.0-OpenSSH_9.2\r\n"), loopback::Close()},
                    " \xec\x8b\xa4\xed\x8c\xa8: \xec\x9d\x91\xeb\x8b\xb5\xec\x9d\x84 \xeb\xb0\x9b\xec\x9d\x84 \xec\x88\x98 \xec\x97\x86\xec\x9d\x8c"}),  // 실패: 응답을 받을 수 없음
    CaseName());

// A terminal the reader cannot draw on is refused with a clear message naming
// the dump: one that cannot move its cursor, and a type the system has no
// description of, with the two ways out. A type without a description whose
// name says it speaks xterm's language is drawn as xterm-256color, with a line
// that says so.
struct TermTypeCase {
    const char* name;
    const char* type;
    bool shown;        // the start screen shows; else refused with status 1
    const char* said;  // in the pane, after the program
};
void PrintTo(const TermTypeCase& testCase, std::ostream* out) { *out << testCase.name; }

class TermTypeTest : public TerminalSessionTest, public ::testing::WithParamInterface<TermTypeCase> {};

TEST_P(TermTypeTest, IsUsedOrRefusedWithItsReason) {
    const TermTypeCase& c = GetParam();
    TmuxSession session(80, 24, ReaderEnvironment("http://127.0.0.1:9"), kEnv, UnderTerm(c.type));
    ASSERT_TRUE(session.Started());
    std::string pane;
    if (c.shown) {
        ASSERT_TRUE(session.WaitForText("ID", &pane)) << pane;
        session.Keys({"Escape"});
        ExpectEndedRestored(session, "0");
    } else {
        ASSERT_TRUE(session.WaitForText("exit=1", &pane)) << pane;
        EXPECT_NE(pane.find(std::string("cannot use the terminal (TERM=") + c.type + ")"), std::string::npos)
            << pane;
        EXPECT_NE(pane.find("--dump"), std::string::npos) << pane;
    }
    // Said on a line of its own, which the pane may wrap.
    EXPECT_TRUE(session.WaitFor(
        [&](std::string shown) {
            std::erase(shown, '\n');
            return shown.find(c.said) != std::string::npos;
        },
        &pane))
        << pane;
}

INSTANTIATE_TEST_SUITE_P(
    Types, TermTypeTest,
    ::testing::Values(TermTypeCase{"NoDescription", "no-such-terminal", false,
                                   "no terminfo entry here (install ncurses-term, or run with TERM=xterm-256color)"},
                      TermTypeCase{"XtermKinWithoutADescription", "xterm-pqv-no-such", true,
                                   "TERM=xterm-pqv-no-such has no terminfo entry here; drawing as xterm-256color"},
                      TermTypeCase{"ColoursWithoutADescription", "pqv-no-such-256color", true,
                                   "drawing as xterm-256color"}),
    CaseName());

// A terminal that cannot move its cursor is read out in lines, said once: a
// prompt, a command a line, nothing drawn.
TEST_F(TerminalSessionTest, ADumbTerminalIsReadOutInLines) {
    TmuxSession session(80, 24, ReaderEnvironment(StartHost()), kEnv, UnderTerm("dumb"));
    ASSERT_TRUE(session.Started());
    std::string pane;
    ASSERT_TRUE(session.WaitForText("\xea\xb2\x8c\xec\x8b\x9c\xed\x8c\x90 ID>", &pane)) << pane;  // 게시판 ID>
    std::string unwrapped = pane;  // said on a line of its own, which the pane wraps
    std::erase(unwrapped, '\n');
    EXPECT_NE(unwrapped.find("TERM=dumb cannot move its cursor; the screens are read out in lines"), std::string::npos)
        << pane;
    EXPECT_EQ(session.Display("#{alternate_on}"), "0");
    session.Type("cooking");
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitForText("\xeb\xaa\xa9\xeb\xa1\x9d>", &pane)) << pane;  // 목록>
    EXPECT_NE(pane.find("1. " + FirstRow("cooking", 1).title), std::string::npos) << pane;
    session.Type("q");
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitForText("exit=0", &pane)) << pane;
}

// On a terminal without an alternate screen the reader leaves it cleared, the
// cursor at its top: nothing of its last screen under the shell's next line.
TEST_F(TerminalSessionTest, ATerminalWithoutAnAlternateScreenIsLeftCleared) {
    TmuxSession session(80, 24, ReaderEnvironment("http://127.0.0.1:9"), kEnv, UnderTerm("vt100"));
    ASSERT_TRUE(session.Started());
    std::string pane;
    ASSERT_TRUE(session.WaitForText("Pocket Quenvale 0.1", &pane)) << pane;
    session.Keys({"Escape"});
    ASSERT_TRUE(session.WaitForText("exit=0", &pane)) << pane;
    EXPECT_EQ(pane.find("Pocket Quenvale"), std::string::npos) << pane;
    EXPECT_EQ(pane.rfind("exit=0", 0), 0u) << pane;
}

// Keys in encodings the terminal's description may not name (PuTTY's and
// VT220's Home, End and F1, the keypad's digits, operators and Enter in
// application mode), focus reports, control strings, a bracketed paste and a
// sequence of no key: the keys act, the paste is typed without its marks, and nothing else
// reaches the board ID box, whatever TERM says.
struct TermCase {
    const char* name;
    const char* term;
};
void PrintTo(const TermCase& testCase, std::ostream* out) { *out << testCase.name; }

class KeyEncodingTest : public TerminalSessionTest, public ::testing::WithParamInterface<TermCase> {};

TEST_P(KeyEncodingTest, KnownKeysActAndNoSequenceIsTyped) {
    std::string proxy = StartHost();
    TmuxSession session(80, 24, ReaderEnvironment(proxy), kEnv, UnderTerm(GetParam().term));
    ASSERT_TRUE(session.Started());
    std::string pane;
    ASSERT_TRUE(session.WaitForText("ID", &pane)) << pane;
    session.Type("ab");
    session.Type("\x1b[1~");  // Home
    session.Type("X");
    session.Type("\x1b[4~");  // End
    session.Type("Y\x1b[I\x1b[O\x1b[200~P\x1b[201~\x1b[99~Z");
    session.Type("\x1bOq\x1bOw\x1bOm");  // the keypad's 1, 7 and -
    // Late replies to another program's questions: control strings, dropped whole.
    session.Type("\x1b]11;rgb:0000/0000/0000\x1b\\\x1b]10;rgb:ffff/ffff/ffff\x07\x1bP>|xterm(1)\x1b\\");
    // The box holds that and no more: blanks before it, its fill after.
    ASSERT_TRUE(session.WaitForText(" XabYPZ17-_", &pane)) << pane;
    session.Type("\x1b[11~");  // F1: the left soft key opens the board
    // The load over, so that Ctrl+C ends the program.
    sample::ListRow first = FirstRow("XabYPZ17-", 1);
    ASSERT_TRUE(ShowsLoadedList(session, first, &pane)) << pane;
    // Back to the start screen, where the keypad's Enter opens the board again.
    session.Keys({"Escape"});
    ASSERT_TRUE(session.WaitForText(" XabYPZ17-_", &pane)) << pane;
    session.Type("\x1bOM");
    ASSERT_TRUE(ShowsLoadedList(session, first, &pane)) << pane;
    session.Keys({"C-c"});
    ExpectEndedRestored(session, "130");
}

INSTANTIATE_TEST_SUITE_P(Terms, KeyEncodingTest,
                         ::testing::Values(TermCase{"Xterm", "xterm"}, TermCase{"Xterm256", "xterm-256color"},
                                           TermCase{"Tmux256", "tmux-256color"}, TermCase{"Screen", "screen"},
                                           TermCase{"Vt220", "vt220"}),
                         CaseName());

// A bracketed paste is text: into the board ID box its line breaks are nothing,
// a Tab a space and other control characters nothing, and nothing of it acts
// as a key (no board is opened: the host sees no request).
struct PasteCase {
    const char* name;
    const char* pasted;
    const char* shown;  // the box's text after it
};
void PrintTo(const PasteCase& testCase, std::ostream* out) { *out << testCase.name; }

class PasteTest : public TerminalSessionTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(PasteTest, IsTypedAsTextAndPressesNoKey) {
    const PasteCase& c = GetParam();
    TmuxSession session(80, 24, ReaderEnvironment(StartHost()), PQV_TERMINAL_PROGRAM, {});
    ASSERT_TRUE(session.Started());
    std::string pane;
    ASSERT_TRUE(session.WaitForText("ID", &pane)) << pane;
    session.Type(std::string("\x1b[200~") + c.pasted + "\x1b[201~");
    session.Type("!");  // typed after the paste: the box's last character
    ASSERT_TRUE(session.WaitForText(std::string(" ") + c.shown + "!_", &pane)) << pane;
    EXPECT_EQ(host_->RequestCount(), 0) << "the paste pressed a key";
    session.Keys({"Escape"});
    ExpectEndedRestored(session, "0");
}

INSTANTIATE_TEST_SUITE_P(Pastes, PasteTest,
                         ::testing::Values(PasteCase{"LineBreaks", "tra\r\nv\rel\n", "travel"},
                                           PasteCase{"Tab", "a\tb", "a b"},
                                           PasteCase{"ControlBytes", "x\x01\x08\x7f\x0by", "xy"}),
                         CaseName());

// Ctrl+U empties the board ID box, as in a shell; what is typed after it goes in.
TEST_F(TerminalSessionTest, CtrlUEmptiesTheBoardIdBox) {
    TmuxSession session(80, 24, ReaderEnvironment(StartHost()), PQV_TERMINAL_PROGRAM, {});
    ASSERT_TRUE(session.Started());
    std::string pane;
    ASSERT_TRUE(session.WaitForText("ID", &pane)) << pane;
    session.Type("cooking");
    ASSERT_TRUE(session.WaitForText(" cooking_", &pane)) << pane;
    session.Keys({"Left", "Left", "C-u"});
    session.Type("x");
    ASSERT_TRUE(session.WaitForText(" x___", &pane)) << pane;
    EXPECT_EQ(pane.find("cooking"), std::string::npos) << pane;
    session.Keys({"Escape"});
    ExpectEndedRestored(session, "0");
}

// So it does back on the start screen after a board given on the command line,
// whose box holds the board ID, the caret before it.
TEST_F(TerminalSessionTest, CtrlUEmptiesTheBoxAfterABoardOnTheCommandLine) {
    TmuxSession session(80, 24, ReaderEnvironment(StartHost()), PQV_TERMINAL_PROGRAM, {"cooking"});
    ASSERT_TRUE(session.Started());
    std::string pane;
    ASSERT_TRUE(ShowsLoadedList(session, FirstRow("cooking", 1), &pane)) << pane;
    session.Keys({"Escape"});
    ASSERT_TRUE(session.WaitForText(" cooking_", &pane)) << pane;
    session.Keys({"C-u"});
    session.Type("travel");
    ASSERT_TRUE(session.WaitForText(" travel___", &pane)) << pane;
    EXPECT_EQ(pane.find("cooking"), std::string::npos) << pane;
    session.Keys({"C-c"});
    ExpectEndedRestored(session, "130");
}

// Ctrl+O when no browser opens the page (every one of $BROWSER's ends with a
// failure, each tried in turn) says so on the bottom line until the next key.
TEST_F(TerminalSessionTest, CtrlOWithNoBrowserThatOpensThePageSaysSo) {
    const ScratchDirectory scratch;
    const std::string tried = (scratch.Path() / "tried").string();
    const std::string browser = scratch.Program("browser", "echo \"$1\" >>'" + tried + "'\nexit 1\n");
    std::vector<std::string> environment = ReaderEnvironment(StartHost());
    environment.push_back("BROWSER=" + browser + " first %s:" + browser + " second %s");
    TmuxSession session(80, 24, environment, PQV_TERMINAL_PROGRAM, {"cooking"});
    ASSERT_TRUE(session.Started());
    std::string pane;
    ASSERT_TRUE(ShowsLoadedList(session, FirstRow("cooking", 1), &pane)) << pane;
    session.Keys({"C-o"});
    const std::string said = "\xeb\xb8\x8c\xeb\x9d\xbc\xec\x9a\xb0\xec\xa0\x80\xeb\xa5\xbc \xec\x97\xb4 \xec\x88\x98 \xec\x97\x86\xec\x9d\x8c";  // 브라우저를 열 수 없음
    ASSERT_TRUE(session.WaitForText(said, &pane)) << pane;
    EXPECT_EQ(FileText(tried), "first\nsecond\n");
    ASSERT_TRUE(SaysNoMoreAfter(session, "Down", said, &pane)) << pane;
    session.Keys({"C-c"});
    ExpectEndedRestored(session, "130");
}

// The page keys turn the list's pages as its buttons do; where there is no
// page to turn to, the bottom line says so until the next key.
TEST_F(TerminalSessionTest, PageKeysTurnPagesAndSaySoWhereThereIsNone) {
    TmuxSession session(80, 24, ReaderEnvironment(StartHost()), PQV_TERMINAL_PROGRAM, {"cooking"});
    ASSERT_TRUE(session.Started());
    std::string pane;
    ASSERT_TRUE(ShowsLoadedList(session, FirstRow("cooking", 1), &pane)) << pane;
    session.Keys({"]"});
    ASSERT_TRUE(ShowsLoadedList(session, FirstRow("cooking", 2), &pane)) << pane;
    session.Keys({"<"});
    ASSERT_TRUE(ShowsLoadedList(session, FirstRow("cooking", 1), &pane)) << pane;
    session.Keys({"["});
    const std::string said = "\xec\x97\xac\xea\xb8\xb0\xec\x84\x9c\xeb\x8a\x94 \xed\x95\xa0 \xec\x88\x98 "
                             "\xec\x97\x86\xec\x9d\x8c";  // 여기서는 할 수 없음
    ASSERT_TRUE(session.WaitForText(said, &pane)) << pane;
    EXPECT_NE(pane.find(FirstRow("cooking", 1).title), std::string::npos) << pane;
    ASSERT_TRUE(SaysNoMoreAfter(session, "Down", said, &pane)) << pane;
    session.Keys({"C-c"});
    ExpectEndedRestored(session, "130");
}

// Ctrl+O opens the page shown in $BROWSER: its first command that starts,
// with the page's address as one argument that no shell reads, and the
// terminal lent to it until it ends; then the screen comes back as it was.
struct BrowserCase {
    const char* name;
    const char* board;  // on the command line
    bool post;          // Ctrl+O on the first row's post rather than the list
    const char* path;   // the address's path, escaped as the request's ("" for the post's)
};
void PrintTo(const BrowserCase& testCase, std::ostream* out) { *out << testCase.name; }

class BrowserKeyTest : public TerminalSessionTest, public ::testing::WithParamInterface<BrowserCase> {};

TEST_P(BrowserKeyTest, OpensThePageShownWithTheTerminalLent) {
    const BrowserCase& c = GetParam();
    const ScratchDirectory scratch;
    const std::string arguments = (scratch.Path() / "arguments").string();
    const std::string browser =
        scratch.Program("browser", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >'" + arguments +
                                       "'\necho the browser has the terminal\nread line\n");
    std::vector<std::string> environment = ReaderEnvironment(StartHost());
    // A command that cannot start comes first: the next is tried.
    environment.push_back("BROWSER=" + (scratch.Path() / "missing").string() + ":" + browser + " --page %s");
    TmuxSession session(80, 24, environment, PQV_TERMINAL_PROGRAM, {c.board});
    ASSERT_TRUE(session.Started());
    std::string pane;
    ASSERT_TRUE(session.WaitForText("\xec\x99\x84\xeb\xa3\x8c", &pane)) << pane;  // 완료
    std::string path = c.path;
    if (c.post) {
        const sample::ListRow first = FirstRow(c.board, 1);
        session.Keys({"Down", "Enter"});
        ASSERT_TRUE(session.WaitForText("\xec\x9d\xb4\xeb\xa6\x84 : " + first.author, &pane)) << pane;  // 이름 :
        path = "/list.php?id=" + std::string(c.board) + "&no=" + std::to_string(first.postNumber);
    }
    const std::string before = pane;
    session.Keys({"C-o"});
    ASSERT_TRUE(session.WaitForText("the browser has the terminal", &pane)) << pane;
    EXPECT_EQ(session.Display("#{alternate_on}"), "0");
    session.Keys({"Enter"});
    EXPECT_TRUE(session.WaitForScreen(before, &pane)) << pane << "\nrather than\n" << before;
    EXPECT_EQ(FileText(arguments), "--page\nhttp://" + std::string(PQV_TEST_BOARD_HOST) + path + "\n");
    session.Keys({"Escape"});
    session.Keys({"Escape"});
    if (c.post) session.Keys({"Escape"});
    ExpectEndedRestored(session, "0");
}

INSTANTIATE_TEST_SUITE_P(
    Pages, BrowserKeyTest,
    ::testing::Values(BrowserCase{"TheListPage", "cooking", false, "/list.php?page=1&id=cooking"},
                      BrowserCase{"APost", "cooking", true, ""},
                      // Word for word, as no shell would leave it, escaped as the request is.
                      BrowserCase{"ABoardIdWithShellCharacters", "a;b$(touch ran)|`touch ran`&c", false,
                                  "/list.php?page=1&id=a%3Bb%24%28touch%20ran%29%7C%60touch%20ran%60%26c"}),
    CaseName());

// SIGTERM and SIGHUP while a browser holds the terminal end the reader at
// once, the terminal put back, rather than when the browser ends: the browser
// is hung up, as the terminal's own hang-up would, and no further entry of
// $BROWSER is started.
struct LentSignalCase {
    const char* name;
    int signal;
    const char* status;
};
void PrintTo(const LentSignalCase& testCase, std::ostream* out) { *out << testCase.name; }

class LentSignalTest : public TerminalSessionTest, public ::testing::WithParamInterface<LentSignalCase> {};

TEST_P(LentSignalTest, EndsTheReaderAndHangsTheBrowserUp) {
    const LentSignalCase& c = GetParam();
    const ScratchDirectory scratch;
    const std::string started = (scratch.Path() / "started").string();
    const std::string browser = scratch.Program(
        "browser", "echo \"$1 $$\" >>'" + started + "'\necho the browser has the terminal\nexec sleep 600\n");
    std::vector<std::string> environment = ReaderEnvironment(StartHost());
    environment.push_back("BROWSER=" + browser + " first:" + browser + " second");
    TmuxSession session(80, 24, environment, PQV_TERMINAL_PROGRAM, {"cooking"});
    ASSERT_TRUE(session.Started());
    std::string pane;
    ASSERT_TRUE(ShowsLoadedList(session, FirstRow("cooking", 1), &pane)) << pane;
    const std::string shell = session.Display("#{pane_pid}");
    const int reader = std::atoi(FileText("/proc/" + shell + "/task/" + shell + "/children").c_str());
    ASSERT_GT(reader, 0);
    session.Keys({"C-o"});
    ASSERT_TRUE(session.WaitForText("the browser has the terminal", &pane)) << pane;
    ASSERT_EQ(kill(reader, c.signal), 0);
    ExpectEndedRestored(session, c.status);
    const std::string trials = FileText(started);
    ASSERT_EQ(trials.rfind("first ", 0), 0u) << trials;
    EXPECT_EQ(trials.find("second"), std::string::npos) << trials;
    // The browser is gone, reaped by the reader: no process of its number is left.
    const std::string browserProcess = trials.substr(6, trials.find('\n') - 6);
    EXPECT_FALSE(std::filesystem::exists("/proc/" + browserProcess)) << browserProcess;
}

INSTANTIATE_TEST_SUITE_P(Signals, LentSignalTest,
                         ::testing::Values(LentSignalCase{"Terminate", SIGTERM, "143"},
                                           LentSignalCase{"HangUp", SIGHUP, "129"}),
                         CaseName());

// A control string whose bytes come in two reads is dropped whole, its second
// part too, however long the pause between them (short of a second).
TEST_F(TerminalSessionTest, AControlStringSplitAcrossReadsIsDroppedWhole) {
    TmuxSession session(80, 24, ReaderEnvironment(StartHost()), PQV_TERMINAL_PROGRAM, {});
    ASSERT_TRUE(session.Started());
    std::string pane;
    ASSERT_TRUE(session.WaitForText("ID", &pane)) << pane;
    for (const char* parts : {"\x1b]11;rg|b:0000/0000/0000\x1b\\", "\x1bP>|xte|rm(1)\x07"}) {
        const std::string text = parts;
        const std::size_t cut = text.find('|', 3);
        session.Type(text.substr(0, cut));
        // Apart enough for the reader to take the first part on its own.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        session.Type(text.substr(cut + 1));
    }
    session.Type("Q");
    ASSERT_TRUE(session.WaitForText(" Q___", &pane)) << pane;
    EXPECT_EQ(pane.find("0000"), std::string::npos) << pane;
    EXPECT_EQ(pane.find("rm(1)"), std::string::npos) << pane;
    session.Keys({"Escape"});
    ExpectEndedRestored(session, "0");
}

// A paste on a screen without a box does nothing: on the list, its Enter opens
// no post and its digits choose nothing.
TEST_F(TerminalSessionTest, APasteOnTheListDoesNothing) {
    TmuxSession session(80, 24, ReaderEnvironment(StartHost()), PQV_TERMINAL_PROGRAM, {"cooking"});
    ASSERT_TRUE(session.Started());
    std::string pane;
    const sample::ListRow first = FirstRow("cooking", 1);
    ASSERT_TRUE(ShowsLoadedList(session, first, &pane)) << pane;
    const std::string before = pane;
    const long requests = host_->RequestCount();
    session.Type("\x1b[200~2\r\t\x1b[201~");
    session.Type("\x1b[200~\r\x1b[201~");
    // A mouse report's bytes inside a paste are text too: no click on a row.
    session.Type("\x1b[200~\x1b[<0;3;6M\x1b[<0;3;6m\x1b[201~");
    // The reader still answers, on the same screen: Ctrl+L draws it again as it was.
    session.Keys({"C-l"});
    EXPECT_TRUE(session.WaitForScreen(before, &pane)) << pane << "\nrather than\n" << before;
    EXPECT_EQ(host_->RequestCount(), requests);
    session.Keys({"C-c"});
    ExpectEndedRestored(session, "130");
}

// Mouse reports in both forms, whatever form TERM's description names: an SGR
// press and its release in one write highlight the row clicked; so does an X10
// click; an SGR click past column 223, on the right soft key, turns the page.
class MouseReportTest : public KeyEncodingTest {};

// The cell (from 1) where text starts on the pane's lines, after the blanks
// before it; false when no line starts with blanks and then text.
bool CellOf(const std::string& pane, const std::string& text, int* column, int* row) {
    std::istringstream lines(pane);
    std::string line;
    for (int at = 1; std::getline(lines, line); ++at) {
        std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos || line.compare(start, text.size(), text) != 0) continue;
        *column = static_cast<int>(start) + 1;
        *row = at;
        return true;
    }
    return false;
}

std::string SgrClick(int column, int row) {
    const std::string cell = std::to_string(column) + ";" + std::to_string(row);
    return "\x1b[<0;" + cell + "M\x1b[<0;" + cell + "m";
}

std::string X10Click(int column, int row) {
    const std::string cell{static_cast<char>(32 + column), static_cast<char>(32 + row)};
    return "\x1b[M " + cell + "\x1b[M#" + cell;
}

TEST_P(MouseReportTest, ClicksInEitherFormAndPastColumn223) {
    constexpr int kColumns = 250, kRows = 30;
    TmuxSession session(kColumns, kRows, ReaderEnvironment(StartHost()), kEnv,
                        {"TERM=" + std::string(GetParam().term), PQV_TERMINAL_PROGRAM, "cooking"});
    ASSERT_TRUE(session.Started());
    std::vector<sample::ListRow> rows;
    for (const sample::ListRow& row : sample::ListOf("cooking", 1).rows)
        if (!row.notice) rows.push_back(row);
    ASSERT_GE(rows.size(), 2u);
    std::string pane;
    ASSERT_TRUE(ShowsLoadedList(session, rows[0], &pane)) << pane;
    struct Click {
        const sample::ListRow* row;
        std::string (*report)(int, int);
    };
    for (const Click& click : {Click{&rows[1], SgrClick}, Click{&rows[0], X10Click}}) {
        int column = 0, line = 0;
        ASSERT_TRUE(CellOf(pane, click.row->title, &column, &line)) << pane;
        ASSERT_LT(column, 95);  // an X10 report of plain bytes
        session.Type(click.report(column, line));
        // The number field shows the row's number, and it alone.
        const std::string number = std::to_string(click.row->number);
        ASSERT_TRUE(session.WaitFor([&](const std::string& shown) {
            return shown.find(" " + number + " ") != std::string::npos;
        }, &pane)) << pane;
    }
    session.Type(SgrClick(240, kRows));  // the right soft key: the next page
    ASSERT_TRUE(ShowsLoadedList(session, FirstRow("cooking", 2), &pane)) << pane;
    session.Keys({"C-c"});
    ExpectEndedRestored(session, "130");
}

INSTANTIATE_TEST_SUITE_P(Terms, MouseReportTest,
                         ::testing::Values(TermCase{"Xterm", "xterm"}, TermCase{"Screen", "screen"}), CaseName());

// An X10 click past column 95, whose coordinate bytes are 0x80 and more: raw,
// as xterm sends them, and in UTF-8, as a terminal in that mode does; each on
// the right soft key turns the page.
TEST_F(TerminalSessionTest, AnX10ClickPastColumn95IsReadRawOrInUtf8) {
    constexpr int kColumns = 200, kRows = 30;
    TmuxSession session(kColumns, kRows, ReaderEnvironment(StartHost()), PQV_TERMINAL_PROGRAM, {"cooking"});
    ASSERT_TRUE(session.Started());
    std::string pane;
    ASSERT_TRUE(ShowsLoadedList(session, FirstRow("cooking", 1), &pane)) << pane;
    const char column = static_cast<char>(32 + 195), row = static_cast<char>(32 + kRows);
    session.Bytes(std::string("\x1b[M ") + column + row + "\x1b[M#" + column + row);
    ASSERT_TRUE(ShowsLoadedList(session, FirstRow("cooking", 2), &pane)) << pane;
    const std::string utf8Column = "\xc3\xa3";  // 227 in UTF-8
    session.Bytes("\x1b[M " + utf8Column + row + "\x1b[M#" + utf8Column + row);
    ASSERT_TRUE(ShowsLoadedList(session, FirstRow("cooking", 3), &pane)) << pane;
    session.Keys({"C-c"});
    ExpectEndedRestored(session, "130");
}

// A report cut short by a key takes nothing of it: the Backspace after it acts.
TEST_F(TerminalSessionTest, AnUnreadableX10ReportLeavesTheKeyAfterIt) {
    TmuxSession session(80, 24, ReaderEnvironment(StartHost()), PQV_TERMINAL_PROGRAM, {});
    ASSERT_TRUE(session.Started());
    std::string pane;
    ASSERT_TRUE(session.WaitForText("ID", &pane)) << pane;
    session.Type("ab");
    session.Bytes("\x1b[M\x08");  // Ctrl+H, a Backspace
    ASSERT_TRUE(session.WaitForText(" a_", &pane)) << pane;
    session.Keys({"Escape"});
    ExpectEndedRestored(session, "0");
}

// The screens in the terminal's own encoding: a UTF-8 locale's, EUC-KR's (the
// system's ko_KR.EUC-KR, which scripts/test makes), and UTF-8 for the C locale,
// which names none.
struct EncodingCase {
    const char* name;
    const char* locale;  // LC_ALL
    bool eucKr;          // the screens are written in EUC-KR
};
void PrintTo(const EncodingCase& testCase, std::ostream* out) { *out << testCase.name; }

class TerminalEncodingTest : public TerminalSessionTest, public ::testing::WithParamInterface<EncodingCase> {};

// Whether the system has the locale.
bool HasLocale(const char* name) {
    locale_t locale = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) return false;
    freelocale(locale);
    return true;
}

// text (UTF-8) in EUC-KR; empty when it has a character EUC-KR lacks.
std::string InEucKr(const std::string& text) {
    iconv_t converter = iconv_open("EUC-KR", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::string();
    std::string out(text.size() * 2, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size(), outLeft = out.size();
    char* at = out.data();
    bool whole = iconv(converter, &in, &inLeft, &at, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0;
    iconv_close(converter);
    out.resize(whole ? out.size() - outLeft : 0);
    return out;
}

TEST_P(TerminalEncodingTest, TheScreensAreWrittenInTheTerminalsEncoding) {
    const EncodingCase& c = GetParam();
    if (!HasLocale(c.locale)) GTEST_SKIP() << "no " << c.locale << " locale (scripts/test makes ko_KR.EUC-KR)";
    const std::string proxy = StartHost();
    TmuxSession session(80, 24, {"http_proxy=" + proxy, "no_proxy=", "NO_PROXY=", "LANG=" + std::string(c.locale),
                                 "LC_ALL=" + std::string(c.locale), "PQV_AMBIGUOUS_WIDTH=2"},
                        PQV_TERMINAL_PROGRAM, {"cooking"});
    ASSERT_TRUE(session.Started());
    const sample::ListRow first = FirstRow("cooking", 1);
    const std::string eucKr = InEucKr(first.title);
    ASSERT_FALSE(eucKr.empty()) << first.title;
    const std::string& wanted = c.eucKr ? eucKr : first.title;
    const std::string& other = c.eucKr ? first.title : eucKr;
    const ScratchDirectory scratch;
    const std::filesystem::path written = scratch / "written";
    session.RecordOutput(written.string());
    // Ctrl+L draws the whole screen again, into the record, until the list is in it.
    std::string bytes;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kShowWaitMs);
    while (bytes.find(wanted) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        session.Keys({"C-l"});
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        bytes = FileText(written.string());
    }
    EXPECT_NE(bytes.find(wanted), std::string::npos) << bytes.size() << " bytes written";
    EXPECT_EQ(bytes.find(other), std::string::npos);
    session.Keys({"C-c"});
    ExpectEndedRestored(session, "130");
}

INSTANTIATE_TEST_SUITE_P(Locales, TerminalEncodingTest,
                         ::testing::Values(EncodingCase{"Utf8", "C.UTF-8", false},
                                           EncodingCase{"EucKr", "ko_KR.EUC-KR", true},
                                           EncodingCase{"PlainC", "C", false}),
                         CaseName());

// A locale the system does not have is named as such (not as one without an
// encoding), and the reader runs with C.UTF-8 for characters.
TEST_F(TerminalSessionTest, AnUninstalledLocaleIsNamedAsSuch) {
    const std::string locale = "xx_XX.UTF-8";
    ASSERT_FALSE(HasLocale(locale.c_str()));
    TmuxSession session(80, 24, {"LANG=" + locale, "LC_ALL=" + locale, "PQV_AMBIGUOUS_WIDTH=1"},
                        PQV_TERMINAL_PROGRAM, {});
    ASSERT_TRUE(session.Started());
    std::string pane;
    ASSERT_TRUE(session.WaitForText("ID", &pane)) << pane;
    session.Keys({"Escape"});
    ExpectEndedRestored(session, "0");
    pane = session.Capture();
    EXPECT_NE(pane.find("the locale xx_XX.UTF-8 is not installed; using C.UTF-8"), std::string::npos) << pane;
    EXPECT_EQ(pane.find("names no encoding"), std::string::npos) << pane;
}

// Bytes another program writes on the reader's terminal stay until Ctrl+L,
// which draws the whole screen again.
TEST_F(TerminalSessionTest, CtrlLDrawsTheScreenAgainOverWhatAnotherProgramWrote) {
    TmuxSession session(80, 24, ReaderEnvironment(StartHost()), PQV_TERMINAL_PROGRAM, {});
    ASSERT_TRUE(session.Started());
    std::string pane;
    ASSERT_TRUE(session.WaitForText("ID", &pane)) << pane;
    const std::string before = pane;
    const std::string tty = session.Display("#{pane_tty}");
    ASSERT_FALSE(tty.empty());
    ChildResult wrote = RunChild("/bin/sh", {"-c", "printf '\\033[1;1HGARBAGE GARBAGE\\033[12;20HGARBAGE' >\"$0\"", tty},
                                 {}, "", 5000);
    ASSERT_EQ(wrote.exitStatus, 0) << wrote.errors;
    ASSERT_TRUE(session.WaitForText("GARBAGE", &pane)) << pane;
    session.Keys({"C-l"});
    EXPECT_TRUE(session.WaitForScreen(before, &pane)) << pane << "\nrather than\n" << before;
    session.Keys({"C-c"});
    ExpectEndedRestored(session, "130");
}

// A signal the reader does not take for its own use: the terminal is put back
// before the signal takes its course (the shell sees 128 + its number), or, for
// SIGPIPE, which the reader ignores, it goes on and leaves as ever.
struct EndingSignalCase {
    const char* name;
    int signal;
    const char* status;  // what the shell reports; "" when the reader goes on
};
void PrintTo(const EndingSignalCase& testCase, std::ostream* out) { *out << testCase.name; }

class EndingSignalTest : public TerminalSessionTest, public ::testing::WithParamInterface<EndingSignalCase> {};

TEST_P(EndingSignalTest, LeavesTheTerminalAsItWas) {
    const EndingSignalCase& c = GetParam();
    TmuxSession session(80, 24, ReaderEnvironment(StartHost()), PQV_TERMINAL_PROGRAM, {});
    ASSERT_TRUE(session.Started());
    std::string pane;
    ASSERT_TRUE(session.WaitForText("ID", &pane)) << pane;
    ASSERT_EQ(session.Display("#{mouse_any_flag}"), "1");
    // The reader is the one child of the pane's shell.
    const std::string shell = session.Display("#{pane_pid}");
    std::string children = FileText("/proc/" + shell + "/task/" + shell + "/children");
    const int reader = std::atoi(children.c_str());
    ASSERT_GT(reader, 0) << children;
    ASSERT_EQ(kill(reader, c.signal), 0);
    if (c.status[0] == 0) {
        session.Keys({"Escape"});
        ExpectEndedRestored(session, "0");
    } else {
        ExpectEndedRestored(session, c.status);
    }
    EXPECT_EQ(session.Display("#{mouse_any_flag}"), "0");
    EXPECT_EQ(session.Display("#{cursor_flag}"), "1");
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest,
                         ::testing::Values(EndingSignalCase{"Pipe", SIGPIPE, ""},
                                           EndingSignalCase{"Alarm", SIGALRM, "142"},
                                           EndingSignalCase{"User1", SIGUSR1, "138"},
                                           EndingSignalCase{"CpuLimit", SIGXCPU, "152"}),
                         CaseName());

// The key that gives up a load, and the program going on after it.
struct GiveUpCase {
    const char* name;
    const char* key;  // as tmux names it
};
void PrintTo(const GiveUpCase& testCase, std::ostream* out) { *out << testCase.name; }

class GiveUpTest : public TerminalSessionTest, public ::testing::WithParamInterface<GiveUpCase> {};

TEST_P(GiveUpTest, GivesUpASlowLoadAndTheProgramGoesOnUntilCtrlCEndsItWith130) {
    sample::HostOptions slow = sample::DefaultHostOptions();
    slow.tricklePerSecond = 400;  // a list page takes well over the wait at this rate
    std::string proxy = StartHost(slow);
    TmuxSession session(80, 24, ReaderEnvironment(proxy), PQV_TERMINAL_PROGRAM);
    ASSERT_TRUE(session.Started());
    std::string pane;
    ASSERT_TRUE(session.WaitForText("ID", &pane)) << pane;
    session.Type("cooking");
    session.Keys({"Enter"});
    // The progress marks show while the load runs, and the bar says how to give it up.
    const std::string hint = " Esc \xec\xa4\x91\xec\xa7\x80";  // 중지
    ASSERT_TRUE(session.WaitForText("\xe2\x96\xb7\xe2\x96\xb7", &pane)) << pane;  // ▷▷
    ASSERT_TRUE(session.WaitForText(hint, &pane)) << pane;
    EXPECT_EQ(pane.find(" F1 "), std::string::npos) << pane;
    session.Keys({GetParam().key});
    // 다운로드 실패: the load ended, given up, and says so, on the list screen still,
    // whose bar has its soft keys back.
    ASSERT_TRUE(session.WaitForText("\xeb\x8b\xa4\xec\x9a\xb4\xeb\xa1\x9c\xeb\x93\x9c \xec\x8b\xa4\xed\x8c\xa8", &pane))
        << pane;
    ASSERT_TRUE(session.WaitForText(" F1 ", &pane)) << pane;
    EXPECT_EQ(pane.find(hint), std::string::npos) << pane;
    EXPECT_EQ(pane.find("exit="), std::string::npos) << pane;                       // and the program goes on
    EXPECT_NE(pane.find("\xeb\xb2\x88\xed\x98\xb8"), std::string::npos) << pane;  // the list's 번호
    session.Keys({"C-c"});
    ExpectEndedRestored(session, "130");
}

INSTANTIATE_TEST_SUITE_P(Keys, GiveUpTest,
                         ::testing::Values(GiveUpCase{"CtrlC", "C-c"}, GiveUpCase{"Escape", "Escape"}), CaseName());

// A stop means everything asked for before it: F2 three times during a load
// that hangs, then the stop, gives up the load and the two pages asked for
// behind it; a key pressed after the stop acts as ever.
TEST_P(GiveUpTest, AStopAlsoDropsTheKeysPressedBeforeIt) {
    loopback::Server server;
    const std::string page = sample::ListPage("cats", 1);
    server.Script(loopback::Respond(loopback::Reply{200, page}));
    loopback::Reply hanging{200, page};
    server.Script({loopback::Send(loopback::Head(hanging) + page.substr(0, page.size() / 2)),
                   loopback::SilenceUntilClosed()});
    server.Script(loopback::Respond(loopback::Reply{200, sample::ListPage("cats", 3)}));
    TmuxSession session(80, 24, ReaderEnvironment(server.ProxyUrl()), PQV_TERMINAL_PROGRAM, {"cats"});
    ASSERT_TRUE(session.Started());
    std::string pane;
    ASSERT_TRUE(ShowsLoadedList(session, FirstRow("cats", 1), &pane)) << pane;
    session.Keys({"F2", "F2", "F2"});
    const std::string hint = " Esc \xec\xa4\x91\xec\xa7\x80";  // 중지: the second page hangs
    ASSERT_TRUE(session.WaitForText(hint, &pane)) << pane;
    session.Keys({GetParam().key});
    ASSERT_TRUE(session.WaitFor(
        [&](const std::string& shown) {
            return shown.find("\xeb\x8b\xa4\xec\x9a\xb4\xeb\xa1\x9c\xeb\x93\x9c \xec\x8b\xa4\xed\x8c\xa8") !=
                       std::string::npos &&  // 다운로드 실패
                   shown.find(" F1 ") != std::string::npos;
        },
        &pane))
        << pane;
    // The key after the stop: the next page, the third request.
    session.Keys({"F2"});
    ASSERT_TRUE(ShowsLoadedList(session, FirstRow("cats", 3), &pane)) << pane;
    EXPECT_EQ(server.Requests().size(), 3u) << "a page asked for before the stop was loaded";
    session.Keys({"C-c"});
    ExpectEndedRestored(session, "130");
}

// A key pressed while a load waits on its transfer (the front end re-entered
// during the wait may read it, and hands it to no window) acts once the load
// has ended, as the handheld's queue keeps it: F2 during page 2's load, held by
// the host, loads page 3 after page 2, on the connection page 2 kept, and not
// beside it.
TEST_F(TerminalSessionTest, AKeyPressedDuringALoadActsOnceTheLoadHasEnded) {
    loopback::Server server;
    server.KeepConnectionsAlive();
    const std::string second = sample::ListPage("cats", 2);
    server.Script(loopback::Respond(loopback::Reply{200, sample::ListPage("cats", 1)}));
    server.Script({loopback::Send(loopback::Head(loopback::Reply{200, second}) + second.substr(0, second.size() / 2)),
                   loopback::WaitForGate(1), loopback::Send(second.substr(second.size() / 2))});
    server.Script(loopback::Respond(loopback::Reply{200, sample::ListPage("cats", 3)}));
    std::vector<std::string> environment = ReaderEnvironment(server.ProxyUrl());
    environment.push_back("PQV_CONNECT_AHEAD=0");  // the connections counted are the loads'
    TmuxSession session(80, 24, environment, PQV_TERMINAL_PROGRAM, {"cats"});
    ASSERT_TRUE(session.Started());
    std::string pane;
    ASSERT_TRUE(ShowsLoadedList(session, FirstRow("cats", 1), &pane)) << pane;
    session.Keys({"F2"});
    const std::string hint = " Esc \xec\xa4\x91\xec\xa7\x80";  // 중지: page 2 is held
    ASSERT_TRUE(session.WaitForText(hint, &pane)) << pane;
    session.Keys({"F2"});
    server.OpenGate(1);
    ASSERT_TRUE(ShowsLoadedList(session, FirstRow("cats", 3), &pane)) << pane;
    EXPECT_EQ(server.Requests().size(), 3u);
    EXPECT_EQ(server.Connections(), 1) << "page 3 was loaded beside page 2, not after it";
    session.Keys({"C-c"});
    ExpectEndedRestored(session, "130");
}

// scripts/demo on this build tree: the boards to try wait for Enter; Ctrl+C
// during a slow load gives up the load and leaves the host serving, so the next
// refresh shows the list; Ctrl+C then ends the reader and the demo with 130.
TEST_F(TerminalSessionTest, CtrlCInTheDemoGivesUpASlowLoadAndTheRefreshShowsTheList) {
    TmuxSession session(80, 24, {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "PQV_AMBIGUOUS_WIDTH=1"}, PQV_DEMO_SCRIPT,
                        {"--built", PQV_BUILT_PROGRAMS});
    ASSERT_TRUE(session.Started());
    std::string pane;
    ASSERT_TRUE(session.WaitForText("Press Enter to start", &pane)) << pane;
    EXPECT_NE(pane.find("Board IDs to try: cooking"), std::string::npos) << pane;
    EXPECT_NE(pane.find("status404"), std::string::npos) << pane;
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitForText("ID", &pane)) << pane;

    // Board "slow": a second before the answer, then 8 KB a second; two progress
    // marks mean the transfer runs.
    session.Type("slow");
    session.Keys({"Enter"});
    const std::string loading = "\xeb\x8b\xa4\xec\x9a\xb4\xeb\xa1\x9c\xeb\x93\x9c \xec\xa4\x91";  // 다운로드 중
    ASSERT_TRUE(session.WaitForText(loading + " \xe2\x96\xb7\xe2\x96\xb7", &pane)) << pane;    // ▷▷
    session.Keys({"C-c"});
    ASSERT_TRUE(session.WaitFor([&](const std::string& shown) { return shown.find(loading) == std::string::npos; },
                                &pane)) << pane;
    EXPECT_EQ(pane.find("exit="), std::string::npos) << pane;  // the load was given up, the reader goes on

    // The refresh (the left soft key's "1 새로고침") loads the list from the host.
    session.Keys({"F1"});
    ASSERT_TRUE(session.WaitForText(" 1 \xec\x83\x88\xeb\xa1\x9c\xea\xb3\xa0\xec\xb9\xa8", &pane)) << pane;
    session.Type("1");
    sample::ListRow first = FirstRow("slow", 1);
    ASSERT_TRUE(ShowsLoadedList(session, first, &pane)) << pane;

    session.Keys({"C-c"});
    ExpectEndedRestored(session, "130");
}

#endif  // PQV_TERMINAL_PROGRAM

}  // namespace
