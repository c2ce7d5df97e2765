// Calls that wait, beside the screen: the desktop's screen thread keeps
// handling its windows while a call runs on a thread of its own
// (windows/beside_the_screen.cpp). Only windows/ includes this.
#pragma once

#include <atomic>

// Runs call(context) on a thread of its own, the calling thread meanwhile
// handling its windows' messages (paint, move, size, the system's) so that the
// screen shows the load's progress and never counts as hung. Input made
// meanwhile waits, and is handled after, on the window it was made on, a key
// with the modifiers that were down when it was typed; Escape sets *gaveUp,
// and the input before it goes with the load; a close (the close box, Alt+F4)
// does too, and closes the screen once the load has ended. True once the call
// has ended; false as soon as *gaveUp is set (by Escape, a close, or past
// DesktopLoadBoundMs from ShowLoadBesideTheScreen(true)), the call then ending
// on its own; LoadBesideTheScreenTimedOut then says whether the bound was passed.
bool RunBesideTheScreen(void (*call)(void*), void* context, std::atomic<bool>* gaveUp);
bool LoadBesideTheScreenTimedOut();
