// The board host over TLS, for the HTTP layer's tests: the sample host serving
// TLS with a certificate of the test's own for the build's board host name,
// reached through a tunnelling proxy (https_proxy) as a host on the network
// would be, with the test's authority trusted beside the system's store.
#pragma once

#include <stdlib.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/inet/inet_test_hooks.h"
#include "tests/support/build_hosts.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_certificates.h"
#include "tools/sample_host/sample_host.h"

namespace inettest {

// Which certificate the host shows.
enum class Shown { valid, expired, unknownAuthority };

class TlsBoardHost {
  public:
    // redirectTo, when given: every request is answered with a redirect there.
    explicit TlsBoardHost(Shown shown, std::string redirectTo = "") : certificates_(build::kBoardHost) {
        if (!certificates_.Made()) return;
        sample::HostOptions options = sample::DefaultHostOptions();
        options.tlsCertificate = shown == Shown::valid     ? certificates_.Valid()
                                 : shown == Shown::expired ? certificates_.Expired()
                                                           : certificates_.Unknown();
        options.tlsKey = certificates_.Key();
        options.redirectTo = std::move(redirectTo);
        host_ = std::make_unique<sample::SampleHost>(options);
        if (!host_->Start(why_)) return;
        tunnel_ = std::make_unique<loopback::Tunnel>(host_->Port());
        authority_ = certificates_.Authority();
        inetTestHooks.certificateAuthorities = authority_.c_str();
        setenv("https_proxy", tunnel_->ProxyUrl().c_str(), 1);
    }
    ~TlsBoardHost() {
        inetTestHooks.certificateAuthorities = nullptr;
        unsetenv("https_proxy");
    }
    TlsBoardHost(const TlsBoardHost&) = delete;
    TlsBoardHost& operator=(const TlsBoardHost&) = delete;

    // False, with the reason, when the certificates or the host could not be made.
    bool Ready() const { return tunnel_ != nullptr; }
    std::string Why() const { return certificates_.Made() ? why_ : certificates_.Why(); }
    // The CONNECT requests the tunnel was sent.
    std::vector<std::string> Connects() const { return tunnel_->Requests(); }
    int TunnelConnections() const { return tunnel_->Connections(); }
    long Answered() const { return host_->RequestCount(); }

  private:
    TestCertificates certificates_;
    std::string why_;
    std::string authority_;
    std::unique_ptr<sample::SampleHost> host_;
    std::unique_ptr<loopback::Tunnel> tunnel_;
};

}  // namespace inettest
