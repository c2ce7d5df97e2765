// The terminal front end's signals: flags, the wake pipe and the crash restore.
// The handlers call the kernel directly (write, tcsetattr, raise) rather than
// through the terminal's table of calls: only async-signal-safe calls may run there, and a
// test's stand-in in the table need not be one.
#include "platform/front/terminal/terminal_signals.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/front/terminal/terminal_calls.h"

namespace {

volatile sig_atomic_t loadRunning = 0;   // a transfer wait has asked since the last input wait
volatile sig_atomic_t abandonLoad = 0;   // Ctrl+C came during a load
volatile sig_atomic_t quitSignal = 0;    // the signal that asks the program to end
volatile sig_atomic_t resized = 0;
int wakePipe[2] = {-1, -1};
bool (*transferWaitHook)() = nullptr;

// Signals the handler notes for the loop: those that end the program (or, with
// SIGINT during a load, give the load up) and SIGWINCH, a new size.
constexpr int kNotedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kHandled = sizeof kNotedSignals / sizeof kNotedSignals[0] +
                         sizeof kCrashSignals / sizeof kCrashSignals[0];
// Filled in the order of kEndingSignals, then kCrashSignals; RemoveTerminalSignals must walk the
// same order to give each signal its own handler back.
struct sigaction previous[kHandled];
bool installed = false;

char crashBytes[256];
int crashLength = 0;
struct termios crashModes;
bool haveCrashModes = false;

void Wake() {
    if (wakePipe[1] >= 0) {
        char byte = 1;
        ssize_t ignored = write(wakePipe[1], &byte, 1);
        (void)ignored;
    }
}

void OnSignal(int signal) {
    // write may change errno, and the interrupted code may be about to read it.
    int saved = errno;
    switch (signal) {
        case SIGWINCH:
            resized = 1;
            break;
        case SIGINT:
            if (loadRunning != 0) abandonLoad = 1;
            else if (quitSignal == 0) quitSignal = SIGINT;
            break;
        default:
            // The first ending signal stays: SIGTERM followed by SIGHUP leaves SIGTERM.
            if (quitSignal == 0) quitSignal = signal;
            break;
    }
    Wake();
    errno = saved;
}

void OnCrash(int signal) {
    if (crashLength > 0) {
        ssize_t ignored = write(STDOUT_FILENO, crashBytes, static_cast<std::size_t>(crashLength));
        (void)ignored;
    }
    if (haveCrashModes) tcsetattr(STDIN_FILENO, TCSANOW, &crashModes);
    // The signal is blocked while its own handler runs, so the raised one is delivered with the
    // default action once this returns.
    std::signal(signal, SIG_DFL);
    raise(signal);
}

}  // namespace

bool InstallTerminalSignals() {
    if (installed) return true;
    if (terminalCalls.pipe(wakePipe) != 0) {
        wakePipe[0] = wakePipe[1] = -1;
        return false;
    }
    int slot = 0;
    for (int signal : kNotedSignals) {
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = OnSignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        terminalCalls.sigaction(signal, &action, &previous[slot++]);
    }
    for (int signal : kCrashSignals) {
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = OnCrash;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        terminalCalls.sigaction(signal, &action, &previous[slot++]);
    }
    installed = true;
    return true;
}

void RemoveTerminalSignals() {
    if (!installed) return;
    int slot = 0;
    for (int signal : kNotedSignals) terminalCalls.sigaction(signal, &previous[slot++], nullptr);
    for (int signal : kCrashSignals) terminalCalls.sigaction(signal, &previous[slot++], nullptr);
    installed = false;
    for (int& end : wakePipe) {
        if (end >= 0) close(end);
        end = -1;
    }
    crashLength = 0;
    haveCrashModes = false;
    loadRunning = 0;
    abandonLoad = 0;
    quitSignal = 0;
    resized = 0;
}

int SignalWakeDescriptor() { return wakePipe[0]; }

// Reads until read returns 0 or less, so it relies on an empty pipe not blocking. Drain before
// checking the flags: a signal landing in between then leaves a byte for the next wait.
void DrainSignalWake() {
    if (wakePipe[0] < 0) return;
    char bytes[64];
    while (terminalCalls.read(wakePipe[0], bytes, sizeof bytes) > 0) {
    }
}

int QuitSignal() { return quitSignal; }

bool TakeResize() {
    if (resized == 0) return false;
    resized = 0;
    return true;
}

void NoteInputWait() {
    loadRunning = 0;
    abandonLoad = 0;
}

bool TerminalAbandonsTransfer() {
    loadRunning = 1;
    if (transferWaitHook != nullptr && transferWaitHook()) return true;
    if (abandonLoad != 0) {
        abandonLoad = 0;
        return true;
    }
    return quitSignal != 0;
}

void SetTransferWaitHook(bool (*hook)()) { transferWaitHook = hook; }

// Copies both into static storage, so the caller's buffers may go away. Bytes beyond the buffer's
// 256 are not cut but refused whole: a length of 300 leaves crashLength 0, and only the modes are
// restored.
void SetCrashRestore(const char* bytes, int length, const struct termios* modes) {
    crashLength = 0;
    if (bytes != nullptr && length > 0 && length <= static_cast<int>(sizeof crashBytes)) {
        std::memcpy(crashBytes, bytes, static_cast<std::size_t>(length));
        crashLength = length;
    }
    haveCrashModes = modes != nullptr;
    if (modes != nullptr) crashModes = *modes;
}
