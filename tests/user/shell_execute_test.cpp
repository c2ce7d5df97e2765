// ShellExecuteW's browser: which commands it starts for an address, with which
// words, whether it lends the terminal and waits, and what it refuses to start.
// The programs are never started: the outside calls record them.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/sys/sys.h"
#include "platform/user/front_end.h"
#include "tests/support/case_name.h"

namespace {

struct Started {
    std::vector<std::string> words;
    bool withTerminal;
};

// What the calls saw, and the environment they answer from.
std::map<std::string, std::string> environment;
std::vector<Started> started;
std::vector<std::string> missing;  // programs that cannot start
std::vector<std::string> failing;  // programs that start and end with status 1
std::vector<int> failed;           // the processes of those
std::vector<std::string> stopped;  // programs that start and are ended by SIGHUP (status 129)
std::vector<int> hungUp;           // the processes of those
std::vector<std::string> log;      // lends, starts and waits, in order

const char* EnvironmentValue(const char* name) {
    auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
}

int StartProgram(const char* const* arguments, bool withTerminal) {
    Started program{{}, withTerminal};
    for (const char* const* at = arguments; *at != nullptr; ++at) program.words.push_back(*at);
    for (const std::string& absent : missing)
        if (program.words[0] == absent) return -1;
    started.push_back(program);
    log.push_back("start");
    const int process = 100 + static_cast<int>(started.size());
    for (const std::string& broken : failing)
        if (program.words[0] == broken) failed.push_back(process);
    for (const std::string& ended : stopped)
        if (program.words[0] == ended) hungUp.push_back(process);
    return process;
}

int ProgramEnded(int process, bool wait) {
    if (wait) log.push_back("wait");
    if (std::find(hungUp.begin(), hungUp.end(), process) != hungUp.end()) return 129;
    return std::find(failed.begin(), failed.end(), process) != failed.end() ? 1 : 0;
}

// The layer's word that no browser started.
int noBrowserNotices = 0;
void Notice(void*, LayerNotice notice) {
    if (notice == LayerNotice::noBrowserStarted) ++noBrowserNotices;
}

bool Lend(void*, bool lent) {
    log.push_back(lent ? "lend" : "take back");
    return true;
}

// The front end is told which program has its terminal, once started.
void LentTo(void*, int process) {
    log.push_back(process == 100 + static_cast<int>(started.size()) ? "lent to" : "lent to another");
}

std::uint64_t Now(void*) { return 0; }
InputWait NextInput(void*, std::uint64_t, InputEvent*) { return InputWait::Ended; }
void WindowChanged(void*, HWND, WindowChange) {}
const FrontEnd kTerminalFrontEnd = {nullptr, Now,     NextInput, WindowChanged, Lend, nullptr,
                                    nullptr, nullptr, Notice,    LentTo};

struct BrowserCase {
    const char* name;
    std::map<std::string, std::string> environment;
    std::vector<std::string> missing;
    std::vector<std::string> failing;
    const char16_t* address;
    std::vector<std::vector<std::string>> started;  // the words of each program started
    bool lent;
    std::vector<std::string> log;
    bool opened;
    std::vector<std::string> stopped = {};
};
void PrintTo(const BrowserCase& testCase, std::ostream* out) { *out << testCase.name; }

class ShellExecuteTest : public ::testing::TestWithParam<BrowserCase> {
  protected:
    void SetUp() override {
        environment = GetParam().environment;
        missing = GetParam().missing;
        failing = GetParam().failing;
        failed.clear();
        stopped = GetParam().stopped;
        hungUp.clear();
        noBrowserNotices = 0;
        started.clear();
        log.clear();
        sys.environmentValue = EnvironmentValue;
        sys.startProgram = StartProgram;
        sys.programEnded = ProgramEnded;
        InstallFrontEnd(&kTerminalFrontEnd);
    }
};

TEST_P(ShellExecuteTest, StartsTheBrowserWithTheAddressAsOneWord) {
    const BrowserCase& c = GetParam();
    HINSTANCE result = ShellExecuteW(nullptr, u"open", c.address, nullptr, nullptr, SW_SHOWNORMAL);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(result) > 32, c.opened);
    std::vector<std::vector<std::string>> words;
    for (const Started& program : started) {
        words.push_back(program.words);
        EXPECT_EQ(program.withTerminal, c.lent);
    }
    EXPECT_EQ(words, c.started);
    EXPECT_EQ(log, c.log);
    // The front end is told when no browser opened the page, not when the
    // address was refused before any was tried (nothing lent, nothing started).
    const bool refused = c.log.empty();
    EXPECT_EQ(noBrowserNotices, c.opened || refused ? 0 : 1);
}

const char16_t kAddress[] = u"http://board.example/list.php?page=1&id=a%3Bb";
const char kWord[] = "http://board.example/list.php?page=1&id=a%3Bb";

INSTANTIATE_TEST_SUITE_P(
    Browsers, ShellExecuteTest,
    ::testing::Values(
        // $BROWSER's commands take the terminal and are waited for.
        BrowserCase{"BrowserAfterItsWords", {{"BROWSER", "w3m -o confirm_qq=0"}}, {}, {}, kAddress,
                    {{"w3m", "-o", "confirm_qq=0", kWord}}, true,
                    {"lend", "start", "lent to", "wait", "take back"}, true},
        BrowserCase{"PercentSStandsForIt", {{"BROWSER", "lynx --url=%s --pct=100%%"}}, {}, {}, kAddress,
                    {{"lynx", std::string("--url=") + kWord, "--pct=100%"}}, true,
                    {"lend", "start", "lent to", "wait", "take back"}, true},
        BrowserCase{"TheNextWhenOneCannotStart", {{"BROWSER", "absent:links"}}, {"absent"}, {}, kAddress,
                    {{"links", kWord}}, true,
                    {"lend", "take back", "lend", "start", "lent to", "wait", "take back"}, true},
        // One that starts but fails passes the page on to the next, as a list of browsers means.
        BrowserCase{"TheNextWhenOneFails", {{"BROWSER", "broken:links"}}, {}, {"broken"}, kAddress,
                    {{"broken", kWord}, {"links", kWord}}, true,
                    {"lend", "start", "lent to", "wait", "take back", "lend", "start", "lent to", "wait",
                     "take back"},
                    true},
        // One a signal ended was stopped, by its user or a hang-up: it had
        // started, and no other is started after it.
        BrowserCase{"NoneAfterOneStoppedByASignal", {{"BROWSER", "w3m:links"}}, {}, {}, kAddress, {{"w3m", kWord}},
                    true, {"lend", "start", "lent to", "wait", "take back"}, true, {"w3m"}},
        BrowserCase{"NoneEndsWell", {{"BROWSER", "broken"}}, {}, {"broken"}, kAddress, {{"broken", kWord}}, true,
                    {"lend", "start", "lent to", "wait", "take back"}, false},
        BrowserCase{"NoneStarts", {{"BROWSER", "absent"}}, {"absent"}, {}, kAddress, {}, true, {"lend", "take back"},
                    false},
        // xdg-open: alone beside a display, not waited for; with the terminal without one.
        BrowserCase{"XdgOpenBesideADisplay", {{"DISPLAY", ":0"}}, {}, {}, kAddress, {{"xdg-open", kWord}}, false,
                    {"start"}, true},
        BrowserCase{"XdgOpenWithoutADisplay", {}, {}, {}, kAddress, {{"xdg-open", kWord}}, true,
                    {"lend", "start", "lent to", "wait", "take back"}, true},
        // Only a page's address, and one that is one word, is ever handed on.
        BrowserCase{"AFileIsRefused", {}, {}, {}, u"file:///etc/passwd", {}, false, {}, false},
        BrowserCase{"ACommandIsRefused", {}, {}, {}, u"-e /bin/sh", {}, false, {}, false},
        BrowserCase{"AnAddressWithASpaceIsRefused", {}, {}, {}, u"http://a.example/ b", {}, false, {}, false},
        BrowserCase{"AnAddressWithALineBreakIsRefused", {}, {}, {}, u"http://a.example/\nb", {}, false, {}, false}),
    CaseName());

}  // namespace
