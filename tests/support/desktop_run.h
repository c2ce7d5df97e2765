// The program the scripted cases and the fault matrix run: PQV_CASE_PROGRAM in
// the environment (the desktop build under its test driver,
// scripts/lib/wine_cases.sh, from scripts/test-windows), or the headless
// program; and what tests/cases/desktop.list says of a case, or of a row of the
// fault matrix ("Matrix/NAME"), on the desktop. Included by test files only:
// PQV_HEADLESS and PQV_CASE_DIR are the suite's.
#pragma once

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

inline std::string CaseProgram() {
    const char* program = std::getenv("PQV_CASE_PROGRAM");
    return program != nullptr && *program != 0 ? program : PQV_HEADLESS;
}

inline bool OnDesktop() { return CaseProgram() != PQV_HEADLESS; }

// What tests/cases/desktop.list says of a case on the desktop.
struct DesktopNote {
    std::string what;  // "skip", "needs" or "differs"
    std::string reason;
};

// The notes of tests/cases/desktop.list by name: "skip NAME REASON" (it does
// not run on the desktop), "needs NAME REASON" (it runs; its checks rest on
// REASON, shown with a failure) and "differs NAME REASON" (it runs, its
// "desktop" checks in place of their Linux forms, for REASON).
inline std::map<std::string, DesktopNote> DesktopNotes() {
    std::map<std::string, DesktopNote> notes;
    std::ifstream in(PQV_CASE_DIR "/desktop.list");
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string what, name, reason;
        words >> what >> name;
        std::getline(words >> std::ws, reason);
        if (what == "skip" || what == "needs" || what == "differs") notes[name] = {what, reason};
    }
    return notes;
}
