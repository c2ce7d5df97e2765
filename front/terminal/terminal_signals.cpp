// The terminal front end's signals: flags, the wake pipe and the crash restore.
// The handlers call the kernel directly (write, tcsetattr, raise) rather than
// through the terminal's table of calls: only async-signal-safe calls may run there, and a
// test's stand-in in the table need not be one.
#include "front/terminal/terminal_signals.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "front/terminal/terminal_calls.h"

namespace {

volatile sig_atomic_t loadRunning = 0;   // a transfer wait has asked since the last input wait
volatile sig_atomic_t abandonLoad = 0;   // Ctrl+C came during a load
volatile sig_atomic_t terminalLent = 0;  // another program has the terminal
volatile sig_atomic_t lentProcess = 0;   // that program's process, once started (0: none known)
volatile sig_atomic_t quitSignal = 0;    // the signal that asks the program to end
volatile sig_atomic_t resized = 0;
int wakePipe[2] = {-1, -1};
// Signals the handler notes for the loop: those that end the program (or, with
// SIGINT during a load, give the load up) and SIGWINCH, a new size.
constexpr int kNotedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH};
// Signals that end the program at once, as their default action would, once the
// terminal is restored: the crashes, and every other signal whose default ends
// a process and that the program does not take for its own use (timers, the
// users' signals, resource limits). SIGPIPE is ignored instead (IgnoreBrokenPipes).
constexpr int kEndingSignals[] = {SIGSEGV, SIGBUS,  SIGFPE,    SIGILL,  SIGABRT, SIGTRAP, SIGSYS,
                                  SIGALRM, SIGUSR1, SIGUSR2,   SIGXCPU, SIGXFSZ, SIGVTALRM,
                                  SIGPROF, SIGIO,   SIGSTKFLT, SIGPWR};
// The real-time signals, whose default action ends a process too.
constexpr int kMostRealTimeSignals = 32;
constexpr int kHandled = sizeof kNotedSignals / sizeof kNotedSignals[0] +
                         sizeof kEndingSignals / sizeof kEndingSignals[0] + kMostRealTimeSignals;
struct HandledSignal {
    int signal;
    struct sigaction previous;
};
HandledSignal handled[kHandled];
int handledCount = 0;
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

// Hangs the program the terminal is lent to up, as the terminal's own hang-up
// would; async-signal-safe.
void HangUpLentProgram() {
    if (lentProcess > 0) kill(static_cast<pid_t>(lentProcess), SIGHUP);
}

void OnSignal(int signal) {
    int saved = errno;
    switch (signal) {
        case SIGWINCH:
            resized = 1;
            break;
        // The lent terminal's Ctrl+C and Ctrl+\ are its program's.
        case SIGQUIT:
            if (terminalLent == 0 && quitSignal == 0) quitSignal = SIGQUIT;
            break;
        case SIGINT:
            if (terminalLent != 0) break;
            if (loadRunning != 0) abandonLoad = 1;
            else if (quitSignal == 0) quitSignal = SIGINT;
            break;
        default:
            // SIGTERM and SIGHUP: the program ends, and the program the
            // terminal is lent to, which would hold the end up, is hung up.
            if (quitSignal == 0) quitSignal = signal;
            if (terminalLent != 0) HangUpLentProgram();
            break;
    }
    Wake();
    errno = saved;
}

// Restores the terminal and ends the program by the signal's default action.
void OnEndingSignal(int signal) {
    if (crashLength > 0) {
        ssize_t ignored = write(STDOUT_FILENO, crashBytes, static_cast<std::size_t>(crashLength));
        (void)ignored;
    }
    if (haveCrashModes) tcsetattr(STDIN_FILENO, TCSANOW, &crashModes);
    std::signal(signal, SIG_DFL);
    raise(signal);
}

// Installs handler for signal with flags, keeping the action it replaces.
void Handle(int signal, void (*handler)(int), int flags) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    HandledSignal& slot = handled[handledCount];
    slot.signal = signal;
    if (terminalCalls.sigaction(signal, &action, &slot.previous) == 0) ++handledCount;
}

}  // namespace

void IgnoreBrokenPipes() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    terminalCalls.sigaction(SIGPIPE, &action, nullptr);
}

bool InstallTerminalSignals() {
    if (installed) return true;
    if (terminalCalls.pipe(wakePipe) != 0) {
        wakePipe[0] = wakePipe[1] = -1;
        return false;
    }
    handledCount = 0;
    for (int signal : kNotedSignals) Handle(signal, OnSignal, SA_RESTART);
    for (int signal : kEndingSignals) Handle(signal, OnEndingSignal, SA_RESETHAND);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX && handledCount < kHandled; ++signal)
        Handle(signal, OnEndingSignal, SA_RESETHAND);
    installed = true;
    return true;
}

void RemoveTerminalSignals() {
    if (!installed) return;
    for (int i = 0; i < handledCount; ++i) terminalCalls.sigaction(handled[i].signal, &handled[i].previous, nullptr);
    handledCount = 0;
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

void DrainSignalWake() {
    if (wakePipe[0] < 0) return;
    char bytes[64];
    while (terminalCalls.read(wakePipe[0], bytes, sizeof bytes) > 0) {
    }
}

int QuitSignal() { return quitSignal; }

void NoteTerminalLent(bool lent) {
    lentProcess = 0;
    terminalLent = lent ? 1 : 0;
}

void NoteLentProcess(int process) {
    lentProcess = process;
    // Asked to end before the program had started: it is hung up at once.
    if (quitSignal != 0) HangUpLentProgram();
}

bool TakeResize() {
    if (resized == 0) return false;
    resized = 0;
    return true;
}

void NoteInputWait() {
    loadRunning = 0;
    abandonLoad = 0;
}

LoadSignals TakeLoadSignals() {
    loadRunning = 1;
    const bool interrupted = abandonLoad != 0;
    abandonLoad = 0;
    return {interrupted, quitSignal != 0};
}

void SetCrashRestore(const char* bytes, int length, const struct termios* modes) {
    crashLength = 0;
    if (bytes != nullptr && length > 0 && length <= static_cast<int>(sizeof crashBytes)) {
        std::memcpy(crashBytes, bytes, static_cast<std::size_t>(length));
        crashLength = length;
    }
    haveCrashModes = modes != nullptr;
    if (modes != nullptr) crashModes = *modes;
}
