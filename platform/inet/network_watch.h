// The kernel's word that the network changed: its route messages (netlink) of
// an address that came or went, or of a default route that came or went, as
// when a laptop or a phone moves from one network to another. The connections
// kept across loads may then lead nowhere; the layer drops them, and the names
// it resolved, before the next load rather than find each dead by a time-out.
// Only platform/inet includes this.
#pragma once

// Whether such a message came since the last call. The first call starts the
// watch and says false; a watch that cannot be had says false every time.
// Messages lost (the kernel's queue overflowed) count as such a change, and the
// watch reads the addresses there are anew, forgetting those it knew.
bool NetworkChanged();

// The watch's descriptor, which a wait can add to what wakes it (readable when
// a message came; NetworkChanged reads it): the watch is started if it was not,
// -1 when it cannot be had.
int NetworkWatchDescriptor();

// A reader is at the screen: the program waits for input between its loads
// (the front ends' waits say so, through connect_ahead.h). From then on a load
// that finds no route to its host waits for the network to change, for as
// long as a connection may take, and is tried again as the path comes; the
// reader can give it up meanwhile. A program that never waits for input (the
// dump, run by a script) is told at once.
void NoteReaderAtTheScreen();
bool ReaderAtTheScreen();

// The watch stopped, as before its first call (the layer's reset).
void StopNetworkWatch();
