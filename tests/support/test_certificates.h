// Certificates of a test's own, made with the openssl program in a directory of
// the test's own: a certificate authority, and for one host name a key with
// certificates signed by it (one valid, one that expired yesterday) and one
// signed by another authority that nothing trusts.
#pragma once

#include <string>

#include "tests/support/scratch_directory.h"

class TestCertificates {
  public:
    explicit TestCertificates(const std::string& hostName);

    // False, with the reason, when openssl is missing or refused.
    bool Made() const { return why_.empty(); }
    const std::string& Why() const { return why_; }

    // PEM files.
    std::string Authority() const { return Path("ca.pem"); }       // the authority to trust
    std::string Key() const { return Path("host.key"); }           // the host's key
    std::string Valid() const { return Path("host.pem"); }         // by the authority, valid now
    std::string Expired() const { return Path("expired.pem"); }    // by the authority, expired
    std::string Unknown() const { return Path("stranger.pem"); }   // by an authority not trusted

  private:
    std::string Path(const char* name) const { return (directory_ / name).string(); }
    bool Run(const std::string& what, const std::string& command);

    ScratchDirectory directory_;
    std::string why_;
};
