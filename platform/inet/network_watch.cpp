// The network watch: a netlink socket on the kernel's address and route groups,
// read without waiting as each load begins, and as the program waits for input.
#include "platform/inet/network_watch.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/sys/sys.h"

namespace {

int watch = -1;         // the socket, once opened
bool started = false;   // opened, or tried
bool readerAtTheScreen = false;

// Opens the socket on the address and route groups, once.
void Start() {
    if (started) return;
    started = true;
    watch = sys.openRouteWatch(RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE);
}

// An address the watch knows of: its family, interface and bytes, and whether
// it is usable (not still being checked for a duplicate on the link).
struct KnownAddress {
    unsigned char family = 0;
    unsigned interfaceIndex = 0;
    unsigned char bytes[16] = {};
    bool usable = false;
};
std::vector<KnownAddress> known;

// The address a message of one tells of (IFA_LOCAL, else IFA_ADDRESS); false
// when it tells of none.
bool AddressOf(const nlmsghdr& message, KnownAddress* address) {
    if (message.nlmsg_len < NLMSG_LENGTH(sizeof(ifaddrmsg))) return false;
    const auto* body = static_cast<const ifaddrmsg*>(NLMSG_DATA(&message));
    address->family = body->ifa_family;
    address->interfaceIndex = body->ifa_index;
    address->usable = (body->ifa_flags & (IFA_F_TENTATIVE | IFA_F_DADFAILED)) == 0;
    bool found = false;
    std::size_t left = message.nlmsg_len - NLMSG_LENGTH(sizeof(ifaddrmsg));
    std::size_t at = NLMSG_LENGTH(sizeof(ifaddrmsg));
    const char* bytes = reinterpret_cast<const char*>(&message);
    while (left >= sizeof(rtattr)) {
        rtattr attribute;
        std::memcpy(&attribute, bytes + at, sizeof attribute);
        if (attribute.rta_len < sizeof(rtattr) || attribute.rta_len > left) break;
        const std::size_t size = attribute.rta_len - RTA_LENGTH(0);
        if ((attribute.rta_type == IFA_LOCAL || (attribute.rta_type == IFA_ADDRESS && !found)) &&
            size <= sizeof address->bytes) {
            std::memset(address->bytes, 0, sizeof address->bytes);
            std::memcpy(address->bytes, bytes + at + RTA_LENGTH(0), size);
            found = true;
        }
        const std::size_t step = std::min<std::size_t>(RTA_ALIGN(attribute.rta_len), left);
        at += step;
        left -= step;
    }
    return found;
}

// Whether an address message changes the path to a host: an address that
// became usable, or one that went (the watch did not know it was still being
// checked). A message of one already usable (its lifetimes renewed, as each
// router advertisement does) changes nothing; nor does a link-local address,
// which leads to no host elsewhere. A dump's message (the addresses there were
// as the watch began) is only noted.
bool AddressChangesThePath(const nlmsghdr& message) {
    if (message.nlmsg_len >= NLMSG_LENGTH(sizeof(ifaddrmsg)) &&
        static_cast<const ifaddrmsg*>(NLMSG_DATA(&message))->ifa_scope == RT_SCOPE_LINK)
        return false;
    KnownAddress address;
    if (!AddressOf(message, &address)) return message.nlmsg_type == RTM_DELADDR;
    auto same = [&](const KnownAddress& other) {
        return other.family == address.family && other.interfaceIndex == address.interfaceIndex &&
               std::memcmp(other.bytes, address.bytes, sizeof address.bytes) == 0;
    };
    auto it = std::find_if(known.begin(), known.end(), same);
    const bool wasUsable = it != known.end() && it->usable;
    const bool unknown = it == known.end();
    if (message.nlmsg_type == RTM_DELADDR) {
        if (!unknown) known.erase(it);
        return wasUsable || unknown;
    }
    if (unknown)
        known.push_back(address);
    else
        it->usable = address.usable;
    return (message.nlmsg_flags & NLM_F_MULTI) == 0 && address.usable && !wasUsable;
}

// Whether one message says the path to a host may have changed: an address
// that came or went (as above), or a default route (the main table's, to
// anywhere) added or removed. Other routes (a neighbour's, a local one) leave
// the paths as they were.
bool ChangesThePath(const nlmsghdr& message) {
    switch (message.nlmsg_type) {
        case RTM_NEWADDR:
        case RTM_DELADDR:
            return AddressChangesThePath(message);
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
        Start();
        return false;
    }
    if (watch < 0) return false;
    bool changed = false;
    alignas(nlmsghdr) char buffer[8192];
    for (;;) {
        const long got = sys.readRouteWatch(watch, buffer, sizeof buffer);
        if (got == kRouteMessagesLost) {
            // Whatever was lost may have changed the path; what the watch knew
            // may be gone. The addresses there are come anew, as a dump.
            changed = true;
            known.clear();
            continue;
        }
        if (got <= 0) break;  // nothing more waits, or the watch failed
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

int NetworkWatchDescriptor() {
    Start();
    return watch;
}

void NoteReaderAtTheScreen() { readerAtTheScreen = true; }

bool ReaderAtTheScreen() { return readerAtTheScreen; }

void StopNetworkWatch() {
    if (watch >= 0) sys.closeSocket(watch);
    watch = -1;
    started = false;
    readerAtTheScreen = false;
    known.clear();
}
