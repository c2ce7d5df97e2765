// Running a program of ours with text on its standard input, collecting what it
// writes and how it ends.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct ChildResult {
    bool started = false;
    bool timedOut = false;  // killed after the deadline
    int exitStatus = -1;    // the status it exited with, -1 when killed by a signal
    std::string output;     // its standard output
    std::string errors;     // its standard error
};

// The program line that starts program with arguments: as it stands, or, when
// this process's environment sets PQV_CHILD_STACK_KIB=N, through
// sh -c 'ulimit -s N && exec ...', so the program runs with a stack of N KiB at most.
std::vector<std::string> ChildCommand(const std::string& program, const std::vector<std::string>& arguments);

// The environment of this process changed by changes ("NAME=value" sets,
// "NAME" alone removes).
std::vector<std::string> ChangedEnvironment(const std::vector<std::string>& changes);

// A child whose standard input, output and error are pipes: its pid and the
// parent's ends of the three pipes; pid 0 and every end -1 when it did not start.
struct SpawnedChild {
    pid_t pid = 0;
    int input = -1;
    int output = -1;
    int errors = -1;
};

// Starts program with arguments (through ChildCommand) and the environment of
// this process changed by environment, its three standard streams on pipes.
SpawnedChild SpawnChild(const std::string& program, const std::vector<std::string>& arguments,
                        const std::vector<std::string>& environment);

// Runs program with arguments (through ChildCommand) and the environment of this process changed by
// environment ("NAME=value" sets, "NAME" alone removes); input goes to its
// standard input, which is then closed. The child is killed after timeoutMs.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environment, const std::string& input, int timeoutMs);
