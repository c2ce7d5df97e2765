// Runs every scripted case of tests/cases against the headless program: the
// loopback server answers the case's requests in order with its pages, the
// program runs the case's script, and then the requests the server saw, the last
// screen the program dumped and its exit status are checked.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/build_hosts.h"
#include "tests/support/child_process.h"
#include "tests/support/headless_screen.h"
#include "tests/support/loopback_server.h"
#include "tests/support/scripted_case.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> CaseNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(PQV_CASE_DIR))
        if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// gtest names allow letters, digits and '_' only.
std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name;
    bool upper = true;
    for (char c : info.param) {
        if (c == '-') {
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

void CheckScreen(const cases::ScriptedCase& scripted, const headless::Screen& screen) {
    for (const cases::Check& check : scripted.checks) {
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

TEST_P(ScriptedCaseTest, Holds) {
    cases::ScriptedCase scripted;
    std::string why;
    ASSERT_TRUE(cases::ReadCase(std::string(PQV_CASE_DIR) + "/" + GetParam() + ".txt", PQV_CASE_DIR "/pages",
                                scripted, why))
        << why;

    loopback::Server server;
    for (const cases::Exchange& exchange : scripted.exchanges) {
        loopback::Reply reply;
        reply.body = exchange.body;
        reply.headers.push_back("Content-Type: text/html; charset=utf-8");
        server.Script(loopback::Respond(reply));
    }
    std::string input;
    for (const std::string& line : scripted.script) input += line + "\n";
    ChildResult run = RunChild(PQV_HEADLESS, {}, {"http_proxy=" + server.ProxyUrl(), "no_proxy", "NO_PROXY"},
                               input, 60000);
    ASSERT_TRUE(run.started) << PQV_HEADLESS;
    ASSERT_FALSE(run.timedOut) << run.output << run.errors;
    EXPECT_EQ(run.exitStatus, scripted.exitStatus) << run.errors;

    std::vector<std::string> requests = server.Requests();
    EXPECT_EQ(requests.size(), scripted.exchanges.size()) << "requests made";
    for (std::size_t i = 0; i < std::min(requests.size(), scripted.exchanges.size()); ++i) {
        SCOPED_TRACE("request " + std::to_string(i + 1));
        EXPECT_EQ(RequestLine(requests[i]),
                  "GET http://" + std::string(build::kBoardHost) + "/" + scripted.exchanges[i].path + " HTTP/1.1");
        EXPECT_EQ(Header(requests[i], "User-Agent"), scripted.exchanges[i].agent);
    }
    for (std::size_t i = scripted.exchanges.size(); i < requests.size(); ++i)
        ADD_FAILURE() << "an unexpected request: " << RequestLine(requests[i]);

    if (scripted.checks.empty()) return;
    headless::Screen screen;
    ASSERT_TRUE(headless::LastDump(run.output, screen, why)) << why << "\n" << run.output;
    CheckScreen(scripted, screen);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptedCaseTest, ::testing::ValuesIn(CaseNames()), TestName);

}  // namespace
