// Calls beside the screen on the desktop (windows/beside_the_screen.h): each on
// a thread of its own, the screen's thread handling its windows meanwhile; and
// the load's hint in the title bar (board/desktop.h).
#include <windows.h>

#include <array>
#include <cwchar>
#include <vector>

#include "board/desktop.h"
#include "windows/beside_the_screen.h"
#include "windows/load_hint.h"
#include "windows/transfer_bounds.h"

namespace {

enum {
    kCaptionReadCount = 512,
};

struct Work {
    void (*call)(void*);
    void* context;
};

DWORD WINAPI RunCall(LPVOID parameter) {
    Work work = *static_cast<Work*>(parameter);
    delete static_cast<Work*>(parameter);
    work.call(work.context);
    return 0;
}

// What waits for the load's end, as the handheld's queue keeps it: keys and the
// client area's mouse, the menu bar's (the soft keys), and the commands and the
// program's own messages posted meanwhile, each of which could start another
// load. The frame's input stays live (moving, sizing, the close box), and
// Alt+F4 with it; the timers are left in the queue.
bool WaitsForTheLoad(const MSG& message) {
    if (message.message == WM_COMMAND) return true;
    if (message.message >= WM_USER) return true;
    if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST)
        return !(message.message == WM_SYSKEYDOWN && message.wParam == VK_F4);
    if (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST) return true;
    if (message.message >= WM_NCMOUSEMOVE && message.message <= WM_NCMBUTTONDBLCLK)
        return message.wParam == HTMENU || message.wParam == HTSYSMENU;
    return false;
}

// The next message but a timer's, removed from the queue: false when none waits.
bool NextMessage(MSG* message) {
    return PeekMessageW(message, nullptr, 0, WM_TIMER - 1, PM_REMOVE) ||
           PeekMessageW(message, nullptr, WM_TIMER + 1, 0xFFFFFFFF, PM_REMOVE);
}
// What wakes the wait: any message but a timer's.
constexpr DWORD kWakeFor = QS_ALLINPUT & ~QS_TIMER;

bool IsEscape(const MSG& message) { return message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE; }

// The dialog manager's IDCANCEL, which it posts for the close box and Alt+F4.
bool IsClose(const MSG& message) { return message.message == WM_COMMAND && LOWORD(message.wParam) == IDCANCEL; }

// The screen whose title bar carries the hint, and its caption before.
HWND hintedScreen = nullptr;
wchar_t hintedCaption[kCaptionReadCount];

// When the load under way began (GetTickCount64), and whether it outlasted
// DesktopLoadBoundMs and was given up for that.
ULONGLONG loadStartedAt = 0;
bool loadTimedOut = false;

}  // namespace

bool LoadBesideTheScreenTimedOut() { return loadTimedOut; }

namespace {

// The room for the text in screen's title bar, in pixels: the window's width
// less its sizing frame, the icon, the three boxes and the edges between.
LONG CaptionRoom(HWND screen) {
    RECT frame = {};
    GetWindowRect(screen, &frame);
    const LONG border = GetSystemMetrics(SM_CXSIZEFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER);
    return (frame.right - frame.left) - 2 * border - GetSystemMetrics(SM_CXSMICON) - 3 * GetSystemMetrics(SM_CXSIZE) -
           4 * GetSystemMetrics(SM_CXEDGE);
}

// caption and the hint after it, caption cut (ending in "…") so that the hint
// shows whole in screen's title bar: the system would cut the end, the hint.
void HintedCaption(HWND screen, const wchar_t* caption, wchar_t* hinted) {
    std::swprintf(hinted, kCaptionReadCount, L"%ls%ls", caption, kLoadHint);
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return;
    HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
    HDC dc = GetDC(screen);
    if (font == nullptr || dc == nullptr) {
        if (dc != nullptr) ReleaseDC(screen, dc);
        if (font != nullptr) DeleteObject(font);
        return;
    }
    HGDIOBJ previous = SelectObject(dc, font);
    const LONG room = CaptionRoom(screen);
    SIZE whole = {};
    GetTextExtentPoint32W(dc, hinted, static_cast<int>(std::wcslen(hinted)), &whole);
    if (whole.cx > room) {
        wchar_t tail[kCaptionReadCount];
        std::swprintf(tail, kCaptionReadCount, L"\u2026%ls", kLoadHint);
        SIZE end = {};
        GetTextExtentPoint32W(dc, tail, static_cast<int>(std::wcslen(tail)), &end);
        INT fit = 0;
        SIZE kept = {};
        if (room > end.cx)
            GetTextExtentExPointW(dc, caption, static_cast<int>(std::wcslen(caption)), room - end.cx, &fit, nullptr,
                                  &kept);
        std::swprintf(hinted, kCaptionReadCount, L"%.*ls%ls", static_cast<int>(fit), caption, tail);
    }
    SelectObject(dc, previous);
    ReleaseDC(screen, dc);
    DeleteObject(font);
}

}  // namespace

void RefitLoadHint(HWND screen) {
    if (screen != hintedScreen || hintedScreen == nullptr) return;
    wchar_t hinted[kCaptionReadCount];
    HintedCaption(hintedScreen, hintedCaption, hinted);
    SetWindowTextW(hintedScreen, hinted);
}

void ShowLoadBesideTheScreen(bool shown) {
    if (shown) {
        loadStartedAt = GetTickCount64();
        loadTimedOut = false;
    }
    if (shown && hintedScreen == nullptr) {
        hintedScreen = GetActiveWindow();
        if (hintedScreen == nullptr) return;
        hintedCaption[0] = 0;
        GetWindowTextW(hintedScreen, hintedCaption, kCaptionReadCount - 32);
        RefitLoadHint(hintedScreen);
    } else if (!shown && hintedScreen != nullptr) {
        if (IsWindow(hintedScreen)) SetWindowTextW(hintedScreen, hintedCaption);
        hintedScreen = nullptr;
    }
}

namespace {

// The keyboard's state (GetKeyboardState) as a key message found it.
using KeyState = std::array<BYTE, 256>;

bool IsKeyMessage(const MSG& message) {
    return message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST;
}

// A message kept back, and for a key's the keyboard's state when it was taken:
// what GetKeyState tells whoever handles it (Shift for Tab, Control for O).
struct Waiting {
    MSG message;
    KeyState keys;
};

// What the screen's thread keeps back while a call runs, to be posted again
// after it: the input and commands that wait, and the end of the program.
struct Held {
    std::vector<Waiting> waiting;
    bool quit = false;
    int quitCode = 0;
};

// Keeps message back, with the keyboard's state for a key's.
void Keep(const MSG& message, Held* held) {
    Waiting kept{message, {}};
    if (IsKeyMessage(message)) GetKeyboardState(kept.keys.data());
    held->waiting.push_back(kept);
}

// A key posted again is handled when the modifiers may have been let go: the
// keyboard's state goes with it. Ahead of each such key a WM_NULL marked
// kKeyStateMark, its lParam an index into keyStates, is posted to the same
// window; the thread's message hook, seeing it taken from the queue, sets that
// state (SetKeyboardState), and a last mark sets the state the keyboard had
// when the keys were posted. A WM_NULL does nothing where it is handled; a load
// that starts before the marks are all taken takes them from the queue as it
// holds input, and so sees the states in the order they were posted.
constexpr WPARAM kKeyStateMark = 0x51564B53;
std::vector<KeyState> keyStates;
HHOOK keyStateHook = nullptr;

LRESULT CALLBACK SetKeyStateOnMark(int code, WPARAM removal, LPARAM parameter) {
    const MSG* message = reinterpret_cast<const MSG*>(parameter);
    if (code == HC_ACTION && removal == PM_REMOVE && message->message == WM_NULL &&
        message->wParam == kKeyStateMark && static_cast<std::size_t>(message->lParam) < keyStates.size())
        SetKeyboardState(keyStates[static_cast<std::size_t>(message->lParam)].data());
    return CallNextHookEx(nullptr, code, removal, parameter);
}

// Posts what was held again, in order, each key's state with it.
void PostAgain(const Held& held) {
    if (keyStateHook == nullptr)
        keyStateHook = SetWindowsHookExW(WH_GETMESSAGE, SetKeyStateOnMark, nullptr, GetCurrentThreadId());
    keyStates.clear();
    HWND lastKeyed = nullptr;
    for (const Waiting& kept : held.waiting) {
        const MSG& message = kept.message;
        if (!IsWindow(message.hwnd)) continue;
        if (IsKeyMessage(message) && keyStateHook != nullptr) {
            PostMessageW(message.hwnd, WM_NULL, kKeyStateMark, static_cast<LPARAM>(keyStates.size()));
            keyStates.push_back(kept.keys);
            lastKeyed = message.hwnd;
        }
        PostMessageW(message.hwnd, message.message, message.wParam, message.lParam);
    }
    if (lastKeyed == nullptr) return;
    KeyState now;
    GetKeyboardState(now.data());
    PostMessageW(lastKeyed, WM_NULL, kKeyStateMark, static_cast<LPARAM>(keyStates.size()));
    keyStates.push_back(now);
}

// One message taken from the queue while a call runs: kept back, or handled
// now. A close (the close box, Alt+F4) gives the load up and closes the screen
// after it, as closing a window does: the input before it goes with the load.
// While the call still runs (callRunning), Escape gives the load up, the input
// before it going with it, and the screen stays; once the call has ended,
// Escape waits as other keys do.
void Take(const MSG& message, Held* held, std::atomic<bool>* gaveUp, bool callRunning) {
    if (message.message == WM_QUIT) {
        held->quit = true;
        held->quitCode = static_cast<int>(message.wParam);
    } else if (IsClose(message)) {
        gaveUp->store(true);
        held->waiting.clear();
        Keep(message, held);
    } else if (callRunning && IsEscape(message)) {
        gaveUp->store(true);
        held->waiting.clear();  // what was asked before the stop goes with the load
    } else if (WaitsForTheLoad(message) || IsEscape(message)) {
        Keep(message, held);
    } else {
        DispatchMessageW(&message);
    }
}

}  // namespace

bool RunBesideTheScreen(void (*call)(void*), void* context, std::atomic<bool>* gaveUp) {
    auto* work = new Work{call, context};
    HANDLE thread = CreateThread(nullptr, 0, RunCall, work, 0, nullptr);
    if (thread == nullptr) {
        delete work;
        call(context);  // no thread to be had: the call holds the screen, as before
        return true;
    }
    Held held;
    bool ended = false;
    MSG message;
    const ULONGLONG giveUpAt = loadStartedAt + DesktopLoadBoundMs();
    while (!gaveUp->load()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= giveUpAt) {
            loadTimedOut = true;
            gaveUp->store(true);
            break;
        }
        const DWORD wait = static_cast<DWORD>(giveUpAt - now);
        if (MsgWaitForMultipleObjects(1, &thread, FALSE, wait, kWakeFor) == WAIT_OBJECT_0) {
            ended = true;
            break;
        }
        while (!gaveUp->load() && NextMessage(&message)) Take(message, &held, gaveUp, true);
    }
    CloseHandle(thread);
    // What came meanwhile and was not taken yet goes behind what was held, in
    // the order it came: posted again after it, nothing overtakes it.
    while (NextMessage(&message)) Take(message, &held, gaveUp, false);
    PostAgain(held);
    if (held.quit) PostQuitMessage(held.quitCode);
    return ended;
}
