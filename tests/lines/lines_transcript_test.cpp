// The line reader end to end: pocket-quenvale --lines (or chosen by TERM) with
// commands on a pipe, against the sample board host, its whole transcript
// checked line for line, and every byte of it printable text or a line end.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "front/lines/line_commands.h"
#include "tests/support/altered_post.h"
#include "tests/support/case_name.h"
#include "tests/support/child_process.h"
#include "tests/support/file_text.h"
#include "tests/support/loopback_server.h"
#include "tests/support/scratch_directory.h"
#include "tools/sample_board/sample_board.h"
#include "tools/sample_host/sample_host.h"

#ifdef PQV_TERMINAL_PROGRAM

namespace {

constexpr int kRunMostMs = 30000;

// The rows of a list page that the list stores: of the first 20 rows the
// reader looks at, those that are no notice.
std::vector<sample::ListRow> StoredRows(const std::string& board, int page) {
    constexpr std::size_t kRowsLookedAt = 20;
    const std::vector<sample::ListRow> all = sample::ListOf(board, page).rows;
    std::vector<sample::ListRow> rows;
    for (std::size_t i = 0; i < all.size() && i < kRowsLookedAt; ++i)
        if (!all[i].notice) rows.push_back(all[i]);
    return rows;
}

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t start = 0, at = 0;
    while ((at = text.find(separator, start)) != std::string::npos) {
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    if (start < text.size()) parts.push_back(text.substr(start));
    return parts;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The lines a transcript line of the table stands for: as it stands, or
//   @start                     the start screen's reading
//   @loaded / @failed CAUSE    a load's two lines: "다운로드 중", then "완료" or the failure
//   @list BOARD PAGE           a list page's reading: caption, "< PAGE >", its rows numbered
//   @post BOARD PAGE ROW       the reading of the post of row ROW (from 1) of that page
//   @fields BOARD PAGE ROW     that row's number and author
//   @words                     the list of words
std::vector<std::string> Expanded(const std::string& line) {
    if (line.empty() || line[0] != '@') return {line};
    const std::vector<std::string> words = Words(line);
    const std::string& what = words[0];
    if (what == "@start")
        return {"Pocket Quenvale", "Pocket Quenvale 0.1", "pocket-quenvale@quenvale.example",
                "http://blog.quenvale.example/pocket"};
    if (what == "@loaded") return {"다운로드 중", "완료"};
    if (what == "@failed") return {"다운로드 중", "다운로드 실패: " + line.substr(line.find(' ') + 1)};
    if (what == "@words") return Split(LineWordsHelp(), "\n");
    const std::string board = words.at(1);
    const int page = std::stoi(words.at(2));
    const std::vector<sample::ListRow> rows = StoredRows(board, page);
    if (what == "@list") {
        std::vector<std::string> lines = {sample::ListOf(board, page).title, "< " + std::to_string(page) + " >"};
        for (std::size_t i = 0; i < rows.size(); ++i) lines.push_back(std::to_string(i + 1) + ". " + rows[i].title);
        return lines;
    }
    const sample::ListRow& row = rows.at(static_cast<std::size_t>(std::stoi(words.at(3)) - 1));
    if (what == "@fields") return {"번호 " + std::to_string(static_cast<unsigned>(row.number)) + ", 이름 " + row.author};
    if (what == "@post") return Split(sample::PostText(sample::PostOf(board, row.postNumber)), "\r\n");
    ADD_FAILURE() << "no such expansion: " << line;
    return {};
}

// Where a byte of a transcript is anything but printable UTF-8 text or a line
// end (a control byte, DEL, a C1 control character, ill-formed UTF-8): its
// offset, or -1.
long FirstUnprintableByte(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') continue;
        if (c < 0x20 || c == 0x7F) return static_cast<long>(i);
        if (c < 0x80) continue;
        const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) return static_cast<long>(i);
        for (int k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80)
                return static_cast<long>(i);
        if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) return static_cast<long>(i);  // C1
        i += static_cast<std::size_t>(length - 1);
    }
    return -1;
}

// The environment a reading runs with: the board host through the proxy, a
// UTF-8 locale, and TERM as the case says.
std::vector<std::string> ReaderEnvironment(const std::string& proxy, const std::string& term) {
    std::vector<std::string> environment = {"http_proxy=" + proxy, "no_proxy=", "NO_PROXY=", "LANG=C.UTF-8",
                                            "LC_ALL=C.UTF-8", "BROWSER", "DISPLAY", "WAYLAND_DISPLAY"};
    environment.push_back(term.empty() ? "TERM" : "TERM=" + term);
    return environment;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

struct TranscriptCase {
    const char* name;
    enum class Host { sample, refusing } host;
    std::vector<std::string> arguments;  // after the program's name
    const char* term;                    // "" for none
    std::vector<std::string> commands;   // the lines of input
    std::vector<std::string> transcript; // standard output, a line a row (expanded)
    int status;
    const char* note;  // what standard error says ("" for nothing)
};
void PrintTo(const TranscriptCase& testCase, std::ostream* out) { *out << testCase.name; }

class LinesTranscriptTest : public ::testing::TestWithParam<TranscriptCase> {};

TEST_P(LinesTranscriptTest, ReadsAsTheRowSays) {
    const TranscriptCase& c = GetParam();
    sample::SampleHost host(sample::DefaultHostOptions());
    loopback::RefusingPort refusing;
    std::string proxy = refusing.ProxyUrl();
    if (c.host == TranscriptCase::Host::sample) {
        std::string error;
        ASSERT_TRUE(host.Start(error)) << error;
        proxy = "http://" + host.Endpoint();
    }
    const ChildResult run = RunChild(PQV_TERMINAL_PROGRAM, c.arguments, ReaderEnvironment(proxy, c.term),
                                     Joined(c.commands), kRunMostMs);
    ASSERT_TRUE(run.started);
    ASSERT_FALSE(run.timedOut) << run.output;
    std::vector<std::string> expected;
    for (const std::string& line : c.transcript)
        for (const std::string& one : Expanded(line)) expected.push_back(one);
    EXPECT_EQ(run.output, Joined(expected)) << run.errors;
    EXPECT_EQ(FirstUnprintableByte(run.output), -1) << run.output;
    EXPECT_EQ(run.exitStatus, c.status) << run.errors;
    if (c.note[0] == 0) EXPECT_EQ(run.errors, "");
    else EXPECT_NE(run.errors.find(c.note), std::string::npos) << run.errors;
}

using Host = TranscriptCase::Host;
const std::vector<std::string> kLines = {"--lines"};

INSTANTIATE_TEST_SUITE_P(
    Readings, LinesTranscriptTest,
    ::testing::Values(
        // A board, a post, back and quit: each screen read once, as it settles.
        TranscriptCase{"AListAndAPost", Host::sample, kLines, "xterm", {"cooking", "3", "b", "q"},
                       {"@start", "게시판 ID> cooking", "@loaded", "@list cooking 1", "목록> 3", "@loaded",
                        "@post cooking 1 3", "글> b", "목록> q"},
                       0, ""},
        // The page words press the page keys; where there is no page, the screen says so.
        TranscriptCase{"PagesTurn", Host::sample, kLines, "xterm", {"cooking", "p", "n", "n", "p", "f", "q"},
                       {"@start", "게시판 ID> cooking", "@loaded", "@list cooking 1", "목록> p", "여기서는 할 수 없음",
                        "목록> n", "@loaded", "@list cooking 2", "목록> n", "@loaded", "@list cooking 3", "목록> p",
                        "@loaded", "@list cooking 2", "목록> f", "@loaded", "@list cooking 1", "목록> q"},
                       0, ""},
        // The row's number and author when asked: the highlighted row's, or row N's.
        TranscriptCase{"RowInfo", Host::sample, kLines, "xterm", {"cooking", "i", "i 2", "info", "i 99", "99", "q"},
                       {"@start", "게시판 ID> cooking", "@loaded", "@list cooking 1", "목록> i", "여기서는 할 수 없음",
                        "목록> i 2", "@fields cooking 1 2", "목록> info", "@fields cooking 1 2", "목록> i 99",
                        "그런 줄이 없음", "목록> 99", "그런 줄이 없음", "목록> q"},
                       0, ""},
        // A reload that changes nothing says its load alone; a soft key's label
        // presses it, in its menu too; a word that can do nothing says so.
        TranscriptCase{"RefreshAndLabels", Host::sample, kLines, "xterm",
                       {"cooking", "r", "1", "refresh", "새로고침", "n", "back", "첫페이지", "quit"},
                       {"@start", "게시판 ID> cooking", "@loaded", "@list cooking 1", "목록> r", "@loaded", "목록> 1",
                        "@loaded", "@post cooking 1 1", "글> refresh", "@loaded", "글> 새로고침", "@loaded", "글> n",
                        "여기서는 할 수 없음", "글> back", "목록> 첫페이지", "@loaded", "목록> quit"},
                       0, ""},
        TranscriptCase{"LookReadsAgain", Host::sample, kLines, "xterm", {"cooking", "l", "q"},
                       {"@start", "게시판 ID> cooking", "@loaded", "@list cooking 1", "목록> l", "@list cooking 1",
                        "목록> q"},
                       0, ""},
        TranscriptCase{"AnUnknownWord", Host::sample, kLines, "xterm", {"cooking", "zzz", "n 2", "q"},
                       {"@start", "게시판 ID> cooking", "@loaded", "@list cooking 1", "목록> zzz", "모르는 명령: zzz",
                        "@words", "목록> n 2", "모르는 명령: n 2", "@words", "목록> q"},
                       0, ""},
        // On the start screen a line is the board ID; an empty one opens the
        // one in the box; the help and quit words are words there too.
        TranscriptCase{"TheBoardIdBox", Host::sample, kLines, "xterm", {"?", "cooking", "b", "", "b", "travel", "q"},
                       {"@start", "게시판 ID> ?", "@words", "게시판 ID> cooking", "@loaded", "@list cooking 1",
                        "목록> b", "게시판 ID [cooking]> ", "@loaded", "@list cooking 1", "목록> b",
                        "게시판 ID [cooking]> travel", "@loaded", "@list travel 1", "목록> q"},
                       0, ""},
        // A failed load says why, the cause the dump names, in the screen's words.
        TranscriptCase{"AFailedLoad", Host::refusing, kLines, "xterm", {"cooking", "q"},
                       {"@start", "게시판 ID> cooking", "@failed 연결 거부됨", "Project Pocket Quenvale",
                        "갤러리를 읽어들이지 못했습니다", "< 1 >", "목록> q"},
                       0, ""},
        // The end of input ends the program as quit does, the prompt's line ended.
        TranscriptCase{"TheEndOfInput", Host::sample, kLines, "xterm", {"cooking"},
                       {"@start", "게시판 ID> cooking", "@loaded", "@list cooking 1", "목록> "}, 0, ""},
        // The board on the command line, as in the terminal.
        TranscriptCase{"ABoardOnTheCommandLine", Host::sample, {"--lines", "travel"}, "xterm", {"q"},
                       {"@loaded", "@list travel 1", "목록> q"}, 0, ""},
        // A terminal that cannot move its cursor, or none named, chooses the
        // line reader, saying so once on standard error.
        TranscriptCase{"TermDumb", Host::sample, {}, "dumb", {"cooking", "q"},
                       {"@start", "게시판 ID> cooking", "@loaded", "@list cooking 1", "목록> q"}, 0,
                       "TERM=dumb cannot move its cursor; the screens are read out in lines"},
        TranscriptCase{"NoTerm", Host::sample, {}, "", {"q"}, {"@start", "게시판 ID> q"}, 0,
                       "TERM is not set; the screens are read out in lines"}),
    CaseName());

// The help of the line reader: its words and the layer's environment, not the
// terminal's keys; a program that only prints says nothing of the reader it
// would have chosen.
TEST(LinesHelpTest, ListsTheWordsAndSaysNothingOfTheChoice) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--lines", "--help"}, std::vector<std::string>{"--help"}}) {
        const ChildResult run = RunChild(PQV_TERMINAL_PROGRAM, arguments, {"TERM=dumb"}, "", kRunMostMs);
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.errors, "");
        EXPECT_NE(run.output.find(LineWordsHelp()), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("  http_proxy "), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Ctrl+Home"), std::string::npos) << run.output;
        EXPECT_EQ(FirstUnprintableByte(run.output), -1);
    }
}

// A reading driven line by line: the reader on pipes, its output read as it
// comes.
class LineSession {
  public:
    LineSession(const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
        : child_(SpawnChild(PQV_TERMINAL_PROGRAM, arguments, environment)) {}
    ~LineSession() {
        if (child_.pid > 0 && !reaped_) {
            kill(child_.pid, SIGKILL);
            waitpid(child_.pid, nullptr, 0);
        }
        for (int end : {child_.input, child_.output, child_.errors})
            if (end >= 0) close(end);
    }
    bool Started() const { return child_.pid > 0; }
    pid_t Pid() const { return child_.pid; }
    const std::string& Output() const { return output_; }

    // Waits until the output holds text after what an earlier wait found, at
    // most kRunMostMs.
    bool WaitFor(const std::string& text) {
        const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRunMostMs);
        for (;;) {
            const std::size_t found = output_.find(text, searchedTo_);
            if (found != std::string::npos) {
                searchedTo_ = found + text.size();
                return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                giveUpAt - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd wait{child_.output, POLLIN, 0};
            if (poll(&wait, 1, static_cast<int>(left.count())) <= 0) continue;
            char bytes[4096];
            const ssize_t got = read(child_.output, bytes, sizeof bytes);
            if (got <= 0) return false;
            output_.append(bytes, static_cast<std::size_t>(got));
        }
    }

    void Type(const std::string& line) {
        const std::string bytes = line + "\n";
        ASSERT_EQ(write(child_.input, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Closes its input and waits for its end: its exit status, or 128 + the
    // signal that ended it. All of its output is read first.
    int Ended() {
        close(child_.input);
        child_.input = -1;
        while (WaitFor("\x01")) {
        }
        int status = 0;
        waitpid(child_.pid, &status, 0);
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

  private:
    SpawnedChild child_;
    std::string output_;
    std::size_t searchedTo_ = 0;
    bool reaped_ = false;
};

// The bytes waiting to be read on the loopback connection whose local port is
// local and remote port remote (/proc/net/tcp's rx_queue), or -1 when there is
// no such connection.
long ReceiveQueue(int local, int remote) {
    std::istringstream table(FileText("/proc/net/tcp"));
    std::string line;
    std::getline(table, line);  // the heading
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, localAddress, remoteAddress, state, queues;
        fields >> slot >> localAddress >> remoteAddress >> state >> queues;
        const auto port = [](const std::string& address) {
            return std::stoi(address.substr(address.find(':') + 1), nullptr, 16);
        };
        if (port(localAddress) == local && port(remoteAddress) == remote)
            return std::stol(queues.substr(queues.find(':') + 1), nullptr, 16);
    }
    return -1;
}

// Ctrl+C during a load gives it up: the load's last line says so, what came
// is shown, and the reader goes on.
TEST(LinesSignalTest, CtrlCDuringALoadGivesItUpAndKeepsWhatCame) {
    loopback::Server server;
    loopback::Reply reply;
    reply.body = sample::ListPage("cats", 1);
    const std::string framed = loopback::Head(reply) + reply.body;
    // Up to the third stored row's link: the first row whole, and more.
    const std::size_t kBodyBytesSent =
        reply.body.find("no=" + std::to_string(StoredRows("cats", 1).at(2).postNumber));
    ASSERT_NE(kBodyBytesSent, std::string::npos);
    server.Script({loopback::Send(framed.substr(0, loopback::Head(reply).size() + kBodyBytesSent)), loopback::Mark(1),
                   loopback::SilenceUntilClosed()});
    LineSession session({"--lines", "cats"}, ReaderEnvironment(server.ProxyUrl(), "xterm"));
    ASSERT_TRUE(session.Started());
    ASSERT_TRUE(session.WaitFor("다운로드 중\n")) << session.Output();
    // Once the reader has taken every byte sent: the answer sent them all and
    // none waits on the reader's end of the connection.
    ASSERT_TRUE(server.AwaitMark(1, kRunMostMs));
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRunMostMs);
    while (ReceiveQueue(server.RequestPorts().at(0), server.Port()) != 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), giveUpAt);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(kill(session.Pid(), SIGINT), 0);
    ASSERT_TRUE(session.WaitFor("다운로드 실패: 중지함 (" + std::to_string(kBodyBytesSent) + "바이트 뒤)\n"))
        << session.Output();
    ASSERT_TRUE(session.WaitFor("1. " + StoredRows("cats", 1).front().title + "\n")) << session.Output();
    ASSERT_TRUE(session.WaitFor("목록> ")) << session.Output();
    session.Type("q");
    EXPECT_EQ(session.Ended(), 0);
    EXPECT_EQ(FirstUnprintableByte(session.Output()), -1);
}

// At a prompt, Ctrl+C, SIGTERM and SIGHUP end the reader with the terminal
// reader's statuses, the prompt's line ended.
struct PromptSignalCase {
    const char* name;
    int signal;
    int status;
};
void PrintTo(const PromptSignalCase& testCase, std::ostream* out) { *out << testCase.name; }

class LinesPromptSignalTest : public ::testing::TestWithParam<PromptSignalCase> {};

TEST_P(LinesPromptSignalTest, EndsTheReader) {
    LineSession session({"--lines"}, ReaderEnvironment("http://127.0.0.1:9", "xterm"));
    ASSERT_TRUE(session.Started());
    ASSERT_TRUE(session.WaitFor("게시판 ID> ")) << session.Output();
    ASSERT_EQ(kill(session.Pid(), GetParam().signal), 0);
    EXPECT_EQ(session.Ended(), GetParam().status);
    const std::string ending = "ID> \n";
    ASSERT_GE(session.Output().size(), ending.size());
    EXPECT_EQ(session.Output().substr(session.Output().size() - ending.size()), ending) << session.Output();
}

INSTANTIATE_TEST_SUITE_P(Signals, LinesPromptSignalTest,
                         ::testing::Values(PromptSignalCase{"CtrlC", SIGINT, 130},
                                           PromptSignalCase{"Terminate", SIGTERM, 143},
                                           PromptSignalCase{"HangUp", SIGHUP, 129}),
                         CaseName());

// The open word hands the page shown to the browser, as Ctrl+O does.
TEST(LinesBrowserTest, OpenHandsThePageToTheBrowser) {
    const ScratchDirectory scratch;
    const std::string given = (scratch.Path() / "given").string();
    const std::string browser = scratch.Program("browser", "echo \"$1\" >>'" + given + "'\n");
    sample::SampleHost host(sample::DefaultHostOptions());
    std::string error;
    ASSERT_TRUE(host.Start(error)) << error;
    std::vector<std::string> environment = ReaderEnvironment("http://" + host.Endpoint(), "xterm");
    environment.push_back("BROWSER=" + browser);
    const ChildResult run = RunChild(PQV_TERMINAL_PROGRAM, {"--lines", "cooking"}, environment, "o\nq\n", kRunMostMs);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(FileText(given), "http://" + std::string(PQV_TEST_BOARD_HOST) + "/list.php?page=1&id=cooking\n");
    EXPECT_NE(run.output.find("목록> o\n목록> q\n"), std::string::npos) << run.output;
}

// A page's control characters reach no line: each shows as its picture, as
// the terminal shows it, and C1 controls not at all.
TEST(LinesControlTest, APagesControlCharactersAreShownAsPictures) {
    loopback::Server server;
    ASSERT_TRUE(ScriptAlteredPost(server, "cooking", StoredRows("cooking", 1).front().postNumber,
                                  "evil\x1b]0;pwned\x07" "A\x1b[2J" "B\xc2\x9b" "31mC\r" "D\x7f" "E"));
    const ChildResult run = RunChild(PQV_TERMINAL_PROGRAM, {"--lines", "cooking"},
                                     ReaderEnvironment(server.ProxyUrl(), "xterm"), "1\nq\n", kRunMostMs);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(FirstUnprintableByte(run.output), -1) << run.output;
    EXPECT_NE(run.output.find("evil\xe2\x90\x9b]0;pwned\xe2\x90\x87" "A\xe2\x90\x9b[2JB"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("\nD\xe2\x90\xa1" "E"), std::string::npos) << run.output;
}

}  // namespace

#endif  // PQV_TERMINAL_PROGRAM
