// A real terminal for the terminal program's tests: a detached tmux session on
// a tmux server of the test's own (a private socket name; nothing of the
// user's is touched), driven with send-keys and read with capture-pane. The
// program runs under a shell that afterwards prints one line, "exit=STATUS",
// followed by " modes restored" when the terminal's modes are as they were
// before it, and then waits for the server to go.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"

namespace terminal_test {

// How long a test waits for the terminal to show something; generous, for a
// loaded machine.
constexpr int kShowWaitMs = 20000;

// The tmux program on the PATH, or empty.
inline std::string TmuxProgram() {
    const char* path = std::getenv("PATH");
    std::string paths = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= paths.size()) {
        std::size_t end = paths.find(':', start);
        if (end == std::string::npos) end = paths.size();
        std::string candidate = paths.substr(start, end - start) + "/tmux";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::string();
}

class TmuxSession {
  public:
    // Runs program with arguments in a session of columns by rows, with
    // environment added. Neither the program nor an argument may hold a quote.
    TmuxSession(int columns, int rows, const std::vector<std::string>& environment, const std::string& program,
                const std::vector<std::string>& programArguments = {}) {
        tmux_ = TmuxProgram();
        static int sessions = 0;
        socket_ = "pqv-test-" + std::to_string(getpid()) + "-" + std::to_string(++sessions);
        // The shell outlives a Ctrl+C meant for the program (the trap is reset
        // to the default in the program).
        std::string script =
            "trap : INT; before=$(stty -g); \"$0\" \"$@\"; status=$?; after=$(stty -g); restored=; "
            "[ \"$before\" = \"$after\" ] && restored=\" modes restored\"; echo \"exit=$status$restored\"; read line";
        std::vector<std::string> arguments = {"new-session", "-d", "-s", "t", "-x", std::to_string(columns),
                                              "-y", std::to_string(rows)};
        for (const std::string& setting : environment) {
            arguments.push_back("-e");
            arguments.push_back(setting);
        }
        std::string command = "sh -c '" + script + "' '" + program + "'";
        for (const std::string& argument : programArguments) command += " '" + argument + "'";
        arguments.push_back(command);
        if (!tmux_.empty()) started_ = Run(arguments).exitStatus == 0;
    }
    ~TmuxSession() {
        if (!tmux_.empty()) Run({"kill-server"});
    }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    bool Started() const { return started_; }

    // The pane as text; with escapes, with its attributes as escape sequences.
    std::string Capture(bool escapes = false) const {
        std::vector<std::string> arguments = {"capture-pane", "-p", "-t", "t"};
        if (escapes) arguments.push_back("-e");
        return Run(arguments).output;
    }

    // Waits until the pane shows what shows says it should, and still shows the
    // same at the next look: a draw under way (a screen cleared, not yet
    // drawn again) is not taken for the state it leads to. False after the wait.
    bool WaitFor(const std::function<bool(const std::string&)>& shows, std::string* last = nullptr) const {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kShowWaitMs);
        std::string previous;
        bool held = false;
        for (;;) {
            std::string pane = Capture();
            if (last != nullptr) *last = pane;
            if (shows(pane)) {
                if (held && pane == previous) return true;
                held = true;
                previous = pane;
            } else {
                held = false;
            }
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
    }
    // Waits until the pane is exactly screen.
    bool WaitForScreen(const std::string& screen, std::string* last = nullptr) const {
        return WaitFor([&](const std::string& pane) { return pane == screen; }, last);
    }
    bool WaitForText(const std::string& text, std::string* last = nullptr) const {
        return WaitFor([&](const std::string& pane) { return pane.find(text) != std::string::npos; }, last);
    }

    // Keys by tmux's names ("Enter", "F1", "Down", "C-c").
    void Keys(const std::vector<std::string>& keys) const {
        std::vector<std::string> arguments = {"send-keys", "-t", "t"};
        arguments.insert(arguments.end(), keys.begin(), keys.end());
        Run(arguments);
    }
    // Text typed as it stands (UTF-8).
    void Type(const std::string& text) const { Run({"send-keys", "-t", "t", "-l", text}); }
    // Bytes sent as they stand, whatever they are (send-keys -H).
    void Bytes(const std::string& bytes) const {
        std::vector<std::string> arguments = {"send-keys", "-t", "t", "-H"};
        static const char kHex[] = "0123456789abcdef";
        for (char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            arguments.push_back(std::string{kHex[byte >> 4], kHex[byte & 15]});
        }
        Run(arguments);
    }

    void Resize(int columns, int rows) const {
        Run({"resize-window", "-t", "t", "-x", std::to_string(columns), "-y", std::to_string(rows)});
    }

    // Appends every byte the program writes from now on to the file at path
    // (no quote in it), as the program wrote it.
    void RecordOutput(const std::string& path) const {
        Run({"pipe-pane", "-o", "-t", "t", "cat >> '" + path + "'"});
    }

    // A tmux format about the pane, such as "#{alternate_on}".
    std::string Display(const std::string& format) const {
        std::string out = Run({"display-message", "-p", "-t", "t", format}).output;
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
        return out;
    }

  private:
    ChildResult Run(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {"-L", socket_, "-f", "/dev/null"});
        return RunChild(tmux_, arguments, {"LC_ALL=C.UTF-8", "TMUX"}, "", 10000);
    }

    std::string tmux_;
    std::string socket_;
    bool started_ = false;
};

// The lines of a capture.
inline std::vector<std::string> LinesOf(const std::string& pane) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < pane.size()) {
        std::size_t end = pane.find('\n', start);
        if (end == std::string::npos) end = pane.size();
        lines.push_back(pane.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace terminal_test
