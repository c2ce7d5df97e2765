// The kernel's watch over the connection a transfer uses: set as a request is
// about to be sent, eased once its answer is in and the connection is kept.
// Only platform/inet includes this.
#pragma once

#include <curl/curl.h>

// What the watch says of one transfer's connection, as the request goes out.
struct ConnectionUse {
    CURL* easy = nullptr;      // the transfer's
    bool openedAhead = false;  // a connection opened ahead (connect_ahead.h), not curl's own
};

// Has curl tell the layer of every connection's socket, as curl makes it and
// closes it, and call it once a transfer has its connection, before the
// request goes out (use then says which it is). Then, on a connection used
// again (one curl kept, or one opened ahead), data of ours that the host's TCP
// leaves unacknowledged for a few round trips ends it (TCP_USER_TIMEOUT): curl
// sends the request once more on a new connection after a kept one, the layer
// after one opened ahead (transfer.cpp). On a new one, the kernel retransmits
// as ever and the layer's silence time-out applies. On all, keep-alive probes
// watch the wait for the answer. CURLE_OK, or what curl said when it refused
// an option. use outlives the transfer.
CURLcode WatchConnections(ConnectionUse& use);

// The kept connection of a transfer that has ended: no more probes while it
// waits for the next request.
void RestConnection(CURL* easy);

// Whether curl holds a connection its peer has not closed (one it could send
// the next request on).
bool HoldsLiveConnection();
