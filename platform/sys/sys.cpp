// The calls of sys.h bound to the C library, the kernel and the CPU.
#include "platform/sys/sys.h"

#include <fcntl.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/tcp.h>
#include <malloc.h>
#include <netdb.h>
#include <poll.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sys/cpu_features.h"

namespace {

// The steady clock's epoch is unspecified, so a single value means nothing by itself: callers
// compare two readings. Fractions of a millisecond are cut off, so 1999 microseconds count as 1.
std::uint64_t SteadyMilliseconds() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// On success *low is the stack's lowest address and *high the one just past its top, as
// pthread_attr_getstack gives the base as the low end. Both are left untouched when the result is
// false.
bool StackBounds(std::uintptr_t* low, std::uintptr_t* high) {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return false;
    void* base = nullptr;
    std::size_t size = 0;
    bool known = pthread_attr_getstack(&attributes, &base, &size) == 0 && base != nullptr && size > 0;
    // pthread_getattr_np may have allocated memory inside the attributes, so they are destroyed
    // before either outcome returns.
    pthread_attr_destroy(&attributes);
    if (!known) return false;
    *low = reinterpret_cast<std::uintptr_t>(base);
    *high = *low + size;
    return true;
}

// The connection's least round trip the kernel has measured (TCP_INFO), or its
// smoothed one where it keeps no least.
bool TcpRoundTripMicroseconds(int socket, std::uint32_t* microseconds) {
    tcp_info info{};
    socklen_t length = sizeof info;
    if (getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) return false;
    // The kernel sets length to the bytes it filled in, and an older one knows a shorter tcp_info.
    // A field counts only when length reaches past its end; a zero means no measurement, and the
    // smoothed value is tried next.
    if (length >= offsetof(tcp_info, tcpi_min_rtt) + sizeof info.tcpi_min_rtt && info.tcpi_min_rtt != 0) {
        *microseconds = info.tcpi_min_rtt;
        return true;
    }
    if (length < offsetof(tcp_info, tcpi_rtt) + sizeof info.tcpi_rtt || info.tcpi_rtt == 0) return false;
    *microseconds = info.tcpi_rtt;
    return true;
}

int SetSocketOption(int socket, int level, int option, int value) {
    return setsockopt(socket, level, option, &value, sizeof value) == 0 ? 0 : -1;
}

// The family the kernel reports decides which address layout is read. Ports are stored in network
// order: the bytes 0x1F 0x90 come back as 8080. A socket that is not bound yet gives 0, not -1.
int SocketLocalPort(int socket) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return -1;
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

// One write may take less than it was given, as a pipe or terminal can: of 10 bytes the first call
// may take 6, and the next starts at offset 6 with 4 to go. A failure after some bytes went out
// still gives -1, without saying how many did.
long WriteBytes(int descriptor, const void* bytes, std::size_t count) {
    const char* at = static_cast<const char*>(bytes);
    std::size_t done = 0;
    while (done < count) {
        ssize_t wrote = ::write(descriptor, at + done, count - done);
        if (wrote < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as a failure too, since retrying it could loop without end.
        if (wrote <= 0) return -1;
        done += static_cast<std::size_t>(wrote);
    }
    return static_cast<long>(done);
}

// The signals whose handling a started program begins with at their default,
// whatever this program set: those it ignores or handles.
constexpr int kSignalsReset[] = {SIGINT, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU,
                                 SIGHUP, SIGTERM, SIGWINCH, SIGCHLD, SIGCONT, SIGALRM};

// Each preparation step runs only while ready still holds, so one failure skips the rest and the
// spawn, yet both objects are destroyed on the way out. The caller passes the id to ProgramEnded
// later, which collects the ended process.
int StartProgram(const char* const* arguments, bool withTerminal) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) return -1;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    bool ready = true;
    // The three opens come before the close of everything from 3 up, and file actions run in the
    // order added. With the terminal kept, no action is added for 0 to 2 and the child inherits
    // them as they are.
    if (!withTerminal)
        for (int descriptor : {0, 1, 2})
            ready = ready && posix_spawn_file_actions_addopen(&actions, descriptor, "/dev/null",
                                                              descriptor == 0 ? O_RDONLY : O_WRONLY, 0) == 0;
    // The connections and pipes of this program stay its own.
    ready = ready && posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0;
    sigset_t reset, none;
    sigemptyset(&reset);
    sigemptyset(&none);
    // Exec turns handled signals back to their default by itself but leaves ignored ones ignored,
    // and it keeps the signal mask; hence both the reset set and the empty mask.
    for (int signal : kSignalsReset) sigaddset(&reset, signal);
    // The set and the mask take effect only through the two flags; without them posix_spawnp would
    // disregard both.
    ready = ready && posix_spawnattr_setsigdefault(&attributes, &reset) == 0 &&
            posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0;
    pid_t process = -1;
    // posix_spawnp returns its error as a number, and the process id is unspecified then, so it is
    // put back to -1. The cast only fits the C signature: the argument texts are not modified.
    if (ready && posix_spawnp(&process, arguments[0], &actions, &attributes, const_cast<char* const*>(arguments),
                              environ) != 0)
        process = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return ready ? process : -1;
}

// Collects the process when it has ended, which frees its id for reuse, so an id should not be
// asked about again after a result other than -1. An exit status of 3 gives 3; an end by SIGKILL
// (9) gives 137.
int ProgramEnded(int process, bool wait) {
    for (;;) {
        int status = 0;
        pid_t ended = waitpid(process, &status, wait ? 0 : WNOHANG);
        if (ended == process) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (ended < 0 && errno == EINTR) continue;
        // Without wait, waitpid gives 0 while the process runs, which becomes -1 here.
        return ended < 0 ? 0 : -1;  // not a child of ours (any more): nothing to wait for
    }
}

// Asks the kernel for the addresses there are now, which come as a dump's
// messages; unasked, the watch still hears what changes.
void AskForAddresses(int watch) {
    struct {
        nlmsghdr head;
        ifaddrmsg body;
    } ask{};
    // The request is the 16-byte header and the 8-byte body, 24 bytes in all, and nlmsg_len counts
    // the header too.
    ask.head.nlmsg_len = sizeof ask;
    ask.head.nlmsg_type = RTM_GETADDR;
    ask.head.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    ask.head.nlmsg_seq = 1;
    // AF_UNSPEC asks for the addresses of every family in one dump, IPv4 and IPv6 alike.
    ask.body.ifa_family = AF_UNSPEC;
    send(watch, &ask, sizeof ask, MSG_DONTWAIT);
}

// The socket joins its groups before the dump is asked for, so an address that changes in between
// is still heard; the other order would leave a gap. The caller owns the descriptor returned.
int OpenRouteWatch(unsigned groups) {
    int watch = socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (watch < 0) return -1;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = groups;
    if (bind(watch, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(watch);
        return -1;
    }
    AskForAddresses(watch);
    return watch;
}

long ReadRouteWatch(int watch, void* buffer, std::size_t size) {
    for (;;) {
        ssize_t got = recv(watch, buffer, size, MSG_DONTWAIT);
        if (got >= 0) return static_cast<long>(got);
        if (errno == EINTR) continue;
        // ENOBUFS says the queue overflowed, not that the socket is broken: it stays usable, and
        // the fresh dump makes up for the addresses missed. The caller should drop what it knew
        // and build it again from that dump.
        if (errno == ENOBUFS) {
            AskForAddresses(watch);
            return kRouteMessagesLost;
        }
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    }
}

// The lookups under way (getaddrinfo_a), a few at most: their handles index it.
struct Lookup {
    // Set from StartResolve until Resolved hands over the result or gives the handle up; the
    // slot's number may then be given out again.
    bool used = false;
    addrinfo* numeric = nullptr;  // a numeric address, found at once
    // The resolver works on this request, and through it on host, port and hints, after
    // StartResolve has returned. The slot must therefore neither move nor be reset while a lookup
    // runs.
    gaicb request{};
    std::string host, port;
    addrinfo hints{};
};
// A handle is an index here, 0 to 3. With all four in use a fifth StartResolve gives -1. No lock
// guards the slots.
Lookup lookups[4];

// Takes the first free slot and tries the host as a numeric address, which needs no name server
// and so does not wait. Only a real name goes on to getaddrinfo_a. The caller must follow a handle
// with Resolved until that returns something other than 0, or the slot stays taken.
int StartResolve(const char* host, const char* port) {
    for (int handle = 0; handle < static_cast<int>(sizeof lookups / sizeof lookups[0]); ++handle) {
        Lookup& lookup = lookups[handle];
        if (lookup.used) continue;
        lookup = Lookup{};
        lookup.used = true;
        // Copied because the caller's texts may be gone before the lookup ends; the request below
        // points into these copies.
        lookup.host = host;
        lookup.port = port;
        lookup.hints.ai_socktype = SOCK_STREAM;
        lookup.hints.ai_flags = AI_ADDRCONFIG;
        addrinfo numericOnly{};
        numericOnly.ai_socktype = SOCK_STREAM;
        numericOnly.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
        if (getaddrinfo(host, port, &numericOnly, &lookup.numeric) == 0) return handle;
        lookup.numeric = nullptr;
        lookup.request.ar_name = lookup.host.c_str();
        lookup.request.ar_service = lookup.port.c_str();
        lookup.request.ar_request = &lookup.hints;
        gaicb* list[] = {&lookup.request};
        sigevent none{};
        // No signal or thread announces the end of the lookup; Resolved polls for it with
        // gai_error.
        none.sigev_notify = SIGEV_NONE;
        if (getaddrinfo_a(GAI_NOWAIT, list, 1, &none) != 0) {
            lookup.used = false;
            return -1;
        }
        return handle;
    }
    return -1;
}

// Gives 0 while the slot stays in use; other results for a valid handle free the list and the
// slot. Just the first address of the list is handed out. One longer than length counts as not
// found: a 28-byte IPv6 address into a 16-byte buffer gives -1.
int Resolved(int handle, void* address, int length) {
    if (handle < 0 || handle >= static_cast<int>(sizeof lookups / sizeof lookups[0]) || !lookups[handle].used) return -1;
    Lookup& lookup = lookups[handle];
    addrinfo* result = lookup.numeric;
    if (result == nullptr) {
        int state = gai_error(&lookup.request);
        if (state == EAI_INPROGRESS) {
            if (length >= 0) return 0;
            // A lookup a resolver thread has already taken up cannot be cancelled, and the slot
            // must outlive it. So 0 keeps the handle, and the caller gives it up again later.
            if (gai_cancel(&lookup.request) != EAI_CANCELED) return 0;  // it ends on its own: asked again later
            state = gai_error(&lookup.request);
        }
        result = lookup.request.ar_result;
        // A negative length makes the copy below be skipped, so failed, cancelled and given-up
        // lookups share the one path that releases the slot.
        if (state != 0) length = -1;  // nothing found
    }
    int found = -1;
    if (result != nullptr && length >= 0 && static_cast<int>(result->ai_addrlen) <= length) {
        std::memcpy(address, result->ai_addr, result->ai_addrlen);
        found = static_cast<int>(result->ai_addrlen);
    }
    if (result != nullptr) freeaddrinfo(result);
    lookup.used = false;
    return found;
}

int StartConnect(const void* address, int length) {
    const auto* peer = static_cast<const sockaddr*>(address);
    int connection = socket(peer->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (connection < 0) return -1;
    // EINPROGRESS is the usual answer of a non-blocking connect: the handshake goes on by itself,
    // and SocketState tells later how it ended.
    if (connect(connection, peer, static_cast<socklen_t>(length)) != 0 && errno != EINPROGRESS) {
        close(connection);
        return -1;
    }
    return connection;
}

// Polls with a zero timeout, so it does not wait. A connection made ahead has asked for nothing
// yet, so readable bytes or a close by the peer rule it out, even when it could still be written
// to.
int SocketState(int connection) {
    pollfd wait{connection, POLLOUT | POLLIN | POLLRDHUP, 0};
    if (poll(&wait, 1, 0) < 0) return -1;
    if ((wait.revents & (POLLERR | POLLHUP | POLLRDHUP | POLLNVAL | POLLIN)) != 0) return -1;
    if ((wait.revents & POLLOUT) == 0) return 0;
    // Writable only means that the connect has ended; SO_ERROR tells whether it succeeded. Reading
    // it also clears it.
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(connection, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) return -1;
    return 1;
}

// getpeername reports the address's full size, so a result above length means the address in the
// buffer was cut short.
int PeerAddress(int connection, void* address, int length) {
    socklen_t size = static_cast<socklen_t>(length);
    if (getpeername(connection, static_cast<sockaddr*>(address), &size) != 0) return 0;
    return static_cast<int>(size);
}

int OpenSocket(int family, int type, int protocol) { return socket(family, type, protocol); }

long ReadBytes(int descriptor, void* bytes, std::size_t count) {
    for (;;) {
        const ssize_t got = ::read(descriptor, bytes, count);
        if (got >= 0 || errno != EINTR) return static_cast<long>(got);
    }
}

const char* EnvironmentValue(const char* name) { return std::getenv(name); }

// Only EBADF means closed; a different failure of fcntl still counts as open.
bool DescriptorIsOpen(int descriptor) { return fcntl(descriptor, F_GETFD) != -1 || errno != EBADF; }

int OpenNullDevice() { return open("/dev/null", O_RDONLY); }

bool IsTerminal(int descriptor) { return isatty(descriptor) == 1; }

// When several are ready at once the lowest index wins, so the order of descriptors is their
// priority. At most eight are watched.
int AwaitOneReadable(const int* descriptors, int count, int timeoutMs) {
    constexpr int kMost = 8;
    pollfd waits[kMost];
    count = std::min(count, kMost);
    for (int i = 0; i < count; ++i) waits[i] = {descriptors[i], POLLIN, 0};
    for (;;) {
        const int ready = poll(waits, static_cast<nfds_t>(count), timeoutMs);
        if (ready == 0) return -1;
        if (ready < 0 && errno == EINTR) continue;  // the handler's wake pipe says what came
        // An end or an error sets revents as well, without POLLIN being asked for, so the caller's
        // read finds out which it was. Negative entries are passed over by poll.
        for (int i = 0; i < count; ++i)
            if (waits[i].fd >= 0 && waits[i].revents != 0) return i;
        return 0;  // poll failed: let the read of the first say what is wrong
    }
}

int HandleSignal(int signal, void (*handler)(int), struct sigaction* previous) {
    // Here previous is read, not filled in: it must hold the action an earlier call with a handler
    // stored there.
    if (handler == nullptr) return sigaction(signal, previous, nullptr);
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    return sigaction(signal, &action, previous);
}

int MakeWakePipe(int ends[2]) { return pipe2(ends, O_CLOEXEC | O_NONBLOCK); }

}  // namespace

// Designated initialisers must follow the order of SysCalls' members, and an entry left out would
// be a null pointer, so a new call needs a line at the matching place.
const SysCalls defaultSysCalls = {
    .allocate = std::malloc,
    .release = std::free,
    .mallopt = mallopt,
    .mallocTrim = malloc_trim,
    .stackBounds = StackBounds,
    .madvise = madvise,
    .nowMilliseconds = SteadyMilliseconds,
    .cpuHasAvx2 = CpuRunsAvx2Loops,
    .tcpRoundTripMicroseconds = TcpRoundTripMicroseconds,
    .setSocketOption = SetSocketOption,
    .socketLocalPort = SocketLocalPort,
    .closeSocket = close,
    .writeBytes = WriteBytes,
    .descriptorIsOpen = DescriptorIsOpen,
    .openNullDevice = OpenNullDevice,
    .openRouteWatch = OpenRouteWatch,
    .readRouteWatch = ReadRouteWatch,
    .startResolve = StartResolve,
    .resolved = Resolved,
    .startConnect = StartConnect,
    .socketState = SocketState,
    .peerAddress = PeerAddress,
    .openSocket = OpenSocket,
    .readBytes = ReadBytes,
    .environmentValue = EnvironmentValue,
    .startProgram = StartProgram,
    .programEnded = ProgramEnded,
    .awaitOneReadable = AwaitOneReadable,
    .isTerminal = IsTerminal,
    .handleSignal = HandleSignal,
    .makeWakePipe = MakeWakePipe,
};

// Objects of one source file are initialised in the order they are defined, so the default table
// has to stay above this copy.
SysCalls sys = defaultSysCalls;
