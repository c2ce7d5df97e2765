// Input from the front end, turned into queued messages. Only the layer includes this.
#pragma once

#include "platform/user/front_end.h"
#include "platform/user/window.h"

// Queues the messages one input event makes (see InputKind).
void DeliverInput(const InputEvent& event);

// The modifier keys down when an input message was made, as GetKeyState reports
// them while that message is handled.
struct KeyboardState {
    bool shift = false;
    bool control = false;
};

// Queues a message stamped with the front end's time; input messages (keys and
// characters) carry the keyboard state they were made with.
void QueueMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool input, KeyboardState keys);
