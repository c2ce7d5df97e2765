/*
 * Starts child processes on three pipes and, in RunChild, sees them through to their end.
 * SpawnChild builds the command and environment with the two helpers, starts the child and hands
 * the parent's pipe ends to its caller, who must close them and reap the child. RunChild does
 * both, after one poll loop that feeds the input while it drains both outputs, so that neither
 * process waits for ever on a full pipe.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

extern char** environ;

std::vector<std::string> ChildCommand(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> command;
    const char* stack = std::getenv("PQV_CHILD_STACK_KIB");
    // Unset and empty both mean a direct start. Otherwise exec replaces the shell, so the pid
    // stays that of the program, and stoul throws when the value does not begin with a number.
    if (stack != nullptr && *stack != 0) {
        // "$0" is the program and "$@" its arguments: nothing is quoted by hand.
        command = {"/bin/sh", "-c", "ulimit -s " + std::to_string(std::stoul(stack)) + " && exec \"$0\" \"$@\""};
    }
    command.push_back(program);
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

std::vector<std::string> ChangedEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) result.push_back(*entry);
    for (const std::string& change : changes) {
        std::string name = change.substr(0, change.find('='));
        // Comparing with the equals sign keeps longer names apart: the change "A=1" drops "A=0"
        // but leaves "AB=2", then is appended itself. A later change to the same name wins.
        for (auto it = result.begin(); it != result.end();)
            it = it->compare(0, name.size() + 1, name + "=") == 0 ? result.erase(it) : it + 1;
        if (change.find('=') != std::string::npos) result.push_back(change);
    }
    return result;
}

SpawnedChild SpawnChild(const std::string& program, const std::vector<std::string>& arguments,
                        const std::vector<std::string>& environment) {
    SpawnedChild spawned;
    // The -1 marks tell the cleanup below which pipes were never made, when a later pipe2 fails.
    int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
    // Close-on-exec keeps the parent's ends out of the child, which would otherwise hold the write
    // end of its own input and never see it end.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            if (fd >= 0) close(fd);
        return spawned;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 do not carry the close-on-exec flag, so streams 0, 1 and 2 survive
    // the exec.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<std::string> argumentTexts = ChildCommand(program, arguments);
    std::vector<char*> argv;
    // argv points into these strings, so argumentTexts must stay unchanged until posix_spawn
    // returns; the same holds for environmentTexts and envp.
    for (std::string& text : argumentTexts) argv.push_back(text.data());
    argv.push_back(nullptr);
    std::vector<std::string> environmentTexts = ChangedEnvironment(environment);
    std::vector<char*> envp;
    for (std::string& text : environmentTexts) envp.push_back(text.data());
    envp.push_back(nullptr);
    pid_t child = 0;
    int failed = posix_spawn(&child, argumentTexts[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent lets go of the child's ends; while it held out[1] or err[1], reading those pipes
    // would never reach their end.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (failed != 0) {
        close(in[1]);
        close(out[0]);
        close(err[0]);
        return spawned;
    }
    spawned.pid = child;
    spawned.input = in[1];
    spawned.output = out[0];
    spawned.errors = err[0];
    return spawned;
}

ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environment, const std::string& input, int timeoutMs) {
    ChildResult result;
    SpawnedChild child = SpawnChild(program, arguments, environment);
    if (child.pid == 0) return result;
    result.started = true;
    // A child that exits without reading its input now makes write fail instead of killing the
    // test process. The setting stays in force for the whole process.
    signal(SIGPIPE, SIG_IGN);
    // Non-blocking, so that a large input is written in the pieces that fit and the loop keeps
    // draining output in between.
    fcntl(child.input, F_SETFL, O_NONBLOCK);
    std::size_t written = 0;
    int inFd = child.input;
    if (input.empty()) {
        close(inFd);
        inFd = -1;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool outOpen = true, errOpen = true;
    while (outOpen || errOpen) {
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        if (left <= 0) {
            result.timedOut = true;
            kill(child.pid, SIGKILL);
            break;
        }
        pollfd fds[3] = {{child.output, POLLIN, 0}, {child.errors, POLLIN, 0}, {inFd, POLLOUT, 0}};
        // poll skips a negative descriptor and reports no events for it, which is how a stream
        // that has ended drops out.
        fds[0].fd = outOpen ? child.output : -1;
        fds[1].fd = errOpen ? child.errors : -1;
        if (poll(fds, 3, left) < 0) continue;
        char buffer[65536];
        for (int k = 0; k < 2; ++k) {
            // A hang-up also sets revents, and the read then returns 0, which marks the stream as
            // ended.
            if (fds[k].revents == 0) continue;
            ssize_t got = read(fds[k].fd, buffer, sizeof buffer);
            if (got > 0) {
                (k == 0 ? result.output : result.errors).append(buffer, static_cast<std::size_t>(got));
            } else {
                (k == 0 ? outOpen : errOpen) = false;
            }
        }
        if (inFd >= 0 && fds[2].revents != 0) {
            ssize_t put = write(inFd, input.data() + written, input.size() - written);
            if (put > 0) written += static_cast<std::size_t>(put);
            // Closing after the last byte gives the child its end of input; a failed write gives
            // up the rest of the input.
            if (put < 0 || written == input.size()) {
                close(inFd);
                inFd = -1;
            }
        }
    }
    if (inFd >= 0) close(inFd);
    close(child.output);
    close(child.errors);
    int status = 0;
    waitpid(child.pid, &status, 0);
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    return result;
}
