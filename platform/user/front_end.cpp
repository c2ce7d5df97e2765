// The installed front end, and the idle one used when none is.
#include "platform/user/front_end.h"

namespace {

std::uint64_t IdleNow(void*) { return 0; }

// Reports the end of input at once instead of waiting, so a modal run without a front end finishes
// rather than hangs.
InputWait IdleNextInput(void*, std::uint64_t, InputEvent*) { return InputWait::Ended; }

void IdleWindowChanged(void*, HWND, WindowChange) {}

// The entries not listed here are null too, so the optional calls below do nothing or give false
// or null.
const FrontEnd kIdleFrontEnd = {nullptr, IdleNow, IdleNextInput, IdleWindowChanged, nullptr, nullptr, nullptr};

// Never null, so the functions below test only the table's optional entries. The pointer is kept,
// not a copy of the table.
const FrontEnd* installed = &kIdleFrontEnd;

}  // namespace

void InstallFrontEnd(const FrontEnd* front) { installed = front != nullptr ? front : &kIdleFrontEnd; }

// The clock, the input wait and the change notice are called without a null test, so an installed
// table must fill all three.
std::uint64_t FrontEndNow() { return installed->now(installed->self); }

InputWait FrontEndNextInput(std::uint64_t deadline, InputEvent* event) {
    return installed->nextInput(installed->self, deadline, event);
}

void NotifyWindowChanged(HWND window, WindowChange change) {
    installed->windowChanged(installed->self, window, change);
}

bool FrontEndLendTerminal(bool lent) {
    return installed->lendTerminal != nullptr && installed->lendTerminal(installed->self, lent);
}

bool FrontEndTransferWait() {
    return installed->transferWait != nullptr && installed->transferWait(installed->self);
}

void FrontEndTransferNote(const TransferNote& note) {
    if (installed->transferNote != nullptr) installed->transferNote(installed->self, note);
}

void FrontEndNotice(LayerNotice notice) {
    if (installed->notice != nullptr) installed->notice(installed->self, notice);
}

void FrontEndLentTo(int process) {
    if (installed->lentTo != nullptr) installed->lentTo(installed->self, process);
}

const ResourceEntry* FrontEndResources() {
    return installed->resources != nullptr ? installed->resources(installed->self) : nullptr;
}
