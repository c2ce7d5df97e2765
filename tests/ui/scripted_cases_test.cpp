// Runs every scripted case of tests/cases against the headless program: the
// loopback server answers the case's requests in order with its pages, the
// program runs the case's script, and then the requests the server saw, the last
// screen the program dumped and its exit status are checked.
//
// PQV_CASE_PROGRAM=PROGRAM in the environment runs PROGRAM in place of the
// headless program, with the same input and environment: the desktop build
// under its test driver (scripts/lib/wine_cases.sh, from scripts/test-windows).
// The cases of tests/cases/desktop then run too, and tests/cases/desktop.list
// says which cases differ on the desktop and why.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/build_hosts.h"
#include "tests/support/child_process.h"
#include "tests/support/desktop_run.h"
#include "tests/support/headless_screen.h"
#include "tests/support/loopback_server.h"
#include "tests/support/scripted_case.h"

namespace {

namespace fs = std::filesystem;


// The cases in folder (within the case folder, "" for itself), named by their
// path there without .txt.
std::vector<std::string> CaseNames(const std::string& folder) {
    std::vector<std::string> names;
    std::string prefix = folder.empty() ? "" : folder + "/";
    for (const auto& entry : fs::directory_iterator(std::string(PQV_CASE_DIR) + "/" + folder))
        if (entry.path().extension() == ".txt") names.push_back(prefix + entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The desktop's own cases, run only on the desktop.
std::vector<std::string> DesktopCaseNames() { return OnDesktop() ? CaseNames("desktop") : std::vector<std::string>(); }

// gtest names allow letters, digits and '_' only.
std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name;
    bool upper = true;
    for (char c : info.param) {
        if (c == '-' || c == '/') {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return name;
}

std::string RequestLine(const std::string& head) { return head.substr(0, head.find("\r\n")); }

std::string Header(const std::string& head, const std::string& name) {
    std::string wanted = "\r\n" + name + ": ";
    std::size_t at = head.find(wanted);
    if (at == std::string::npos) return "<none>";
    at += wanted.size();
    return head.substr(at, head.find("\r\n", at) - at);
}

void CheckScreen(const std::vector<cases::Check>& checks, const headless::Screen& screen) {
    for (const cases::Check& check : checks) {
        SCOPED_TRACE("check on line " + std::to_string(check.line) + ": " + check.what);
        const std::vector<std::string>& a = check.arguments;
        if (check.what == "screen") {
            EXPECT_EQ(screen.TopDialog(), std::stoi(a[0]));
        } else if (check.what == "caption") {
            EXPECT_EQ(screen.Caption(), a[0]);
        } else if (check.what == "softkeys") {
            std::string keys;
            for (const std::string& key : screen.SoftKeys()) keys += (keys.empty() ? "" : " | ") + key;
            EXPECT_EQ(keys, a[0]);
        } else if (check.what == "focus") {
            EXPECT_EQ(screen.Focus(), std::stoi(a[0]));
        } else {
            int id = std::stoi(a[0]);
            ASSERT_TRUE(screen.HasControl(id)) << "no control " << id << " on the top screen";
            if (check.what == "text") {
                EXPECT_EQ(screen.Text(id), a[1]);
            } else if (check.what == "items") {
                EXPECT_EQ(screen.Items(id).size(), std::stoul(a[1]));
            } else if (check.what == "selection") {
                EXPECT_EQ(screen.Selection(id), std::stoi(a[1]));
            } else if (check.what == "visible") {
                EXPECT_EQ(screen.Visible(id), a[1] == "yes");
            } else if (check.what == "item") {
                std::vector<std::string> items = screen.Items(id);
                std::size_t index = std::stoul(a[1]);
                ASSERT_LT(index, items.size());
                EXPECT_EQ(items[index], a[2]);
            }
        }
    }
}

class ScriptedCaseTest : public ::testing::TestWithParam<std::string> {};

// The request line the program must send for path. On the desktop, Wine's
// WinINet names the default port in the absolute target
// ("http://HOST:80/list.php?..."), which tests/cases/desktop.list explains.
bool IsRequestLine(const std::string& line, const std::string& path) {
    const std::string host = build::kBoardHost;
    if (line == "GET http://" + host + "/" + path + " HTTP/1.1") return true;
    return OnDesktop() && line == "GET http://" + host + ":80/" + path + " HTTP/1.1";
}

TEST_P(ScriptedCaseTest, Holds) {
    cases::ScriptedCase scripted;
    std::string why;
    ASSERT_TRUE(cases::ReadCase(std::string(PQV_CASE_DIR) + "/" + GetParam() + ".txt", PQV_CASE_DIR "/pages",
                                scripted, why))
        << why;
    static const std::map<std::string, DesktopNote> notes = DesktopNotes();
    auto note = notes.find(GetParam());
    const std::string noted = note != notes.end() ? note->second.what : "";
    // A case's desktop checks say how the desktop differs: desktop.list says why,
    // and each stands for one check of the case's.
    ASSERT_EQ(!scripted.desktopChecks.empty(), noted == "differs")
        << "desktop checks and a \"differs\" line of tests/cases/desktop.list go together";
    const std::vector<cases::Check> desktopChecks = cases::DesktopChecks(scripted);
    for (const cases::Check& desktop : scripted.desktopChecks) {
        bool standsFor = false;
        for (const cases::Check& check : desktopChecks) standsFor |= check.line == desktop.line;
        ASSERT_TRUE(standsFor) << "the desktop check on line " << desktop.line << " stands for no check of the case";
    }
    std::optional<::testing::ScopedTrace> needs;
    if (OnDesktop() && !noted.empty()) {
        if (noted == "skip") GTEST_SKIP() << "on the desktop: " << note->second.reason;
        needs.emplace(__FILE__, __LINE__,
                      "on the desktop this case " + std::string(noted == "needs" ? "needs " : "differs: ") +
                          note->second.reason);
    }

    loopback::Server server;
    for (const cases::Exchange& exchange : scripted.exchanges) {
        loopback::Reply reply;
        reply.body = exchange.body;
        reply.headers.push_back("Content-Type: text/html; charset=utf-8");
        loopback::Answer answer = loopback::Respond(reply);
        if (exchange.delayMs > 0) answer.insert(answer.begin(), loopback::Pause(exchange.delayMs));
        server.Script(answer);
    }
    std::string input;
    for (const std::string& line : scripted.script) input += line + "\n";
    std::vector<std::string> environment = {"http_proxy=" + server.ProxyUrl(), "no_proxy", "NO_PROXY"};
    if (!scripted.timeouts.empty()) environment.push_back("PQV_TEST_TIMEOUTS_MS=" + scripted.timeouts);
    ChildResult run = RunChild(CaseProgram(), {}, environment, input, 60000);
    ASSERT_TRUE(run.started) << CaseProgram();
    ASSERT_FALSE(run.timedOut) << run.output << run.errors;
    EXPECT_EQ(run.exitStatus, scripted.exitStatus) << run.errors;

    std::vector<std::string> requests = server.Requests();
    EXPECT_EQ(requests.size(), scripted.exchanges.size()) << "requests made";
    for (std::size_t i = 0; i < std::min(requests.size(), scripted.exchanges.size()); ++i) {
        SCOPED_TRACE("request " + std::to_string(i + 1));
        EXPECT_PRED2(IsRequestLine, RequestLine(requests[i]), scripted.exchanges[i].path);
        EXPECT_EQ(Header(requests[i], "User-Agent"), scripted.exchanges[i].agent);
        // Every load comes from the host: no cache on the way may answer it. The
        // desktop's WinINet asks with Pragma alone (tests/cases/desktop.list).
        EXPECT_EQ(Header(requests[i], "Pragma"), "no-cache");
        if (!OnDesktop()) {
            EXPECT_EQ(Header(requests[i], "Cache-Control"), "no-cache");
        }
    }
    for (std::size_t i = scripted.exchanges.size(); i < requests.size(); ++i)
        ADD_FAILURE() << "an unexpected request: " << RequestLine(requests[i]);

    const std::vector<cases::Check>& checks = OnDesktop() ? desktopChecks : scripted.checks;
    if (checks.empty()) return;
    headless::Screen screen;
    ASSERT_TRUE(headless::LastDump(run.output, screen, why)) << why << "\n" << run.output;
    CheckScreen(checks, screen);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptedCaseTest, ::testing::ValuesIn(CaseNames("")), TestName);
INSTANTIATE_TEST_SUITE_P(DesktopCases, ScriptedCaseTest, ::testing::ValuesIn(DesktopCaseNames()), TestName);

}  // namespace
