// Connections opened ahead: while the program waits for input and holds no live
// connection to the server its requests go to (or to the proxy they go
// through), one TCP connection is opened there without waiting for it, and the
// next request's transfer takes it in place of making its own, so that a load
// after a pause, or the first, pays no handshake. No request is sent ahead. At
// most one such connection is open; after two opened without a load between,
// the next only once input came; one never used is closed when curl would
// close a kept one as unused (inet_limits.h). It goes where curl's transfer
// will go, by curl's own rules (proxy_route.h): with a proxy, the server's name
// is never looked up and nothing connects to it. Handed over, it is watched as
// a kept connection is, and a request it fails before a byte of the answer is
// sent once more on a new one (connection_watch.h).
// A change of the network heard during the wait drops what was kept and opens
// one on the new path at once.
// PQV_CONNECT_AHEAD=0 in the environment turns it off. Only platform/inet
// includes this (and the tests); a front end asks through LayerWaitForInput
// (platform/user/layer_calls.h), which this answers.
#pragma once

#include <cstdint>
#include <string>

#include "platform/user/layer_calls.h"

// The server the program's requests go to, and whether over TLS: the last
// InternetConnectW's (TLS when its port is 443), then each request's.
void NoteServer(const std::string& host, unsigned port, bool secure);

// The HTTP layer's answer to a front end's wait for input (LayerWaitForInput,
// which it is registered for as the program starts), asked as the front end
// waits and again at what it says: the time it wants to look again, and the
// network watch's descriptor, which becomes readable when the network changed
// (the next call reads it, and opens a connection ahead on the new path).
// inputCame: input came since the last wait.
LayerWait ConnectAheadWhileWaiting(bool inputCame);

// A request is about to be sent: the count of connections opened ahead
// without a load starts again.
void NoteLoadSent();

// A request is about to start: whether a connection ahead is still being
// looked up or connecting (each call takes it a step on), and the socket that
// becomes writable as it connects (-1 while the name is looked up), so that
// the request waits for it rather than make a second handshake beside it.
struct AheadProgress {
    bool underWay;
    int descriptor;
};
AheadProgress ConnectingAhead();
// Gives up the connection ahead under way (the request waited for it in vain).
void GiveUpConnectingAhead();

// For curl's open-socket callback: the connection opened ahead when it is
// connected to address and alive (it is then curl's), else -1.
int TakeAheadConnection(const void* address, int length);

// Nothing ahead, no server known: as the program starts (the layer's reset).
void StopConnectingAhead();
