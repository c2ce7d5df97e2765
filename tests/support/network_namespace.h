// A network namespace of a test's own, for the calling thread, with only
// loopback, up: the servers, the programs and the rules the thread starts while
// it lives are in it, so that the network's quiet failures can be made there
// (packets dropped below TCP, with nftables) without touching the machine's.
// The thread goes back to its own namespace as it ends. Made only where the
// process may (root, or the capabilities to make a namespace and to change
// its firewall) and nft is installed: Made() says, Why() says why not.
#pragma once

#include <string>

class NetworkNamespace {
public:
    NetworkNamespace();
    ~NetworkNamespace();
    NetworkNamespace(const NetworkNamespace&) = delete;
    NetworkNamespace& operator=(const NetworkNamespace&) = delete;

    bool Made() const { return made_; }
    const std::string& Why() const { return why_; }

    // From now on, every packet of the loopback connection whose client end is
    // clientPort is dropped, both ways, before it reaches the other end's TCP:
    // nothing is acknowledged, nothing refused. False, with why, when nft refused.
    bool DropConnection(int clientPort, std::string& why);

    // From now on, the first packet of every handshake toward serverPort is
    // dropped (the kernel sends it again a second later, and again), until
    // LetHandshakesThrough, which also ends DropConnection's rules. False, with
    // why, when nft refused.
    bool HoldHandshakes(int serverPort, std::string& why);
    bool LetHandshakesThrough(std::string& why);
    // Waits, at most timeoutMs, until a connection toward serverPort is still
    // connecting in the namespace: the client's port of it, or -1.
    int AwaitHandshakeHeld(int serverPort, int timeoutMs) const;

    // Gives the loopback label (lo, or an alias label such as lo:1) address
    // (IPv4, dotted) as its one address; 0.0.0.0 takes the label's away. The
    // kernel tells it as a network change (an address came or went). False
    // when the system refused.
    bool SetLoopbackAddress(const char* label, const char* address);

private:
    int original_ = -1;  // the thread's namespace before, to go back to
    bool made_ = false;
    std::string why_;
};
