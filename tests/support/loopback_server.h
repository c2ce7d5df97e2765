// A scriptable HTTP server of the tests' own, on 127.0.0.1 at a port the system
// picks. It records every request head (request line and headers) and answers
// each request with the next scripted answer: a list of actions played on the
// connection. The program reaches it as its proxy (http_proxy), so requests
// arrive in absolute form ("GET http://host/path HTTP/1.1"). Unless told to keep
// connections alive, it closes each connection once its answer is played, so
// that every request of a test comes on a connection of its own.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace loopback {

// One step of an answer.
struct Action {
    enum class Kind { send, sendSlowly, sendForever, pause, waitForGate, mark, silence, close, reset };
    Kind kind;
    std::string bytes;
    int milliseconds = 0;
    int gate = 0;
};

Action Send(std::string bytes);
// One byte, then a pause of msPerByte, and so on.
Action SendSlowly(std::string bytes, int msPerByte);
// bytes again and again (msBetween apart) until the client goes away.
Action SendForever(std::string bytes, int msBetween = 0);
Action Pause(int milliseconds);
// Waits until the test opens the gate (Server::OpenGate).
Action WaitForGate(int gate);
// Notes that the answer got here (after what came before it was sent), for
// the test to wait on (Server::AwaitMark).
Action Mark(int mark);
// Sends nothing more; ends when the client closes.
Action SilenceUntilClosed();
Action Close();
// Closes with SO_LINGER 0: the client sees a reset.
Action Reset();

// Played in order; when the last action leaves the connection open, the
// server closes it, or, while it keeps connections alive, waits on it for the
// next request.
using Answer = std::vector<Action>;

// A ready-made response.
struct Reply {
    enum class Framing { contentLength, chunked, untilClose };
    int status = 200;
    std::string body;
    std::vector<std::string> headers;  // extra lines, without CRLF, e.g. "Location: /x"
    Framing framing = Framing::contentLength;
    std::size_t chunkBytes = 0;  // chunked: the size of each chunk, 0 for one chunk
    bool gzip = false;           // body sent gzip-encoded
};

// The status line and headers, through the blank line.
std::string Head(const Reply& reply);
// The body as framed on the wire (encoded first when gzip).
std::string FramedBody(const Reply& reply);
// Head and framed body; an untilClose reply is followed by a close.
Answer Respond(const Reply& reply);

// data as one gzip member.
std::string Gzip(const std::string& data);
// data deflated, with zlib's wrapping (the coding "deflate" names) or without
// it (as many hosts send that coding).
std::string Deflated(const std::string& data, bool wrapped);
// A gzip body that inflates to zeros without end: start once, then segment for
// ever; every segment inflates to another MiB.
struct GzipBomb {
    std::string start;
    std::string segment;
};
GzipBomb MakeGzipBomb();
// The bomb's first mebibytes MiB, gzipped once more: a body for an answer
// that names two codings.
std::string GzipOfGzipBomb(int mebibytes);

// A port on 127.0.0.1 that refuses every connection: bound, never listening.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    std::string ProxyUrl() const;

private:
    int socket_ = -1;
    int port_ = 0;
};

class Server {
public:
    Server();   // listening when it returns
    ~Server();  // ends every connection and its thread
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:PORT", for http_proxy.
    std::string ProxyUrl() const;

    // The answer to the next request that has none yet. A request that finds no
    // answer left has its connection closed.
    void Script(Answer answer);
    void OpenGate(int gate);
    // Waits until an answer has played Mark(mark); false after timeoutMs.
    bool AwaitMark(int mark, int timeoutMs) const;

    // Keeps each connection open after its answer, for the client's next
    // request; from the next answer on.
    void KeepConnectionsAlive();
    // Ends a connection that has waited milliseconds for its next request (or
    // its first), as a host's keep-alive time does.
    void CloseIdleAfter(int milliseconds);

    // Stops listening: until Listen, connections to the port are refused (the
    // port stays this server's), and the connections waiting for a request are
    // ended, as by a host that went away. Those in the middle of an answer go on.
    void Refuse();
    // Listens again after Refuse.
    void Listen();

    // Every request head so far, in arrival order, and the client's port of
    // the connection each came on.
    std::vector<std::string> Requests() const;
    std::vector<int> RequestPorts() const;
    // What the clients sent after their last whole request head, before they
    // closed (a connection the server reads on: KeepConnectionsAlive).
    std::string Stray() const;
    // Connections accepted so far, and the client's port of each, in order.
    // Waits until count connections were accepted in all; false after timeoutMs.
    bool AwaitConnectionsMade(int count, int timeoutMs) const;
    int Connections() const;
    std::vector<int> PeerPorts() const;
    // Waits, at most timeoutMs, until no more than most connections are open
    // (the others closed by the client or the server); false when more still are.
    bool AwaitOpenConnections(std::size_t most, int timeoutMs) const;

private:
    void AcceptLoop();
    void Serve(int connection);
    bool ReadHead(int connection, std::string& head);
    static void AnnounceClose(Action& first);
    bool Play(int connection, const Action& action);  // false: the connection ended
    bool Wait(int milliseconds);                      // false: stopping
    bool SendAll(int connection, const std::string& bytes);
    bool AwaitClose(int connection);
    void EndConnection(int connection, bool reset);

    void StartAccepting();
    void StopAccepting();

    int listener_ = -1;
    int wake_ = -1;         // eventfd, readable once the server stops
    int stopAccepting_ = -1;  // eventfd, readable while Refuse ends the accept loop
    int port_ = 0;
    std::thread acceptor_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    bool keepAlive_ = false;
    int idleMs_ = -1;  // how long a connection may wait for a request; -1: for ever
    std::vector<Answer> answers_;
    std::size_t nextAnswer_ = 0;
    std::set<int> gates_;
    std::set<int> marks_;
    std::vector<std::string> requests_;
    std::string stray_;
    std::set<int> open_;  // connections not yet closed
    std::set<int> idle_;  // connections waiting for a request
    std::vector<std::thread> servers_;
    int connections_ = 0;
    std::vector<int> peerPorts_;
    std::vector<int> requestPorts_;
};

// A proxy that only tunnels: each CONNECT it is sent is answered 200 and joined,
// byte for byte, to the loopback port it was made for, whatever host the
// request names (a TLS host of the test's own, reached as https_proxy).
class Tunnel {
public:
    explicit Tunnel(int targetPort);
    ~Tunnel();
    Tunnel(const Tunnel&) = delete;
    Tunnel& operator=(const Tunnel&) = delete;

    std::string ProxyUrl() const;
    // The CONNECT request heads so far, in arrival order, and the connections accepted.
    std::vector<std::string> Requests() const;
    int Connections() const;

private:
    void AcceptLoop();
    void Join(int client);
    int connections_ = 0;

    int targetPort_;
    int listener_ = -1;
    int wake_ = -1;  // eventfd, readable once the tunnel stops
    int port_ = 0;
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::vector<std::thread> joins_;
};

}  // namespace loopback
