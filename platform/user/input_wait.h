// The layer's side of a front end's wait for input (layer_calls.h's
// LayerWaitForInput): a part of the layer that waits on something of its own
// while the program waits for input registers the procedure that says what,
// once, as the program starts; the front end's question goes to it. Only the
// layer includes this.
#pragma once

#include "platform/user/layer_calls.h"

using InputWaitSource = LayerWait (*)(bool inputCame);

// Makes source the one that answers LayerWaitForInput (null: none; nothing to
// wake for).
void RegisterInputWaitSource(InputWaitSource source);
