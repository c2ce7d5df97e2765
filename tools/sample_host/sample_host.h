// The sample board host: serves the sample board over HTTP on a loopback
// address, to origin-form requests and to absolute-form ones as a proxy gets
// them, with the failure paths of the reserved board IDs.
#pragma once

#include <memory>
#include <string>

#include "tools/sample_host/host_options.h"

namespace sample {

class SampleHost {
public:
    explicit SampleHost(HostOptions options);
    ~SampleHost();
    SampleHost(const SampleHost&) = delete;
    SampleHost& operator=(const SampleHost&) = delete;

    // Binds the listening socket and serves on threads of its own. False, with
    // the reason in error, when the address is not loopback or cannot be bound.
    bool Start(std::string& error);
    // The port it listens on (the one picked when asked for port 0).
    int Port() const;
    // "127.0.0.1:PORT", or "[::1]:PORT".
    std::string Endpoint() const;
    // Cuts every transfer still going, stops listening and waits for its threads.
    void Stop();
    // Requests answered so far.
    long RequestCount() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace sample
