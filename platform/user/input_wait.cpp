// The front end's wait asks the part of the layer that registered.
#include "platform/user/input_wait.h"

namespace {

InputWaitSource registeredSource = nullptr;

}  // namespace

void RegisterInputWaitSource(InputWaitSource source) { registeredSource = source; }

LayerWait LayerWaitForInput(bool inputCame) {
    if (registeredSource == nullptr) return {UINT64_MAX, -1};
    return registeredSource(inputCame);
}
