/*
 * Defines the shared HTTP test overrides; zero time-outs keep the layer's limits.
 */
#include "platform/inet/inet_test_hooks.h"

InetTestHooks inetTestHooks;
