// The soft-key bar's window procedure. Pressing a key: a command key posts
// WM_COMMAND (its number, notification 0) to the dialog; a popup key opens its
// menu, or closes it when it is open. With a menu open, Up and Down move the
// highlight, Enter chooses, Escape closes; choosing an item closes the menu and
// posts its WM_COMMAND. Separators, disabled items and nested popups do nothing.
#include <algorithm>

#include "platform/user/front_end.h"
#include "platform/user/controls/soft_key_bar.h"

namespace {

// Runs a bar of at most two keys, each either a command or a popup menu, and posts the chosen
// command to the window that owns the bar. SoftKeyBarProc turns messages and key strokes into
// Press, Choose, MoveHighlight and Close, which share one SoftKeyBarState hung on the window's
// controlState. CreateSoftKeyBar attaches that state after the window exists and WM_NCDESTROY
// frees it, so code reaching it outside that span has to cope with null. Readers get copies
// through DescribeSoftKeyBar.
constexpr int kMostKeys = 2;

// Both indexes are -1 when no menu is open. highlight counts within the open key's items and is
// also -1 when none of them can be chosen.
struct SoftKeyBarState {
    std::vector<MenuItemDescription> keys;
    int openKey = -1;
    int highlight = -1;
};

SoftKeyBarState* StateOf(HWND bar) {
    // controlState holds a different type for each kind of window, so the kind is tested before
    // the cast.
    return KindOfWindow(bar) == WindowKind::SoftKeyBar ? static_cast<SoftKeyBarState*>(bar->controlState) : nullptr;
}

bool IsSeparator(const MenuItemDescription& item) {
    // An entry with no number, no text and no popup counts as a separator even without the flag.
    return (item.flags & MF_SEPARATOR) != 0 || (item.id == 0 && item.text.empty() && (item.flags & MF_POPUP) == 0);
}

bool CanChoose(const MenuItemDescription& item) {
    return !IsSeparator(item) && (item.flags & (MF_GRAYED | MF_DISABLED | MF_POPUP)) == 0;
}

void Changed(HWND bar) { NotifyWindowChanged(bar, WindowChange::SoftKeys); }

void SendCommand(HWND bar, WORD id) {
    if (IsWindow(bar->owner))
        PostMessageW(bar->owner, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void Close(HWND bar, SoftKeyBarState& state) {
    if (state.openKey < 0) return;
    state.openKey = -1;
    state.highlight = -1;
    Changed(bar);
}

const std::vector<MenuItemDescription>* OpenItems(const SoftKeyBarState& state) {
    if (state.openKey < 0) return nullptr;
    // Points into the state's keys, which stay unchanged from creation until the window is
    // destroyed; Close leaves them alone.
    return &state.keys[static_cast<std::size_t>(state.openKey)].items;
}

void Press(HWND bar, SoftKeyBarState& state, int key) {
    if (key < 0 || key >= static_cast<int>(state.keys.size())) return;
    // Read before Close resets openKey; otherwise pressing the open key would open its menu again
    // instead of closing it.
    bool wasOpen = state.openKey == key;
    Close(bar, state);
    if (wasOpen) return;
    const MenuItemDescription& pressed = state.keys[static_cast<std::size_t>(key)];
    if ((pressed.flags & MF_POPUP) != 0) {
        state.openKey = key;
        state.highlight = -1;
        // The highlight starts on the first item that can be chosen, skipping separators and
        // disabled items.
        for (std::size_t i = 0; i < pressed.items.size(); ++i) {
            if (CanChoose(pressed.items[i])) {
                state.highlight = static_cast<int>(i);
                break;
            }
        }
        Changed(bar);
    } else if ((pressed.flags & (MF_GRAYED | MF_DISABLED)) == 0) {
        SendCommand(bar, pressed.id);
    }
}

void Choose(HWND bar, SoftKeyBarState& state, int index) {
    const std::vector<MenuItemDescription>* items = OpenItems(state);
    if (items == nullptr || index < 0 || index >= static_cast<int>(items->size())) return;
    const MenuItemDescription& item = (*items)[static_cast<std::size_t>(index)];
    if (!CanChoose(item)) return;
    WORD id = item.id;
    // The menu is closed before the command is posted, so the dialog finds no menu open when it
    // handles it.
    Close(bar, state);
    SendCommand(bar, id);
}

void MoveHighlight(HWND bar, SoftKeyBarState& state, int step) {
    const std::vector<MenuItemDescription>* items = OpenItems(state);
    if (items == nullptr || items->empty()) return;
    int count = static_cast<int>(items->size());
    int at = state.highlight;
    for (int n = 0; n < count; ++n) {
        // The second remainder keeps the index in range when stepping up, as % can give a negative
        // result: with 3 items, from 0 by -1, (-1 + 3) % 3 is 2. The loop makes at most count
        // steps, so it ends even when no item can be chosen.
        at = ((at + step) % count + count) % count;
        if (CanChoose((*items)[static_cast<std::size_t>(at)])) {
            state.highlight = at;
            Changed(bar);
            return;
        }
    }
}

}  // namespace

HWND CreateSoftKeyBar(HWND dialog, const std::vector<MenuItemDescription>& items, bool visible) {
    HWND bar = CreateWindowExW(0, u"menu_worker", u"", WS_POPUP | (visible ? WS_VISIBLE : 0), 0, 0, 0, 0,
                               dialog, nullptr, nullptr, nullptr);
    if (bar == nullptr) return nullptr;
    auto* state = new SoftKeyBarState();
    // Items past the first two are dropped; the min also keeps the end iterator inside a shorter
    // list.
    state->keys.assign(items.begin(), items.begin() + std::min<std::size_t>(items.size(), kMostKeys));
    bar->controlState = state;
    Changed(bar);
    return bar;
}

bool SoftKeyBarMenuIsOpen(HWND bar) {
    SoftKeyBarState* state = StateOf(bar);
    return state != nullptr && state->openKey >= 0;
}

namespace {

// A menu's items as a reader sees them.
std::vector<SoftMenuItemView> ViewOfItems(const std::vector<MenuItemDescription>& items) {
    std::vector<SoftMenuItemView> views;
    for (const MenuItemDescription& item : items) {
        SoftMenuItemView shown;
        shown.text = item.text;
        shown.separator = IsSeparator(item);
        shown.popup = (item.flags & MF_POPUP) != 0;
        // Reflects the grey and disabled flags alone: a nested popup can be enabled here although
        // Choose refuses it.
        shown.enabled = (item.flags & (MF_GRAYED | MF_DISABLED)) == 0;
        views.push_back(shown);
    }
    return views;
}

}  // namespace

bool DescribeSoftKeyBar(HWND bar, SoftKeyBarView* view) {
    SoftKeyBarState* state = StateOf(bar);
    if (state == nullptr || view == nullptr) return false;
    *view = SoftKeyBarView{};
    // Keys are appended and menu is filled only while one is open, so the view has to start out
    // empty or a reused one would keep old entries.
    for (const MenuItemDescription& key : state->keys) {
        view->keys.push_back(key.text);
        view->keyMenus.push_back(ViewOfItems(key.items));
    }
    view->openKey = state->openKey;
    view->highlight = state->highlight;
    if (const std::vector<MenuItemDescription>* items = OpenItems(*state)) view->menu = ViewOfItems(*items);
    return true;
}

LRESULT CALLBACK SoftKeyBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
    SoftKeyBarState* state = static_cast<SoftKeyBarState*>(bar->controlState);
    switch (message) {
        case WM_NCDESTROY:
            delete state;
            bar->controlState = nullptr;
            return 0;
        case SKB_PRESS:
            if (state != nullptr) Press(bar, *state, static_cast<int>(wParam));
            return 0;
        case SKB_CHOOSE:
            if (state != nullptr) Choose(bar, *state, static_cast<int>(wParam));
            return 0;
        case SKB_CLOSE:
            if (state != nullptr) Close(bar, *state);
            return 0;
        case WM_KEYDOWN:
            if (state == nullptr) return 0;
            switch (wParam) {
                case VK_UP: MoveHighlight(bar, *state, -1); break;
                case VK_DOWN: MoveHighlight(bar, *state, 1); break;
                // With nothing highlighted this passes -1, which Choose ignores.
                case VK_RETURN: Choose(bar, *state, state->highlight); break;
                case VK_ESCAPE: Close(bar, *state); break;
                case VK_F1: Press(bar, *state, 0); break;
                // On a bar with a single key, Press finds index 1 out of range and does nothing.
                case VK_F2: Press(bar, *state, 1); break;
                default: break;
            }
            return 0;
        default:
            return DefWindowProcW(bar, message, wParam, lParam);
    }
}
