// The test hooks, and the layer's reset between tests.
#include "platform/inet/inet_test_hooks.h"

#include "platform/inet/connect_ahead.h"
#include "platform/inet/inet_handles.h"
#include "platform/inet/network_watch.h"

InetTestHooks inetTestHooks;

void ResetHttpLayer() {
    inetTestHooks = InetTestHooks{};
    ForgetKeptConnections();
    StopNetworkWatch();
    StopConnectingAhead();
}
