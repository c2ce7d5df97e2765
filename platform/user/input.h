// Input from the front end, turned into queued messages. Only the layer includes this.
#pragma once

#include "platform/front/front.h"
#include "platform/user/window.h"

// Queues the messages one input event makes (see InputKind).
void DeliverInput(const InputEvent& event);

// Queues message; input messages carry the Shift state they were made with.
void QueueMessage(const MSG& message, bool input, bool shift);
