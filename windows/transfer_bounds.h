// The bounds of a transfer on the desktop: those the Linux layer keeps
// (platform/inet/inet_limits.h; a test of the Linux build holds the two equal),
// for the desktop's WinINet, which sets none of its own. Only windows/ and that
// test include this.
#pragma once

// To make the connection to the host (or the proxy).
constexpr unsigned long kDesktopConnectTimeoutMs = 30000;
// Without a byte of the answer, while a read waits for one.
constexpr unsigned long kDesktopSilenceTimeoutMs = 30000;
// For the whole load, from its start.
constexpr unsigned long kDesktopResponseTimeoutMs = 120000;
// The most redirects a load follows; the next fails it.
constexpr int kDesktopMostRedirects = 10;

// The bound on a whole load as the program runs (windows/transfer_bounds.cpp):
// kDesktopResponseTimeoutMs, or the test seam's.
unsigned long DesktopLoadBoundMs();
