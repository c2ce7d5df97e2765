// The process entry of the headless program: the program's resources, then
// WinMain under the headless front end; the exit status is RunHeadlessProgram's
// (the front end's HeadlessExit, or WinMain's result).
//
// Test seam: PQV_TEST_TIMEOUTS_MS="CONNECT,SILENCE,RESPONSE" (three numbers of
// milliseconds, each at least 1) puts time-outs of the tests' own in place of the
// HTTP layer's limits (to connect, of silence, for a whole response; see
// platform/inet/inet_limits.h) through its test hooks, so that the fault tests
// can run the program against a server that stalls and still end in seconds.
// Only this entry reads it; anything else in it is refused on standard error and
// the program ends with kHeadlessExitBadLine (2) before it starts.
#include <windows.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "programs/standard_descriptors.h"
#include "front/headless/descriptor_input.h"
#include "front/headless/headless.h"
#include "platform/inet/inet_test_hooks.h"
#include "platform/memory/program_memory.h"
#include "platform/user/resources.h"

namespace {

// Reads "A,B,C" into three numbers of 1 to 24 hours' worth of milliseconds.
bool ReadTimeouts(const std::string& text, std::uint64_t (&values)[3]) {
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        std::uint64_t value = 0;
        std::size_t digits = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 9) {
            value = value * 10 + static_cast<std::uint64_t>(text[at] - '0');
            ++at;
            ++digits;
        }
        if (digits == 0 || value == 0 || value > 86400000) return false;
        values[i] = value;
        if (i < 2) {
            if (at == text.size() || text[at] != ',') return false;
            ++at;
        }
    }
    return at == text.size();
}

}  // namespace

int main() {
    OpenClosedStandardDescriptors();
    SetProgramHeap();
    if (const char* timeouts = std::getenv("PQV_TEST_TIMEOUTS_MS")) {
        std::uint64_t values[3];
        if (!ReadTimeouts(timeouts, values)) {
            std::cerr << "PQV_TEST_TIMEOUTS_MS: expected CONNECT,SILENCE,RESPONSE in milliseconds\n";
            return kHeadlessExitBadLine;
        }
        inetTestHooks.connectTimeoutMs = values[0];
        inetTestHooks.silenceTimeoutMs = values[1];
        inetTestHooks.responseTimeoutMs = values[2];
    }
    SetResourceTable(programResources);
    DescriptorInput script(STDIN_FILENO);
    std::istream in(&script);
    return RunHeadlessProgram(in, std::cout, std::cerr, WinMain, script.Descriptor());
}
