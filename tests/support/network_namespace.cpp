/*
 * Moves the calling thread into a fresh network namespace and causes connection failures there by
 * feeding nft rules to a single output chain. The constructor makes that chain; the later methods
 * add rules to it or flush it, so they depend on Made() being true. A namespace belongs to a
 * thread, so the calls belong on the thread that built the object.
 */
#include "tests/support/network_namespace.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/child_process.h"

namespace {

// Loopback up in the thread's namespace; false when the system refused.
bool BringLoopbackUp() {
    int control = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (control < 0) return false;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    // The flags are read first because SIOCSIFFLAGS replaces the whole set; if the read fails,
    // nothing is written.
    bool up = ioctl(control, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP | IFF_RUNNING);
    up = up && ioctl(control, SIOCSIFFLAGS, &request) == 0;
    close(control);
    return up;
}

#if defined(PQV_NFT)
constexpr const char* kNft = PQV_NFT;
#else
constexpr const char* kNft = nullptr;  // not installed: no namespace is made
#endif

// Runs nft on the rules given on its standard input; false, with why, when it failed.
bool RunNft(const std::string& rules, std::string& why) {
    ChildResult run = RunChild(kNft, {"-f", "-"}, {}, rules, 10000);
    // why is written only on failure, so a caller's earlier text stays after a success.
    if (run.started && !run.timedOut && run.exitStatus == 0) return true;
    why = "nft refused its rules: " + run.errors;
    return false;
}

}  // namespace

NetworkNamespace::NetworkNamespace() {
    if (kNft == nullptr) {
        why_ = "nft is not installed";
        return;
    }
    // Opened before unshare, since afterwards the same path names the new namespace. thread-self
    // matters: /proc/self would give the main thread's.
    original_ = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    if (original_ < 0) {
        why_ = std::string("no handle on this thread's network namespace: ") + std::strerror(errno);
        return;
    }
    if (unshare(CLONE_NEWNET) != 0) {
        why_ = std::string("no network namespace of its own (root is needed): ") + std::strerror(errno);
        return;
    }
    if (!BringLoopbackUp()) {
        why_ = "loopback would not come up in the new namespace";
        return;
    }
    // A table of the test's own, whose output hook sees every loopback packet.
    made_ = RunNft("add table inet pqv_quiet\n"
                   "add chain inet pqv_quiet out { type filter hook output priority 0; policy accept; }\n",
                   why_);
}

NetworkNamespace::~NetworkNamespace() {
    if (original_ < 0) return;
    // Back where the thread was; the namespace goes once nothing is left in it.
    if (setns(original_, CLONE_NEWNET) != 0) std::abort();
    close(original_);
}

bool NetworkNamespace::DropConnection(int clientPort, std::string& why) {
    const std::string port = std::to_string(clientPort);
    // Both ends live in this namespace, so both directions cross the output hook. For client port
    // 40000, sport 40000 matches what the client sends and dport 40000 what the server sends back.
    return RunNft("add rule inet pqv_quiet out tcp sport " + port + " drop\n" +
                      "add rule inet pqv_quiet out tcp dport " + port + " drop\n",
                  why);
}

bool NetworkNamespace::HoldHandshakes(int serverPort, std::string& why) {
    // Matches SYN set with ACK clear, so only a client's opening packet is dropped; connections
    // already established toward serverPort carry on.
    return RunNft("add rule inet pqv_quiet out tcp dport " + std::to_string(serverPort) +
                      " tcp flags & (syn | ack) == syn drop\n",
                  why);
}

// Flushing removes the rules but keeps the chain, so later calls can add to it again.
bool NetworkNamespace::LetHandshakesThrough(std::string& why) { return RunNft("flush chain inet pqv_quiet out\n", why); }

int NetworkNamespace::AwaitHandshakeHeld(int serverPort, int timeoutMs) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The thread's own namespace's sockets: "sl local rem st ...", ports in hex.
        std::ifstream table("/proc/thread-self/net/tcp");
        std::string line;
        // Skips the column headings.
        std::getline(table, line);
        while (std::getline(table, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state;
            fields >> slot >> local >> remote >> state;
            const std::size_t localColon = local.find(':'), remoteColon = remote.find(':');
            // State 02 is SYN_SENT: the client has sent its SYN and has no answer yet.
            if (state != "02" || localColon == std::string::npos || remoteColon == std::string::npos) continue;
            // A remote field of 0100007F:1F90 gives port 8080.
            if (std::stoi(remote.substr(remoteColon + 1), nullptr, 16) == serverPort)
                return std::stoi(local.substr(localColon + 1), nullptr, 16);
        }
        // Checked after the scan, so the table is read at least once even with a timeoutMs of 0.
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool NetworkNamespace::SetLoopbackAddress(const char* label, const char* address) {
    int control = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (control < 0) return false;
    ifreq request{};
    std::strncpy(request.ifr_name, label, IFNAMSIZ - 1);
    auto* in = reinterpret_cast<sockaddr_in*>(&request.ifr_addr);
    in->sin_family = AF_INET;
    // inet_pton returns 1 only for a well-formed address; otherwise the ioctl is skipped and the
    // interface stays as it was.
    const bool set = inet_pton(AF_INET, address, &in->sin_addr) == 1 && ioctl(control, SIOCSIFADDR, &request) == 0;
    close(control);
    return set;
}
