// The program's one module and the reset of the whole window system.
#include "platform/user/layer_calls.h"

#include "platform/user/dialog.h"
#include "platform/user/internal.h"

struct HINSTANCE__ {
    int unused;
};

namespace {
HINSTANCE__ programModule{0};
}

HINSTANCE ProgramInstance() { return &programModule; }

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
    return moduleName == nullptr ? &programModule : nullptr;
}

void ResetWindowSystem() {
    DestroyAllWindows();
    ForgetModalRuns();
    ForgetTimers();
    ForgetQueue();
    ForgetFocus();
    ForgetHeldOutput();
}
