// The fetch's calls that wait on the network, each beside the screen on the
// desktop (board/desktop.h).
#include <windows.h>
#include <wininet.h>

#include <atomic>
#include <cstring>
#include <new>

#include "board/buffer_size.h"
#include "board/desktop.h"
#include "windows/beside_the_screen.h"

namespace {

// One call on a thread of its own, with buffers of its own: held by the
// screen's side and by the call, freed by the last to let go (the call, when
// the user gave the load up before it ended).
struct NetworkCall {
    NetworkCallProc call;
    int kind;
    HINTERNET request;
    DWORD wanted;              // bytes asked for
    DWORD count;               // bytes there, or read
    BOOL succeeded;
    DWORD error;               // GetLastError after a call that failed
    std::atomic<int> holders;  // the screen's side and the call's
    char bytes[kBufferSize];   // what was read
};

void Release(NetworkCall* call) {
    if (call->holders.fetch_sub(1) == 1) delete call;
}

void MakeCall(void* context) {
    auto* call = static_cast<NetworkCall*>(context);
    call->succeeded = call->call(call->kind, call->request, call->wanted, &call->count, call->bytes);
    call->error = call->succeeded ? 0 : GetLastError();
    Release(call);
}

}  // namespace

BOOL CallBesideTheScreen(NetworkCallProc call, int kind, HINTERNET request, DWORD wanted, DWORD* count, char* bytes,
                         std::atomic<bool>* gaveUp) {
    auto* made = gaveUp->load() ? nullptr : new (std::nothrow) NetworkCall;
    if (made == nullptr) {
        SetLastError(ERROR_INTERNET_OPERATION_CANCELLED);
        return FALSE;
    }
    made->call = call;
    made->kind = kind;
    made->request = request;
    made->wanted = wanted < kBufferSize - 1 ? wanted : kBufferSize - 1;
    made->count = 0;
    made->succeeded = FALSE;
    made->error = 0;
    made->holders.store(2);
    if (!RunBesideTheScreen(MakeCall, made, gaveUp)) {
        Release(made);  // the call frees itself when it ends
        SetLastError(LoadBesideTheScreenTimedOut() ? ERROR_INTERNET_TIMEOUT : ERROR_INTERNET_OPERATION_CANCELLED);
        return FALSE;
    }
    const BOOL succeeded = made->succeeded;
    if (count != nullptr) *count = made->count;
    if (bytes != nullptr && succeeded) std::memcpy(bytes, made->bytes, made->count <= wanted ? made->count : wanted);
    if (!succeeded) SetLastError(made->error);
    Release(made);
    return succeeded;
}
