// quenvale-sample-host: serves the sample board on a loopback address until it
// gets SIGTERM or SIGINT. Prints "listening on ADDR:PORT" once it listens.
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "tools/sample_host/sample_host.h"

int main(int argc, char** argv) {
    sample::HostOptions options = sample::DefaultHostOptions();
    std::string error;
    if (!sample::ParseHostOptions(argc, argv, options, error)) {
        if (error.empty()) {
            std::fputs(sample::HostUsage().c_str(), stdout);
            return 0;
        }
        std::fprintf(stderr, "quenvale-sample-host: %s\n%s", error.c_str(), sample::HostUsage().c_str());
        return 2;
    }
    // The signals are taken by sigwait below; every thread started from here on
    // has them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    sample::SampleHost host(options);
    if (!host.Start(error)) {
        std::fprintf(stderr, "quenvale-sample-host: %s\n", error.c_str());
        return 1;
    }
    std::printf("listening on %s\n", host.Endpoint().c_str());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    host.Stop();
    return 0;
}
