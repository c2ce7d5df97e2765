/*
 * Drives a running child through its pipes and measures it from /proc. Pump is the one place that
 * reads: it adds standard output to pending_ and standard error to errors_, and AwaitLine cuts
 * whole lines from pending_ for its callers, AwaitDump among them. Finish closes the input, pumps
 * until the output ends and reaps the child; pid_ is then -1, which turns later process calls into
 * no-ops.
 */
#include "tests/support/headless_session.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/support/child_process.h"

namespace headless {

namespace {

// The number of KiB on the line of a /proc file that starts with key.
long Field(const std::string& path, const std::string& key) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // The key includes its colon: for "VmHWM:    1234 kB" the rest of the line yields 1234,
        // and extraction stops before the unit. A file that cannot be opened gives no lines and so
        // -1.
        if (line.compare(0, key.size(), key) != 0) continue;
        std::istringstream value(line.substr(key.size()));
        long kib = -1;
        value >> kib;
        return kib;
    }
    return -1;
}

}  // namespace

Session::Session(const std::string& program, const std::vector<std::string>& environment) {
    SpawnedChild child = SpawnChild(program, {}, environment);
    in_ = child.input;
    out_ = child.output;
    err_ = child.errors;
    // Writing to a program that has ended must make Send return false, not end the test process.
    signal(SIGPIPE, SIG_IGN);
    pid_ = child.pid;
}

Session::~Session() {
    // The test matters beyond tidiness: kill with pid 0 or -1 would signal the test's own process
    // group or every process it may signal.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    for (int fd : {in_, out_, err_})
        if (fd >= 0) close(fd);
}

bool Session::Send(const std::vector<std::string>& lines) {
    if (in_ < 0) return false;
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    std::size_t at = 0;
    // write may take only part of the text, so the loop goes on from at. The pipe blocks, so Send
    // waits while it is full.
    while (at < text.size()) {
        ssize_t put = write(in_, text.data() + at, text.size() - at);
        if (put <= 0) return false;
        at += static_cast<std::size_t>(put);
    }
    return true;
}

bool Session::Pump(Clock::time_point deadline) {
    if (outEnded_) return false;
    int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    // A negative timeout would make poll wait without limit; 0 still collects what is ready.
    if (left < 0) left = 0;
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    if (err_ < 0) fds[1].fd = -1;
    // A timeout also returns true, since the output has not ended; callers check the clock
    // themselves.
    if (poll(fds, 2, left) <= 0) return true;
    char buffer[65536];
    // Standard error is read first, so that what is ready there is in errors_ before the end of
    // standard output is reported. Its own end does not end the session.
    if (fds[1].revents != 0) {
        ssize_t got = read(err_, buffer, sizeof buffer);
        if (got > 0) {
            errors_.append(buffer, static_cast<std::size_t>(got));
        } else {
            close(err_);
            err_ = -1;
        }
    }
    if (fds[0].revents != 0) {
        ssize_t got = read(out_, buffer, sizeof buffer);
        if (got > 0) {
            pending_.append(buffer, static_cast<std::size_t>(got));
        } else {
            outEnded_ = true;
            return false;
        }
    }
    return true;
}

bool Session::AwaitLine(const std::function<bool(const std::string&)>& wanted, int timeoutMs, std::string& line,
                        std::string& why) {
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        std::size_t end;
        // Lines already held are tried before the clock or the pipe. From "a\nb\nc" it takes "a"
        // and "b" and leaves "c" until its line feed arrives; lines not wanted are dropped, and a
        // later wait cannot find them.
        while ((end = pending_.find('\n')) != std::string::npos) {
            line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            if (wanted(line)) return true;
        }
        if (Clock::now() >= deadline) {
            why = "no such line within " + std::to_string(timeoutMs) + " ms";
            return false;
        }
        if (!Pump(deadline)) {
            why = "the program ended its output; standard error: " + errors_;
            return false;
        }
    }
}

bool Session::AwaitDump(Screen& screen, int timeoutMs, std::string& why) {
    std::string line;
    auto isDump = [](const std::string& text) { return text.compare(0, 10, "{\"screen\":") == 0; };
    if (!AwaitLine(isDump, timeoutMs, line, why)) return false;
    return screen.Read(line, why);
}

Footprint Session::Look() const {
    Footprint footprint;
    if (pid_ <= 0) return footprint;
    std::string proc = "/proc/" + std::to_string(pid_);
    footprint.peakResident = Field(proc + "/status", "VmHWM:");
    footprint.resident = Field(proc + "/status", "VmRSS:");
    footprint.stack = Field(proc + "/status", "VmStk:");
    footprint.privateDirty = Field(proc + "/smaps_rollup", "Private_Dirty:");
    return footprint;
}

bool Session::ResetPeak() const {
    if (pid_ <= 0) return false;
    std::ofstream clear("/proc/" + std::to_string(pid_) + "/clear_refs");
    clear << "5\n";
    // The flush forces the write to happen now, so that good() can report its failure.
    clear.flush();
    return clear.good();
}

int Session::Finish(int timeoutMs) {
    if (pid_ <= 0) return -1;
    if (in_ >= 0) {
        close(in_);
        in_ = -1;
    }
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Reading on while waiting keeps the program from blocking on a full pipe before it can exit.
    while (Pump(deadline) && Clock::now() < deadline) {
    }
    int status = 0;
    if (!outEnded_) {
        // Still writing after the deadline: it is not going to end by itself.
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return -1;
    }
    waitpid(pid_, &status, 0);
    // Once reaped, the number may be given to another process, so the destructor must not signal
    // it.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace headless
