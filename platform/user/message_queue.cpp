// The message queue of the program's one thread: posted messages first, then the
// quit request, then due timers; when there is nothing, the front end is asked
// for input, which arrives as queued messages too.
#include <deque>

#include "platform/user/front_end.h"
#include "platform/memory/program_memory.h"
#include "platform/user/input.h"
#include "platform/user/internal.h"

namespace {

struct QueuedMessage {
    MSG message;
    bool input;  // a key or character: carries the keyboard state it was made with
    KeyboardState keys;
};

std::deque<QueuedMessage> queue;
bool quitRequested = false;
int quitCode = 0;
KeyboardState keysDown;  // as of the input message last taken from the queue

bool Matches(const MSG& message, HWND window, UINT first, UINT last) {
    if (window != nullptr && message.hwnd != window && !IsChild(window, message.hwnd)) return false;
    if (first == 0 && last == 0) return true;
    return message.message >= first && message.message <= last;
}

// Takes the next message there is without waiting for input.
bool TakeMessage(MSG* message, HWND window, UINT first, UINT last, bool remove) {
    for (auto at = queue.begin(); at != queue.end(); ++at) {
        if (!Matches(at->message, window, first, last)) continue;
        *message = at->message;
        if (remove) {
            if (at->input) keysDown = at->keys;
            queue.erase(at);
        }
        return true;
    }
    if (quitRequested) {
        *message = MSG{};
        message->message = WM_QUIT;
        message->wParam = static_cast<WPARAM>(quitCode);
        if (remove) quitRequested = false;
        return true;
    }
    return TakeDueTimer(FrontEndNow(), message, remove);
}

// Waits for the front end: one input event, the next timer's deadline, or the
// end of input, which asks every modal run to end. What a load left unused, in
// the heap and on the stack, goes back to the system first.
void WaitForInput() {
    ReturnLoadSlack();
    InputEvent event;
    switch (FrontEndNextInput(NextTimerDeadline(), &event)) {
        case InputWait::Event:
            DeliverInput(event);
            break;
        case InputWait::Deadline:
            break;
        case InputWait::Ended:
            PostQuitMessage(0);
            break;
    }
}

}  // namespace

void QueueMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool input, KeyboardState keys) {
    MSG queued{};
    queued.hwnd = window;
    queued.message = message;
    queued.wParam = wParam;
    queued.lParam = lParam;
    queued.time = static_cast<DWORD>(FrontEndNow());
    queue.push_back(QueuedMessage{queued, input, keys});
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window != nullptr && !IsWindow(window)) return FALSE;
    QueueMessage(window, message, wParam, lParam, false, KeyboardState{});
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    quitRequested = true;
    quitCode = exitCode;
}

BOOL GetMessageW(LPMSG message, HWND window, UINT first, UINT last) {
    if (message == nullptr) return FALSE;
    while (!TakeMessage(message, window, first, last, true)) WaitForInput();
    return message->message != WM_QUIT;
}

BOOL PeekMessageW(LPMSG message, HWND window, UINT first, UINT last, UINT remove) {
    if (message == nullptr) return FALSE;
    return TakeMessage(message, window, first, last, (remove & PM_REMOVE) != 0);
}

LRESULT DispatchMessageW(const MSG* message) {
    if (message == nullptr) return 0;
    if (message->message == WM_TIMER && message->lParam != 0) {
        if (message->hwnd != nullptr && !IsWindow(message->hwnd)) return 0;
        auto procedure = reinterpret_cast<TIMERPROC>(message->lParam);
        procedure(message->hwnd, WM_TIMER, message->wParam, message->time);
        return 0;
    }
    if (message->hwnd == nullptr) {
        if (message->message == kActionMessage && message->wParam != 0) {
            auto action = reinterpret_cast<void (*)(void*)>(message->wParam);
            action(reinterpret_cast<void*>(message->lParam));
        }
        return 0;
    }
    return SendMessageW(message->hwnd, message->message, message->wParam, message->lParam);
}

// Shift and Control as of the input message being handled; every other key up.
short GetKeyState(int virtualKey) {
    bool down = (virtualKey == VK_SHIFT && keysDown.shift) || (virtualKey == VK_CONTROL && keysDown.control);
    return static_cast<short>(down ? 0x8000 : 0);
}


void ForgetQueue() {
    queue.clear();
    quitRequested = false;
    quitCode = 0;
    keysDown = KeyboardState{};
}
