// quenvale-byte-relay --to PORT [--listen PORT]: a TCP relay on loopback that
// counts the bytes on the wire. It listens on 127.0.0.1 (at a port the system
// picks unless told), prints "listening on 127.0.0.1:PORT", and relays each
// connection it accepts, one at a time, to 127.0.0.1:PORT of --to. When a
// connection ends it prints "connection N: U bytes up, D bytes down" (up: from
// the client; down: to it) on standard output. Loopback only, by construction.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: quenvale-byte-relay --to PORT [--listen PORT]\n");
    return 2;
}

bool ReadPort(const char* text, int& port) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != 0 || value < 0 || value > 65535) return false;
    port = static_cast<int>(value);
    return true;
}

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return address;
}

// Sends all of bytes; false when the peer is gone.
bool SendAll(int socket, const char* bytes, std::size_t count) {
    while (count > 0) {
        ssize_t sent = send(socket, bytes, count, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        bytes += sent;
        count -= static_cast<std::size_t>(sent);
    }
    return true;
}

// Relays between client and upstream until either side ends; counts each way.
void Relay(int client, int upstream, long long& up, long long& down) {
    char buffer[65536];
    bool clientOpen = true, upstreamOpen = true;
    while (clientOpen && upstreamOpen) {
        pollfd fds[2] = {{client, POLLIN, 0}, {upstream, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        for (int side = 0; side < 2; ++side) {
            if (fds[side].revents == 0) continue;
            int from = side == 0 ? client : upstream;
            int to = side == 0 ? upstream : client;
            ssize_t got = recv(from, buffer, sizeof buffer, 0);
            if (got <= 0 || !SendAll(to, buffer, static_cast<std::size_t>(got))) {
                // One side is done: pass the end on and drain what the other still sends.
                shutdown(to, SHUT_WR);
                (side == 0 ? clientOpen : upstreamOpen) = false;
                continue;
            }
            (side == 0 ? up : down) += got;
        }
    }
    // The other direction may still carry bytes (a response after the client's end).
    int from = clientOpen ? client : upstream;
    int to = clientOpen ? upstream : client;
    long long& count = clientOpen ? up : down;
    for (;;) {
        ssize_t got = recv(from, buffer, sizeof buffer, 0);
        if (got <= 0 || !SendAll(to, buffer, static_cast<std::size_t>(got))) break;
        count += got;
    }
}

}  // namespace

int main(int argc, char** argv) {
    int target = -1, listenPort = 0;
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        if (i + 1 >= argc) return Usage();
        if (flag == "--to" && ReadPort(argv[++i], target)) continue;
        if (flag == "--listen" && ReadPort(argv[++i], listenPort)) continue;
        return Usage();
    }
    if (target <= 0) return Usage();

    int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(listenPort);
    socklen_t length = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 16) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::perror("quenvale-byte-relay: listen");
        return 1;
    }
    std::printf("listening on 127.0.0.1:%d\n", ntohs(address.sin_port));
    std::fflush(stdout);

    for (long connection = 1;; ++connection) {
        int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (errno == EINTR) continue;
            std::perror("quenvale-byte-relay: accept");
            return 1;
        }
        int upstream = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in to = Loopback(target);
        long long up = 0, down = 0;
        if (upstream >= 0 && connect(upstream, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0)
            Relay(client, upstream, up, down);
        if (upstream >= 0) close(upstream);
        close(client);
        std::printf("connection %ld: %lld bytes up, %lld bytes down\n", connection, up, down);
        std::fflush(stdout);
    }
}
