// The list box: entries kept in the order they were added, one highlighted or none.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/user/window.h"

namespace {

struct ListBoxState {
    std::vector<std::u16string> entries;
    int selection = LB_ERR;
};

ListBoxState& StateOf(HWND window) {
    if (window->controlState == nullptr) window->controlState = new ListBoxState();
    return *static_cast<ListBoxState*>(window->controlState);
}

}  // namespace

LRESULT CALLBACK ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCDESTROY:
            delete static_cast<ListBoxState*>(window->controlState);
            window->controlState = nullptr;
            return 0;
        case LB_RESETCONTENT: {
            ListBoxState& state = StateOf(window);
            state.entries.clear();
            state.selection = LB_ERR;
            return 0;
        }
        case LB_ADDSTRING: {
            ListBoxState& state = StateOf(window);
            LPCWSTR text = reinterpret_cast<LPCWSTR>(lParam);
            state.entries.emplace_back(text != nullptr ? text : u"", WideLength(text));
            return static_cast<LRESULT>(state.entries.size() - 1);
        }
        case LB_GETCOUNT:
            return static_cast<LRESULT>(StateOf(window).entries.size());
        case LB_GETCURSEL:
            return StateOf(window).selection;
        case LB_SETCURSEL: {
            ListBoxState& state = StateOf(window);
            int index = static_cast<int>(static_cast<INT_PTR>(wParam));
            if (index < 0 || index >= static_cast<int>(state.entries.size())) {
                state.selection = LB_ERR;
                return index == -1 ? 0 : LB_ERR;
            }
            state.selection = index;
            return index;
        }
        case LB_GETTEXTLEN: {
            ListBoxState& state = StateOf(window);
            std::size_t index = static_cast<std::size_t>(wParam);
            return index < state.entries.size() ? static_cast<LRESULT>(state.entries[index].size())
                                                : LB_ERR;
        }
        case LB_GETTEXT: {
            ListBoxState& state = StateOf(window);
            std::size_t index = static_cast<std::size_t>(wParam);
            LPWSTR out = reinterpret_cast<LPWSTR>(lParam);
            if (index >= state.entries.size() || out == nullptr) return LB_ERR;
            const std::u16string& entry = state.entries[index];
            std::copy(entry.begin(), entry.end(), out);
            out[entry.size()] = 0;
            return static_cast<LRESULT>(entry.size());
        }
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}
