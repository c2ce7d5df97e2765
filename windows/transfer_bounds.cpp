// The desktop's bounds on a transfer (board/desktop.h): the Internet handle's
// time-outs, and the whole load's, which RunBesideTheScreen keeps. Test seam:
// PQV_TEST_TIMEOUTS_MS="CONNECT,SILENCE,RESPONSE" in the environment (three
// numbers of milliseconds, as the Linux headless program takes them) shortens
// them, so that the fault matrix's stalled loads end in seconds; anything else
// there is passed over.
#include <windows.h>
#include <wininet.h>

#include <cstdio>
#include <cstdlib>

#include "board/desktop.h"
#include "windows/transfer_bounds.h"

namespace {

struct Bounds {
    unsigned long connect = kDesktopConnectTimeoutMs;
    unsigned long silence = kDesktopSilenceTimeoutMs;
    unsigned long response = kDesktopResponseTimeoutMs;
};

const Bounds& TheBounds() {
    static const Bounds bounds = [] {
        Bounds read;
        const char* seam = std::getenv("PQV_TEST_TIMEOUTS_MS");
        unsigned long connect = 0, silence = 0, response = 0;
        char rest = 0;
        if (seam != nullptr &&
            std::sscanf(seam, "%lu,%lu,%lu%c", &connect, &silence, &response, &rest) == 3 && connect > 0 &&
            silence > 0 && response > 0)
            read = Bounds{connect, silence, response};
        return read;
    }();
    return bounds;
}

}  // namespace

void BoundDesktopTransfer(HINTERNET internet) {
    const Bounds& bounds = TheBounds();
    DWORD connect = bounds.connect, silence = bounds.silence;
    InternetSetOptionW(internet, INTERNET_OPTION_CONNECT_TIMEOUT, &connect, sizeof connect);
    InternetSetOptionW(internet, INTERNET_OPTION_SEND_TIMEOUT, &silence, sizeof silence);
    InternetSetOptionW(internet, INTERNET_OPTION_RECEIVE_TIMEOUT, &silence, sizeof silence);
}

unsigned long DesktopLoadBoundMs() { return TheBounds().response; }

void PrepareDesktopRequest(HINTERNET request) {
    BoundDesktopTransfer(request);
    AskForGzip(request);
}
