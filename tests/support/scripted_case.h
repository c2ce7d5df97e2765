// One scripted case of the screens: the pages the server gives, the script the
// headless program runs, and what the server and the last screen must show.
// The format is described in tests/cases/README.md.
#pragma once

#include <string>
#include <vector>

namespace cases {

// A request the program must make, and the page it is answered with.
struct Exchange {
    std::string agent;        // the user agent it must carry
    std::string path;         // the request path, placeholders expanded
    std::string body;         // the page served, UTF-8
    int delayMs = 0;          // how long the answer waits before it comes
};

// One line of the check section: a word and its arguments; the last is a text.
struct Check {
    std::string what;
    std::vector<std::string> arguments;
    int line = 0;
};

struct ScriptedCase {
    std::string name;         // the file's name without .txt
    std::vector<Exchange> exchanges;
    std::vector<std::string> script;
    std::vector<Check> checks;
    // "desktop CHECK" lines: on the desktop build, each stands for the check of
    // the same kind on the same control and entry (tests/cases/desktop.list
    // says why the desktop differs).
    std::vector<Check> desktopChecks;
    int exitStatus = 0;
    // The HTTP layer's time-outs for the run, "CONNECT,SILENCE,RESPONSE" in
    // milliseconds (PQV_TEST_TIMEOUTS_MS); empty: the program's own.
    std::string timeouts;
};

// The checks that hold on the desktop build: the case's own, each replaced by
// its desktop form where the case gives one.
std::vector<Check> DesktopChecks(const ScriptedCase& scripted);

// Reads the case in file; pages named by "page" are read from pagesDirectory.
// Returns false, with why set, when the file does not follow the format.
bool ReadCase(const std::string& file, const std::string& pagesDirectory, ScriptedCase& out, std::string& why);

// Replaces every placeholder in text by what the sample board gives for it; one
// without a value becomes "<placeholder ...: why>".
std::string ExpandPlaceholders(const std::string& text);

}  // namespace cases
