// Timers: each fires as WM_TIMER when the message loop is idle and the front
// end's clock has reached its deadline, then again an interval later until killed.
#include <algorithm>
#include <vector>

#include "platform/user/front_end.h"
#include "platform/user/internal.h"

namespace {

// The shortest interval, as on the device: a timer is never due at once.
constexpr UINT kMinimumInterval = 10;

struct Timer {
    HWND window;
    UINT_PTR id;
    UINT interval;
    TIMERPROC procedure;
    std::uint64_t deadline;
    std::uint64_t order;  // when set: breaks ties between equal deadlines
};

std::vector<Timer> timers;
std::uint64_t nextOrder = 0;
UINT_PTR nextThreadTimerId = 1;

}  // namespace

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC procedure) {
    if (window != nullptr && !IsWindow(window)) return 0;
    if (window == nullptr) {
        // A thread timer gets a number of its own unless it names one of its own.
        auto own = std::find_if(timers.begin(), timers.end(),
                                [&](const Timer& t) { return t.window == nullptr && t.id == id; });
        if (id == 0 || own == timers.end()) id = nextThreadTimerId++;
    }
    UINT interval = std::max(milliseconds, kMinimumInterval);
    Timer timer{window, id, interval, procedure, FrontEndNow() + interval, nextOrder++};
    for (Timer& existing : timers) {
        if (existing.window == window && existing.id == id) {
            existing = timer;
            return id != 0 ? id : 1;
        }
    }
    timers.push_back(timer);
    return id != 0 ? id : 1;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    auto found = std::find_if(timers.begin(), timers.end(),
                              [&](const Timer& t) { return t.window == window && t.id == id; });
    if (found == timers.end()) return FALSE;
    timers.erase(found);
    return TRUE;
}

void KillTimersOf(HWND window) {
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [&](const Timer& t) { return t.window == window; }),
                 timers.end());
}

std::uint64_t NextTimerDeadline() {
    std::uint64_t deadline = kNoDeadline;
    for (const Timer& timer : timers) deadline = std::min(deadline, timer.deadline);
    return deadline;
}

bool TakeDueTimer(std::uint64_t now, MSG* message, bool remove) {
    Timer* due = nullptr;
    for (Timer& timer : timers) {
        if (timer.deadline > now) continue;
        if (due == nullptr || timer.deadline < due->deadline ||
            (timer.deadline == due->deadline && timer.order < due->order))
            due = &timer;
    }
    if (due == nullptr) return false;
    *message = MSG{};
    message->hwnd = due->window;
    message->message = WM_TIMER;
    message->wParam = due->id;
    message->lParam = reinterpret_cast<LPARAM>(due->procedure);
    message->time = static_cast<DWORD>(now);
    if (!remove) return true;
    due->deadline = now + due->interval;
    due->order = nextOrder++;
    return true;
}

void ForgetTimers() {
    timers.clear();
    nextOrder = 0;
    nextThreadTimerId = 1;
}
