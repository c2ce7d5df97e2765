#include "tests/support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace loopback {

namespace {

// ReadHead gives up at this size, so a client that never sends a blank line cannot make the head
// grow without end.
constexpr std::size_t kLongestHead = 1 << 20;

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

// Chunk sizes are written in hexadecimal: 26 becomes "1a".
std::string Hex(std::size_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "%zx", value);
    return text;
}

std::string Encoded(const Reply& reply) { return reply.gzip ? Gzip(reply.body) : reply.body; }

// Deflates input into a gzip stream under way, with the given flush.
void Deflate(z_stream& stream, const std::string& input, int flush, std::string& output) {
    // zlib's input pointer is not const by default, but deflate only reads through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
    char block[16384];
    // A completely filled block may mean more output is waiting, so the loop runs until one has
    // room left. If the output ended exactly at the block's edge, the extra call makes no progress
    // and returns Z_BUF_ERROR, which is harmless and not treated as a failure.
    do {
        stream.next_out = reinterpret_cast<Bytef*>(block);
        stream.avail_out = sizeof block;
        if (deflate(&stream, flush) == Z_STREAM_ERROR) throw std::runtime_error("deflate");
        output.append(block, sizeof block - stream.avail_out);
    } while (stream.avail_out == 0);
}

// A socket bound to 127.0.0.1 at a port the system picks; returns the port.
int BindLoopback(int socket) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system for a free port; getsockname then reads back which one it gave.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("bind");
    return ntohs(address.sin_port);
}

std::string LoopbackUrl(int port) { return "http://127.0.0.1:" + std::to_string(port); }

// A compressor of windowBits: 15 + 16 gzip, 15 zlib's wrapping, -15 raw deflate.
void StartDeflate(z_stream& stream, int level, int windowBits) {
    stream = z_stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
}

void StartGzip(z_stream& stream, int level) { StartDeflate(stream, level, 15 + 16); }

}  // namespace

Action Send(std::string bytes) { return {Action::Kind::send, std::move(bytes)}; }
Action SendSlowly(std::string bytes, int msPerByte) {
    return {Action::Kind::sendSlowly, std::move(bytes), msPerByte};
}
Action SendForever(std::string bytes, int msBetween) {
    return {Action::Kind::sendForever, std::move(bytes), msBetween};
}
Action Pause(int milliseconds) { return {Action::Kind::pause, {}, milliseconds}; }
Action WaitForGate(int gate) { return {Action::Kind::waitForGate, {}, 0, gate}; }

Action Mark(int mark) { return {Action::Kind::mark, {}, 0, mark}; }
Action SilenceUntilClosed() { return {Action::Kind::silence}; }
Action Close() { return {Action::Kind::close}; }
Action Reset() { return {Action::Kind::reset}; }

namespace {

// The status line and headers for a body of encodedLength bytes as sent.
std::string HeadFor(const Reply& reply, std::size_t encodedLength) {
    std::string head =
        "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
    for (const std::string& line : reply.headers) head += line + "\r\n";
    if (reply.gzip) head += "Content-Encoding: gzip\r\n";
    // Each framing tells the client in its own way where the body ends. With untilClose only the
    // closing of the connection does, so the answer has to end with one.
    switch (reply.framing) {
        case Reply::Framing::contentLength:
            head += "Content-Length: " + std::to_string(encodedLength) + "\r\n";
            break;
        case Reply::Framing::chunked:
            head += "Transfer-Encoding: chunked\r\n";
            break;
        case Reply::Framing::untilClose:
            head += "Connection: close\r\n";
            break;
    }
    return head + "\r\n";
}

// The encoded body as framed on the wire.
std::string Framed(const Reply& reply, std::string body) {
    if (reply.framing != Reply::Framing::chunked) return body;
    std::string framed;
    // With chunkBytes 2, "hello" goes out as chunks of 2, 2 and 1 bytes and then the zero chunk.
    // An empty body makes the step 0, but the loop is not entered and only the zero chunk is sent.
    std::size_t step = reply.chunkBytes == 0 ? body.size() : reply.chunkBytes;
    for (std::size_t at = 0; at < body.size(); at += step) {
        std::string piece = body.substr(at, step);
        framed += Hex(piece.size()) + "\r\n" + piece + "\r\n";
    }
    return framed + "0\r\n\r\n";
}

}  // namespace

std::string Head(const Reply& reply) {
    // The length appears only in a contentLength head, so the other framings skip encoding the
    // body.
    std::size_t length = reply.framing == Reply::Framing::contentLength ? Encoded(reply).size() : 0;
    return HeadFor(reply, length);
}

std::string FramedBody(const Reply& reply) { return Framed(reply, Encoded(reply)); }

// Encodes the body once: many cases build their answers when the tests are listed.
Answer Respond(const Reply& reply) {
    std::string body = Encoded(reply);
    // Must come before the body is moved from in the next statement, since the head needs its
    // size.
    std::string head = HeadFor(reply, body.size());
    Answer answer{Send(head + Framed(reply, std::move(body)))};
    // Said outright because a server that keeps connections alive would otherwise hold this one
    // open, and the client would wait for the body's end.
    if (reply.framing == Reply::Framing::untilClose) answer.push_back(Close());
    return answer;
}

std::string Gzip(const std::string& data) {
    z_stream stream;
    // The quickest level: most cases are built when the tests are listed, in every run.
    StartGzip(stream, 1);
    std::string output;
    Deflate(stream, data, Z_FINISH, output);
    deflateEnd(&stream);
    return output;
}

std::string Deflated(const std::string& data, bool wrapped) {
    z_stream stream;
    StartDeflate(stream, 1, wrapped ? 15 : -15);
    std::string output;
    Deflate(stream, data, Z_FINISH, output);
    deflateEnd(&stream);
    return output;
}

GzipBomb MakeGzipBomb() {
    // After a full flush the compressor starts afresh, so a MiB of zeros
    // compresses to the same bytes every time after the first.
    const std::string zeros(1 << 20, '\0');
    z_stream stream;
    StartGzip(stream, 9);
    GzipBomb bomb;
    // The first output also carries the gzip header, which may appear only once; the second is
    // pure compressed data and can be repeated. Z_FINISH is never used, so neither part ends the
    // stream.
    Deflate(stream, zeros, Z_FULL_FLUSH, bomb.start);
    Deflate(stream, zeros, Z_FULL_FLUSH, bomb.segment);
    deflateEnd(&stream);
    return bomb;
}

std::string GzipOfGzipBomb(int mebibytes) {
    const GzipBomb bomb = MakeGzipBomb();
    z_stream stream;
    StartGzip(stream, 9);
    std::string output;
    Deflate(stream, bomb.start, Z_NO_FLUSH, output);
    for (int i = 1; i < mebibytes; ++i) Deflate(stream, bomb.segment, Z_NO_FLUSH, output);
    Deflate(stream, "", Z_FINISH, output);
    deflateEnd(&stream);
    return output;
}

Server::Server() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    wake_ = eventfd(0, EFD_CLOEXEC);
    stopAccepting_ = eventfd(0, EFD_CLOEXEC);
    if (listener_ < 0 || wake_ < 0 || stopAccepting_ < 0) throw std::runtime_error("socket");
    // So that Refuse and Listen can bind the same port again.
    int on = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    port_ = BindLoopback(listener_);
    StartAccepting();
}

// Call only when no accept thread runs: assigning to a std::thread that is still joinable ends the
// program.
void Server::StartAccepting() {
    if (listen(listener_, 16) != 0) throw std::runtime_error("listen");
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

// The join comes before the read, as the loop must still find the eventfd readable. Reading sets
// the counter back to zero; otherwise the loop started by the next Listen would return at once.
void Server::StopAccepting() {
    std::uint64_t one = 1;
    if (write(stopAccepting_, &one, sizeof one) != sizeof one) std::abort();
    acceptor_.join();
    std::uint64_t count = 0;
    if (read(stopAccepting_, &count, sizeof count) != sizeof count) std::abort();
}

void Server::Refuse() {
    if (!acceptor_.joinable()) return;
    StopAccepting();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (int connection : idle_) shutdown(connection, SHUT_RDWR);
    }
    // A bound socket that does not listen refuses every connection to its port.
    close(listener_);
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) throw std::runtime_error("socket");
    int on = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port_));
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("bind again");
}

void Server::Listen() {
    if (!acceptor_.joinable()) StartAccepting();
}

// Wakes every thread from whatever it may be blocked in, then joins. The lock is released before
// the joins because ending a connection takes it.
Server::~Server() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // shutdown makes a blocked recv or send return but keeps the descriptor valid; the
        // connection's own thread still closes it.
        for (int connection : open_) shutdown(connection, SHUT_RDWR);
    }
    changed_.notify_all();
    std::uint64_t one = 1;
    // Nobody reads this eventfd, so it stays readable and wakes every poll, present or future.
    if (write(wake_, &one, sizeof one) != sizeof one) std::abort();
    // Joined before the connection threads, because the accept thread is what adds to servers_.
    if (acceptor_.joinable()) acceptor_.join();
    for (std::thread& server : servers_) server.join();
    close(listener_);
    close(wake_);
    close(stopAccepting_);
}

std::string Server::ProxyUrl() const { return LoopbackUrl(port_); }

RefusingPort::RefusingPort() {
    socket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) throw std::runtime_error("socket");
    port_ = BindLoopback(socket_);
}

RefusingPort::~RefusingPort() { close(socket_); }

std::string RefusingPort::ProxyUrl() const { return LoopbackUrl(port_); }

void Server::Script(Answer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.push_back(std::move(answer));
}

void Server::OpenGate(int gate) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A gate stays open once opened, so a WaitForGate reached later passes at once.
        gates_.insert(gate);
    }
    changed_.notify_all();
}

bool Server::AwaitMark(int mark, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return marks_.count(mark) != 0; });
}

std::vector<std::string> Server::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::string Server::Stray() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return stray_;
}

int Server::Connections() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return connections_;
}

std::vector<int> Server::PeerPorts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return peerPorts_;
}

std::vector<int> Server::RequestPorts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requestPorts_;
}

void Server::AcceptLoop() {
    for (;;) {
        pollfd fds[3] = {{listener_, POLLIN, 0}, {wake_, POLLIN, 0}, {stopAccepting_, POLLIN, 0}};
        if (poll(fds, 3, -1) < 0 && errno != EINTR) return;
        if (fds[1].revents != 0 || fds[2].revents != 0) return;
        if ((fds[0].revents & POLLIN) == 0) continue;
        sockaddr_in peer{};
        socklen_t peerLength = sizeof peer;
        int connection = accept4(listener_, reinterpret_cast<sockaddr*>(&peer), &peerLength, SOCK_CLOEXEC);
        if (connection < 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) {
            close(connection);
            return;
        }
        ++connections_;
        changed_.notify_all();
        peerPorts_.push_back(ntohs(peer.sin_port));
        open_.insert(connection);
        idle_.insert(connection);  // from its accept on, until its request comes
        servers_.emplace_back([this, connection] { Serve(connection); });
    }
}

void Server::Serve(int connection) {
    std::string head;
    for (bool first = true;; first = false) {
        if (!first) {
            std::lock_guard<std::mutex> lock(mutex_);
            idle_.insert(connection);
        }
        const bool read = ReadHead(connection, head);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            idle_.erase(connection);
        }
        if (!read) {
            std::lock_guard<std::mutex> lock(mutex_);
            stray_ += head;
            break;
        }
        Answer answer;
        sockaddr_in peer{};
        socklen_t peerLength = sizeof peer;
        const int port = getpeername(connection, reinterpret_cast<sockaddr*>(&peer), &peerLength) == 0
                             ? ntohs(peer.sin_port)
                             : -1;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(head);
            requestPorts_.push_back(port);
            if (nextAnswer_ == answers_.size()) break;
            answer = answers_[nextAnswer_++];
            if (!keepAlive_ && !answer.empty()) AnnounceClose(answer.front());
        }
        for (const Action& action : answer)
            if (!Play(connection, action)) return;
        std::lock_guard<std::mutex> lock(mutex_);
        if (!keepAlive_) break;
    }
    EndConnection(connection, false);
}

void Server::KeepConnectionsAlive() {
    std::lock_guard<std::mutex> lock(mutex_);
    keepAlive_ = true;
}

void Server::CloseIdleAfter(int milliseconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    idleMs_ = milliseconds;
}

bool Server::AwaitConnectionsMade(int count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return connections_ >= count; });
}

bool Server::AwaitOpenConnections(std::size_t most, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // EndConnection notifies after each close, so the count is checked again then instead of by
    // polling.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return open_.size() <= most; });
}

// Reads one request head, through its blank line; false when the client closed
// first, the head grew too long or the server is stopping.
bool Server::ReadHead(int connection, std::string& head) {
    head.clear();
    char byte;
    int idleMs = -1;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        idleMs = idleMs_;
    }
    if (idleMs >= 0) {
        pollfd wait{connection, POLLIN, 0};
        if (poll(&wait, 1, idleMs) == 0) return false;  // idle too long: ended
    }
    while (head.size() < kLongestHead) {
        // One byte at a time, so the next request's bytes stay in the socket.
        ssize_t got = recv(connection, &byte, 1, 0);
        if (got <= 0) return false;
        head += byte;
        if (head.size() >= 4 && head.compare(head.size() - 4, 4, "\r\n\r\n") == 0) return true;
    }
    return false;
}

// A server that ends each connection after its answer says so in the answer's
// head, as HTTP/1.1 asks of it: a client never sends its next request on a
// connection about to close (which it may send once more, or give up).
void Server::AnnounceClose(Action& first) {
    if (first.kind != Action::Kind::send || first.bytes.rfind("HTTP/1.1 ", 0) != 0) return;
    std::size_t end = first.bytes.find("\r\n\r\n");
    if (end == std::string::npos) return;
    std::string head = first.bytes.substr(0, end + 2);
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (head.find("\r\nconnection:") != std::string::npos) return;
    first.bytes.insert(end + 2, "Connection: close\r\n");
}

bool Server::Play(int connection, const Action& action) {
    switch (action.kind) {
        case Action::Kind::send:
            if (SendAll(connection, action.bytes)) return true;
            break;
        case Action::Kind::sendSlowly: {
            bool sent = true;
            for (char byte : action.bytes) {
                sent = SendAll(connection, std::string(1, byte)) && Wait(action.milliseconds);
                if (!sent) break;
            }
            if (sent) return true;
            break;
        }
        case Action::Kind::sendForever:
            while (SendAll(connection, action.bytes) && Wait(action.milliseconds)) {
            }
            break;
        case Action::Kind::pause:
            if (Wait(action.milliseconds)) return true;
            break;
        case Action::Kind::waitForGate: {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || gates_.count(action.gate) != 0; });
            if (!stopping_) return true;
            break;
        }
        case Action::Kind::mark: {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                marks_.insert(action.gate);
            }
            changed_.notify_all();
            return true;
        }
        case Action::Kind::silence:
            AwaitClose(connection);
            break;
        case Action::Kind::close:
            break;
        case Action::Kind::reset:
            EndConnection(connection, true);
            return false;
    }
    EndConnection(connection, false);
    return false;
}

bool Server::Wait(int milliseconds) {
    // Handled apart because poll takes a negative timeout as no limit; here it means no pause at
    // all.
    if (milliseconds <= 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        return !stopping_;
    }
    pollfd fd = {wake_, POLLIN, 0};
    // Zero means the time ran out with wake_ still quiet, so the pause was completed.
    return poll(&fd, 1, milliseconds) == 0;
}

bool Server::SendAll(int connection, const std::string& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error instead of a SIGPIPE, which would end the process by
        // default.
        ssize_t sent = send(connection, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        at += static_cast<std::size_t>(sent);
    }
    return true;
}

// Waits until the client closes (anything it sends is dropped) or the server stops.
bool Server::AwaitClose(int connection) {
    char scrap[4096];
    for (;;) {
        pollfd fds[2] = {{connection, POLLIN, 0}, {wake_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR) return false;
        if (fds[1].revents != 0) return false;
        // Hang-ups and errors set revents too, and recv then reports them with a result of zero or
        // less.
        if (fds[0].revents != 0 && recv(connection, scrap, sizeof scrap, 0) <= 0) return true;
    }
}

void Server::EndConnection(int connection, bool reset) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (reset) {
        // Lingering switched on with zero seconds makes close drop unsent data and send a reset,
        // so it must be set before the close.
        linger abrupt = {1, 0};
        setsockopt(connection, SOL_SOCKET, SO_LINGER, &abrupt, sizeof abrupt);
    }
    // Erased and closed under one lock, so the destructor never shuts down a descriptor number
    // that has been closed and reused.
    open_.erase(connection);
    close(connection);
    changed_.notify_all();
}

Tunnel::Tunnel(int targetPort) : targetPort_(targetPort) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    wake_ = eventfd(0, EFD_CLOEXEC);
    if (listener_ < 0 || wake_ < 0) throw std::runtime_error("socket");
    port_ = BindLoopback(listener_);
    if (listen(listener_, 16) != 0) throw std::runtime_error("listen");
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

Tunnel::~Tunnel() {
    std::uint64_t one = 1;
    if (write(wake_, &one, sizeof one) != sizeof one) std::abort();
    acceptor_.join();
    for (std::thread& join : joins_) join.join();
    close(listener_);
    close(wake_);
}

std::string Tunnel::ProxyUrl() const { return LoopbackUrl(port_); }

std::vector<std::string> Tunnel::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

int Tunnel::Connections() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return connections_;
}

void Tunnel::AcceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR) return;
        if (fds[1].revents != 0) return;
        if ((fds[0].revents & POLLIN) == 0) continue;
        int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        ++connections_;
        joins_.emplace_back([this, client] { Join(client); });
    }
}

// Reads the CONNECT head, answers it and copies both ways until either end
// closes or the tunnel stops.
void Tunnel::Join(int client) {
    std::string head;
    char byte;
    while (head.size() < 65536 && (head.size() < 4 || head.compare(head.size() - 4, 4, "\r\n\r\n") != 0)) {
        if (recv(client, &byte, 1, 0) != 1) {
            close(client);
            return;
        }
        head += byte;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(head);
    }
    int target = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(targetPort_));
    const std::string established = "HTTP/1.1 200 Connection established\r\n\r\n";
    if (target < 0 || head.rfind("CONNECT ", 0) != 0 ||
        connect(target, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        send(client, established.data(), established.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(established.size())) {
        if (target >= 0) close(target);
        close(client);
        return;
    }
    char buffer[16384];
    for (;;) {
        pollfd fds[3] = {{client, POLLIN, 0}, {target, POLLIN, 0}, {wake_, POLLIN, 0}};
        if (poll(fds, 3, -1) < 0 && errno != EINTR) break;
        if (fds[2].revents != 0) break;
        bool ended = false;
        for (int side = 0; side < 2 && !ended; ++side) {
            if (fds[side].revents == 0) continue;
            ssize_t got = recv(fds[side].fd, buffer, sizeof buffer, 0);
            ended = got <= 0 || send(fds[1 - side].fd, buffer, static_cast<std::size_t>(got), MSG_NOSIGNAL) != got;
        }
        if (ended) break;
    }
    close(target);
    close(client);
}

}  // namespace loopback
