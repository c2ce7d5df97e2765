// Running a program of ours with text on its standard input, collecting what it
// writes and how it ends.
#pragma once

#include <string>
#include <vector>

struct ChildResult {
    bool started = false;
    bool timedOut = false;  // killed after the deadline
    int exitStatus = -1;    // the status it exited with, -1 when killed by a signal
    std::string output;     // its standard output
    std::string errors;     // its standard error
};

// Runs program with arguments and the environment of this process changed by
// environment ("NAME=value" sets, "NAME" alone removes); input goes to its
// standard input, which is then closed. The child is killed after timeoutMs.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environment, const std::string& input, int timeoutMs);
