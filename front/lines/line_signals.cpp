// The line reader's signals: flags and the wake pipe. The handler writes to the
// pipe with write(2) itself: only async-signal-safe calls may run there.
#include "front/lines/line_signals.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/sys/sys.h"

namespace {

volatile sig_atomic_t loadRunning = 0;  // a transfer wait has asked since the last wait for a command
volatile sig_atomic_t abandonLoad = 0;  // Ctrl+C came during a load
volatile sig_atomic_t quitSignal = 0;   // the signal that asks the program to end
int wakePipe[2] = {-1, -1};

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction previous[sizeof kSignals / sizeof kSignals[0]];
bool installed = false;

void OnSignal(int signal) {
    const int saved = errno;
    if (signal == SIGINT && loadRunning != 0) abandonLoad = 1;
    else if (quitSignal == 0) quitSignal = signal;
    if (wakePipe[1] >= 0) {
        const char byte = 1;
        const ssize_t ignored = write(wakePipe[1], &byte, 1);
        (void)ignored;
    }
    errno = saved;
}

}  // namespace

bool InstallLineSignals() {
    if (installed) return true;
    if (sys.makeWakePipe(wakePipe) != 0) {
        wakePipe[0] = wakePipe[1] = -1;
        return false;
    }
    for (std::size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
        sys.handleSignal(kSignals[i], OnSignal, &previous[i]);
    installed = true;
    return true;
}

void RemoveLineSignals() {
    if (!installed) return;
    for (std::size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
        sys.handleSignal(kSignals[i], nullptr, &previous[i]);
    for (int& end : wakePipe) {
        if (end >= 0) close(end);
        end = -1;
    }
    installed = false;
    loadRunning = 0;
    abandonLoad = 0;
    quitSignal = 0;
}

int LineSignalWake() { return wakePipe[0]; }

void DrainLineSignalWake() {
    if (wakePipe[0] < 0) return;
    char bytes[64];
    while (sys.readBytes(wakePipe[0], bytes, sizeof bytes) > 0) {
    }
}

int LineQuitSignal() { return quitSignal; }

void NoteNoLoadRuns() {
    loadRunning = 0;
    abandonLoad = 0;
}

bool TakeLoadInterrupt() {
    loadRunning = 1;
    const bool interrupted = abandonLoad != 0;
    abandonLoad = 0;
    return interrupted;
}
