// One reset of the tables of outside calls for the tests: every entry a test
// swapped (sys, libcurl's, the terminal's) back as the program starts with it.
#pragma once

#include "front/terminal/terminal_calls.h"
#include "platform/sys/curl_calls.h"
#include "platform/sys/sys.h"

inline void ResetOutsideCalls() {
    sys = defaultSysCalls;
    curlCalls = defaultCurlCalls;
    terminalCalls = defaultTerminalCalls;
}
