// The system's error codes the program tells apart, beside the HTTP layer's own
// (wininet.h): a call's argument refused, a buffer too small, and why a
// connection could not be made, where the layer knows it.
#pragma once

#define ERROR_FILE_NOT_FOUND 2          // no such file, or not one the call takes
#define ERROR_INSUFFICIENT_BUFFER 122   // a buffer too small for what a call gives
#define ERROR_CONNECTION_REFUSED 1225   // the host, or the proxy, refused the connection
#define ERROR_NETWORK_UNREACHABLE 1231  // no route to the host's network
#define ERROR_HOST_UNREACHABLE 1232     // no route to the host
