// The network watch: a netlink socket on the kernel's address and route groups,
// read without waiting as each load begins.
#include "platform/inet/network_watch.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>

#include <cstddef>

#include "platform/sys/sys.h"

namespace {

int watch = -1;         // the socket, once opened
bool started = false;   // opened, or tried

// Whether one message says the path to a host may have changed: an address
// added or removed, or a default route (the main table's, to anywhere) added
// or removed. Other routes (a neighbour's, a local one) leave the paths as they were.
bool ChangesThePath(const nlmsghdr& message) {
    switch (message.nlmsg_type) {
        case RTM_NEWADDR:
        case RTM_DELADDR:
            return true;
        case RTM_NEWROUTE:
        case RTM_DELROUTE: {
            if (message.nlmsg_len < NLMSG_LENGTH(sizeof(rtmsg))) return false;
            const auto* route = static_cast<const rtmsg*>(NLMSG_DATA(&message));
            return route->rtm_dst_len == 0 && route->rtm_table == RT_TABLE_MAIN;
        }
        default:
            return false;
    }
}

}  // namespace

bool NetworkChanged() {
    if (!started) {
        started = true;
        watch = sys.openRouteWatch(RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE);
        return false;
    }
    if (watch < 0) return false;
    bool changed = false;
    alignas(nlmsghdr) char buffer[8192];
    for (;;) {
        const long got = sys.readRouteWatch(watch, buffer, sizeof buffer);
        if (got <= 0) break;  // nothing more waits (or the kernel's queue overflowed: read on)
        // The messages one after another, each whole within what came.
        const auto size = static_cast<std::size_t>(got);
        for (std::size_t at = 0; at + sizeof(nlmsghdr) <= size;) {
            const auto* message = reinterpret_cast<const nlmsghdr*>(buffer + at);
            if (message->nlmsg_len < sizeof(nlmsghdr) || at + message->nlmsg_len > size) break;
            changed = changed || ChangesThePath(*message);
            at += NLMSG_ALIGN(message->nlmsg_len);
        }
    }
    return changed;
}

void StopNetworkWatch() {
    if (watch >= 0) sys.closeSocket(watch);
    watch = -1;
    started = false;
}
