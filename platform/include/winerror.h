// The system's error codes the program tells apart, beside the HTTP layer's own
// (wininet.h): a call's argument refused, a buffer too small, why a write
// failed, and why a connection could not be made, where the layer knows it.
#pragma once

#define ERROR_FILE_NOT_FOUND 2          // no such file, or not one the call takes
#define ERROR_WRITE_FAULT 29            // a write failed (a full disk, an error of the device)
#define ERROR_BROKEN_PIPE 109           // a write to a pipe whose reader has gone
#define ERROR_INSUFFICIENT_BUFFER 122   // a buffer too small for what a call gives
#define ERROR_CONNECTION_REFUSED 1225   // the host, or the proxy, refused the connection
#define ERROR_NETWORK_UNREACHABLE 1231  // no route to the host's network
#define ERROR_HOST_UNREACHABLE 1232     // no route to the host
