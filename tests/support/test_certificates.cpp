/*
 * Makes two authorities, one host key with its request, and three certificates from that request,
 * by running openssl through the shell. The constructor writes the extension file, then runs the
 * steps in the order their inputs need. The first that fails stops the rest and leaves its reason
 * in why_, which Made() goes by.
 */
#include "tests/support/test_certificates.h"

#include <fstream>

#include "tests/support/child_process.h"

namespace {

// A key and a self-signed authority's certificate, valid for two days.
std::string AuthorityCommand(const std::string& name) {
    return "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " + name +
           ".key -out " + name + ".pem -days 2 -subj '/CN=" + name +
           "' -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign";
}

// The host's request signed by authority into out, valid for days (-1: expired).
std::string SignCommand(const std::string& authority, const std::string& out, int days) {
    // The serial number follows from the days, so the two certificates of one authority differ:
    // 102 for 2 days, 99 for -1.
    return "openssl x509 -req -in host.csr -CA " + authority + ".pem -CAkey " + authority +
           ".key -set_serial " + std::to_string(days + 100) + " -out " + out + " -days " + std::to_string(days) +
           " -extfile host.ext";
}

}  // namespace

TestCertificates::TestCertificates(const std::string& hostName) {
    if (directory_.Path().empty()) {
        why_ = "no directory for the certificates";
        return;
    }
    // The temporary stream closes at the end of this statement, so the file is complete before
    // openssl reads it.
    std::ofstream(directory_ / "host.ext") << "subjectAltName=DNS:" << hostName
                                           << "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n";
    const std::string request = "openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout "
                                "host.key -out host.csr -subj '/CN=" + hostName + "'";
    Run("the authority", AuthorityCommand("ca")) && Run("the other authority", AuthorityCommand("stranger-ca")) &&
        Run("the host's request", request) && Run("the host's certificate", SignCommand("ca", "host.pem", 2)) &&
        Run("the expired certificate", SignCommand("ca", "expired.pem", -1)) &&
        Run("the stranger's certificate", SignCommand("stranger-ca", "stranger.pem", 2));
}

bool TestCertificates::Run(const std::string& what, const std::string& command) {
    // The directory is passed as $0 and quoted, so the shell does not interpret spaces or signs in
    // its path; the command's relative file names then resolve there.
    ChildResult run = RunChild("/bin/sh", {"-c", "cd \"$0\" && " + command, directory_.Path().string()}, {}, "",
                               60000);
    if (run.exitStatus == 0) return true;
    why_ = "openssl could not make " + what + ": " + run.errors;
    return false;
}
