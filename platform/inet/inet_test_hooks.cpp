// The test hooks, and the layer's reset between tests.
#include "platform/inet/inet_test_hooks.h"

#include "platform/inet/connect_ahead.h"
#include "platform/inet/inet_handles.h"
#include "platform/inet/network_watch.h"
#include "platform/inet/user_gives_up.h"

InetTestHooks inetTestHooks;

void ResetHttpLayer() {
    inetTestHooks = InetTestHooks{};
    SetUserGivesUpQuestion(nullptr);
    ForgetKeptConnections();
    StopNetworkWatch();
    StopConnectingAhead();
}
