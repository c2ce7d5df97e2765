// Addresses as the HTTP layer writes them: a request's target, escaped, and the
// whole address of a path on a host (what curl is given, and what
// InternetCreateUrlW gives the program).
#pragma once

#include <string>

#include <wininet.h>

// path (UTF-8) as a request target: one '/' first, and the bytes that may not
// stand in a target as they are written as %XX (a '%' is kept, so an escaped
// path goes through unchanged).
std::string RequestTarget(const std::string& path);

// The address of path on host: https when secure, the port left out when it is
// the scheme's default (or INTERNET_INVALID_PORT_NUMBER).
std::string AddressOf(bool secure, const std::string& host, INTERNET_PORT port, const std::string& path);
