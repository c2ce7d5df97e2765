// Input from the front end: keys and characters to the focused control (or the
// top screen when nothing has the focus), soft keys and menu choices to the top
// screen's bar, taps to the control under them, a front end's own steps to the loop.
#include "platform/user/input.h"

#include "platform/user/internal.h"
#include "platform/user/controls/soft_key_bar.h"
#include "platform/user/view.h"

namespace {

// The top screen's bar when one of its menus is open; null otherwise.
HWND OpenMenuBar() {
    HWND bar = SoftKeyBarOf(TopScreen());
    return SoftKeyBarMenuIsOpen(bar) ? bar : nullptr;
}

HWND KeyTarget() {
    HWND focus = GetFocus();
    return focus != nullptr ? focus : TopScreen();
}

// The visible, enabled control of dialog under (x, y), in template order.
HWND ControlAt(HWND dialog, int x, int y) {
    for (HWND control : ControlsOf(dialog)) {
        if ((control->style & WS_VISIBLE) == 0 || !control->enabled) continue;
        if (x >= control->x && x < control->x + control->width && y >= control->y &&
            y < control->y + control->height)
            return control;
    }
    return nullptr;
}

void DeliverPointer(const InputEvent& event) {
    HWND top = TopScreen();
    if (top == nullptr) return;
    if (HWND bar = OpenMenuBar()) {
        QueueMessage(bar, SKB_CLOSE, 0, 0, false, KeyboardState{});
        return;
    }
    HWND control = ControlAt(top, event.x, event.y);
    if (control == nullptr) return;
    LPARAM at = MAKELPARAM(event.x - control->x, event.y - control->y);
    switch (event.pointer) {
        case PointerAction::Down: QueueMessage(control, WM_LBUTTONDOWN, 1, at, true, KeyboardState{}); break;
        case PointerAction::Up: QueueMessage(control, WM_LBUTTONUP, 0, at, true, KeyboardState{}); break;
        case PointerAction::DoubleClick: QueueMessage(control, WM_LBUTTONDBLCLK, 1, at, true, KeyboardState{}); break;
    }
}

}  // namespace

void DeliverInput(const InputEvent& event) {
    switch (event.kind) {
        case InputKind::Key: {
            HWND bar = OpenMenuBar();
            HWND target = bar != nullptr ? bar : KeyTarget();
            if (target != nullptr) QueueMessage(target, WM_KEYDOWN, event.key, 1, true, KeyboardState{event.shift, event.control});
            break;
        }
        case InputKind::Character: {
            if (OpenMenuBar() != nullptr) break;
            HWND target = KeyTarget();
            if (target != nullptr) QueueMessage(target, WM_CHAR, event.character, 1, true, KeyboardState{});
            break;
        }
        case InputKind::SoftKey: {
            HWND bar = SoftKeyBarOf(TopScreen());
            if (bar != nullptr) QueueMessage(bar, SKB_PRESS, static_cast<WPARAM>(event.index), 0, false, KeyboardState{});
            break;
        }
        case InputKind::MenuItem: {
            HWND bar = SoftKeyBarOf(TopScreen());
            if (bar != nullptr) QueueMessage(bar, SKB_CHOOSE, static_cast<WPARAM>(event.index), 0, false, KeyboardState{});
            break;
        }
        case InputKind::Pointer:
            DeliverPointer(event);
            break;
        case InputKind::Action:
            if (event.action != nullptr)
                QueueMessage(nullptr, kActionMessage, reinterpret_cast<WPARAM>(event.action),
                      reinterpret_cast<LPARAM>(event.context), false, KeyboardState{});
            break;
    }
}
