// The kernel's word that the network changed: its route messages (netlink) of
// an address that came or went, or of a default route that came or went, as
// when a laptop or a phone moves from one network to another. The connections
// kept across loads may then lead nowhere; the layer drops them, and the names
// it resolved, before the next load rather than find each dead by a time-out.
// Only platform/inet includes this.
#pragma once

// Whether such a message came since the last call. The first call starts the
// watch and says false; a watch that cannot be had says false every time.
bool NetworkChanged();

// The watch stopped, as before its first call (the layer's reset).
void StopNetworkWatch();
