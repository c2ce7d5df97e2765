// What the parts of the window core ask of each other. Only the layer includes this.
#pragma once

#include <cstdint>

#include "platform/user/window.h"

// Clears the focus, without messages, when it lies in window or below it.
void DropFocusWithin(HWND window);

// Takes the focus away, with WM_KILLFOCUS, when it lies in window or below it.
void LoseFocusWithin(HWND window);

// Forgets the focus, for ResetWindowSystem.
void ForgetFocus();

// Removes every timer of window.
void KillTimersOf(HWND window);

// The deadline of the earliest timer, or kNoDeadline.
std::uint64_t NextTimerDeadline();

// When a timer is due at now, fills message with its WM_TIMER and returns true,
// the earliest deadline first, then the one set first; with remove, the timer's
// next deadline is set an interval from now.
bool TakeDueTimer(std::uint64_t now, MSG* message, bool remove);

// Forgets every timer, every queued message and the quit request.
void ForgetTimers();
void ForgetQueue();

// Drops what the console holds of standard output unwritten (console.cpp).
void ForgetHeldOutput();

// Destroys every window and frees the records of destroyed ones.
void DestroyAllWindows();

// The message number of a front end's Action, queued with a null window:
// wParam is the function, lParam its context. Never sent to a window.
constexpr UINT kActionMessage = 0x7FF0;
