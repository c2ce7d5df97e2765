// The calls of sys.h bound to the C library, the kernel and the CPU.
#include "platform/sys/sys.h"

#include <fcntl.h>
#include <linux/tcp.h>
#include <malloc.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>

#include "platform/sys/cpu_features.h"

namespace {

std::uint64_t SteadyMilliseconds() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool StackBounds(std::uintptr_t* low, std::uintptr_t* high) {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return false;
    void* base = nullptr;
    std::size_t size = 0;
    bool known = pthread_attr_getstack(&attributes, &base, &size) == 0 && base != nullptr && size > 0;
    pthread_attr_destroy(&attributes);
    if (!known) return false;
    *low = reinterpret_cast<std::uintptr_t>(base);
    *high = *low + size;
    return true;
}

// AVX2, with the BMI and POPCNT that the loops also use; the answer of the
// CPU's identification, which also tells whether the system saves the wide
// registers.
bool TcpRoundTripMicroseconds(int socket, std::uint32_t* microseconds) {
    tcp_info info{};
    socklen_t length = sizeof info;
    if (getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) return false;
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

int SocketLocalPort(int socket) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return -1;
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

long WriteBytes(int descriptor, const void* bytes, std::size_t count) {
    const char* at = static_cast<const char*>(bytes);
    std::size_t done = 0;
    while (done < count) {
        ssize_t wrote = ::write(descriptor, at + done, count - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return -1;
        done += static_cast<std::size_t>(wrote);
    }
    return static_cast<long>(done);
}

bool DescriptorIsOpen(int descriptor) { return fcntl(descriptor, F_GETFD) != -1 || errno != EBADF; }

int OpenNullDevice() { return open("/dev/null", O_RDONLY); }

}  // namespace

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
};

SysCalls sys = defaultSysCalls;
