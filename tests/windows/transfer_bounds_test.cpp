// The desktop bounds a transfer as the Linux layer does: the same connect,
// silence and whole-load time-outs and redirects (the desktop's WinINet sets
// none of its own, and follows redirects without end).
#include "platform/inet/inet_limits.h"
#include "windows/transfer_bounds.h"

static_assert(kDesktopConnectTimeoutMs == kConnectTimeoutMs, "the desktop's connect time-out is the layer's");
static_assert(kDesktopSilenceTimeoutMs == kSilenceTimeoutMs, "the desktop's silence time-out is the layer's");
static_assert(kDesktopResponseTimeoutMs == kResponseTimeoutMs, "the desktop's bound on a load is the layer's");
static_assert(kDesktopMostRedirects == kMostRedirects, "the desktop follows as many redirects as the layer");
