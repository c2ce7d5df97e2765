// The list box: entries kept in the order they were added (LBS_SORT keeps them in
// code unit order), one highlighted or none, and the entry shown in the first row.
// Up, Down, PageUp, PageDown, Home and End move the highlight; a tap highlights
// the entry under it; a double tap sends LBN_DBLCLK. Shown in other rows
// (WM_SIZE), it keeps the highlight in view. With LBS_NOTIFY every
// highlight made by the user is told to the parent as LBN_SELCHANGE.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/user/front_end.h"
#include "platform/user/controls/controls.h"

namespace {

// Keeps a list box's entries, highlight and scroll position, and answers its messages. ListBoxProc
// passes each message to helpers that work on one ListBoxState, which StateOf hangs on the
// window's controlState at first use and WM_NCDESTROY deletes. Keys and taps go through
// UserSelect, which can notify the parent; LB_ messages change the state without a notification.
// Inserting and deleting shift the selection so that it stays on the same entry, and scrolling
// goes through SetTopIndex, which keeps topIndex in range.
struct ListBoxState {
    std::vector<std::u16string> entries;
    int selection = LB_ERR;
    int topIndex = 0;
};

// Creates the state on demand, so no setup message is needed and DescribeListBox works on a list
// box that has had no LB_ message yet.
ListBoxState& StateOf(HWND window) {
    if (window->controlState == nullptr) window->controlState = new ListBoxState();
    return *static_cast<ListBoxState*>(window->controlState);
}

int Count(const ListBoxState& state) { return static_cast<int>(state.entries.size()); }

int Rows(HWND window) { return HeightInCells(window); }

// The top index that puts the last entry in the last row: 10 entries in 4 rows give 6. When
// everything fits, as 3 entries in 5 rows, it is 0.
int LastTopIndex(HWND window, const ListBoxState& state) {
    return std::max(0, Count(state) - Rows(window));
}

void SetTopIndex(HWND window, ListBoxState& state, int top) {
    top = std::clamp(top, 0, LastTopIndex(window, state));
    state.topIndex = top;
}

// Scrolls so that entry index is shown.
void ShowEntry(HWND window, ListBoxState& state, int index) {
    if (index < 0) return;
    // Scrolls no further than needed. An entry above the rows becomes the first row, one below
    // them the last: with 4 rows and top 0, entry 6 moves the top to 3, showing 3 to 6.
    if (index < state.topIndex) SetTopIndex(window, state, index);
    else if (index >= state.topIndex + Rows(window)) SetTopIndex(window, state, index - Rows(window) + 1);
}

void Changed(HWND window) { NotifyWindowChanged(window, WindowChange::Content); }

// LBS_NOTIFY governs every notification sent from here, the focus and double-click ones included.
void TellParent(HWND window, WORD code) {
    if ((window->style & LBS_NOTIFY) != 0) NotifyParent(window, code);
}

// The user highlights index: shown, and told to the parent when it changed or always.
void UserSelect(HWND window, int index, bool tellAlways) {
    ListBoxState& state = StateOf(window);
    // EntryAt gives -1 for a tap that hits no entry; the highlight then stays as it was and no
    // LBN_SELCHANGE goes out.
    if (index < 0 || index >= Count(state)) return;
    bool changed = state.selection != index;
    state.selection = index;
    ShowEntry(window, state, index);
    Changed(window);
    // Comes last, so a parent that asks for LB_GETCURSEL while handling the notification gets the
    // new index.
    if (changed || tellAlways) TellParent(window, LBN_SELCHANGE);
}

void MoveHighlight(HWND window, UINT key) {
    ListBoxState& state = StateOf(window);
    int count = Count(state);
    if (count == 0) return;
    // A page is one row less than shown, so one entry stays in view as a landmark: 5 rows move by
    // 4. The minimum of 1 keeps the keys working in a one-row box.
    int page = std::max(1, Rows(window) - 1);
    int at = state.selection;
    int next = at;
    // With no highlight, Up, Down and PageUp start at entry 0, while PageDown goes straight to
    // entry page, or to the last one in a short list.
    switch (key) {
        case VK_UP: next = at < 0 ? 0 : at - 1; break;
        case VK_DOWN: next = at < 0 ? 0 : at + 1; break;
        case VK_PRIOR: next = at < 0 ? 0 : at - page; break;
        case VK_NEXT: next = at < 0 ? std::min(page, count - 1) : at + page; break;
        case VK_HOME: next = 0; break;
        case VK_END: next = count - 1; break;
        default: return;
    }
    // Steps past either end are clamped here. Up on entry 0 thus selects 0 again, which is no
    // change, so the parent is not told.
    UserSelect(window, std::clamp(next, 0, count - 1), false);
}

// The entry under a point in the list box, or -1 past the entries or the rows shown.
int EntryAt(HWND window, LPARAM at) {
    // The cast to short keeps y signed: a point just above the box is -1 rather than 65535.
    int row = RowAtPoint(window, static_cast<short>(HIWORD(at)));
    if (row < 0 || row >= Rows(window)) return -1;
    ListBoxState& state = StateOf(window);
    int index = state.topIndex + row;
    return index < Count(state) ? index : -1;
}

// Returns the index the entry really got. An index that is negative or past the end appends, which
// is how LB_ADDSTRING without LBS_SORT uses -1.
int Insert(HWND window, int index, LPCWSTR text) {
    ListBoxState& state = StateOf(window);
    std::u16string entry(text != nullptr ? text : u"", WideLength(text));
    if (index < 0 || index > Count(state)) index = Count(state);
    state.entries.insert(state.entries.begin() + index, std::move(entry));
    // The highlight follows its entry: with 2 highlighted, inserting at 2 makes it 3. No highlight
    // (-1) is below every valid index and stays.
    if (state.selection >= index) ++state.selection;
    Changed(window);
    return index;
}

// LB_RESETCONTENT: no entries, no highlight.
LRESULT ResetContent(HWND window) {
    ListBoxState& state = StateOf(window);
    state.entries.clear();
    state.selection = LB_ERR;
    state.topIndex = 0;
    Changed(window);
    return 0;
}

// LB_ADDSTRING: at the end, or in code unit order with LBS_SORT; its index.
LRESULT AddString(HWND window, LPCWSTR text) {
    int index = -1;
    if ((window->style & LBS_SORT) != 0) {
        ListBoxState& state = StateOf(window);
        std::u16string entry(text != nullptr ? text : u"", WideLength(text));
        index = static_cast<int>(std::upper_bound(state.entries.begin(), state.entries.end(), entry) -
                                 state.entries.begin());
    }
    return Insert(window, index, text);
}

// LB_SETCURSEL: highlights index, shown; -1 (or any index past the entries)
// highlights none. The index, 0 for -1, LB_ERR for another past the entries.
LRESULT SetSelection(HWND window, int index) {
    ListBoxState& state = StateOf(window);
    if (index < 0 || index >= Count(state)) {
        state.selection = LB_ERR;
        Changed(window);
        return index == -1 ? 0 : LB_ERR;
    }
    state.selection = index;
    ShowEntry(window, state, index);
    Changed(window);
    return index;
}

// LB_SETTOPINDEX: the entry shown in the first row, held to the last full page.
LRESULT SetTop(HWND window, int index) {
    ListBoxState& state = StateOf(window);
    if (index < 0 || (index >= Count(state) && index != 0)) return LB_ERR;
    SetTopIndex(window, state, index);
    Changed(window);
    return 0;
}

// LB_GETTEXTLEN: the units of entry index, or LB_ERR.
LRESULT TextLength(HWND window, std::size_t index) {
    ListBoxState& state = StateOf(window);
    return index < state.entries.size() ? static_cast<LRESULT>(state.entries[index].size()) : LB_ERR;
}

// LB_GETTEXT: entry index and its terminator into out; its units, or LB_ERR.
LRESULT CopyText(HWND window, std::size_t index, LPWSTR out) {
    ListBoxState& state = StateOf(window);
    if (index >= state.entries.size() || out == nullptr) return LB_ERR;
    const std::u16string& entry = state.entries[index];
    std::copy(entry.begin(), entry.end(), out);
    out[entry.size()] = 0;
    return static_cast<LRESULT>(entry.size());
}

// WM_SIZE: shown in more or fewer rows, the highlight stays in view.
LRESULT FollowSize(HWND window) {
    ListBoxState& state = StateOf(window);
    SetTopIndex(window, state, state.topIndex);
    ShowEntry(window, state, state.selection);
    Changed(window);
    return 0;
}

// A tap (WM_LBUTTONDOWN) or a double tap (doubled): the focus, and the entry
// under it highlighted; a double tap is told as LBN_DBLCLK.
LRESULT Tap(HWND window, LPARAM at, bool doubled) {
    SetFocus(window);
    UserSelect(window, EntryAt(window, at), !doubled);
    if (doubled) TellParent(window, LBN_DBLCLK);
    return 0;
}

void FreeState(HWND window) {
    delete static_cast<ListBoxState*>(window->controlState);
    window->controlState = nullptr;
}

}  // namespace

bool DescribeListBox(HWND window, ListBoxView* view) {
    if (KindOfWindow(window) != WindowKind::ListBox || view == nullptr) return false;
    ListBoxState& state = StateOf(window);
    view->entries = state.entries;
    view->selection = state.selection;
    view->topIndex = state.topIndex;
    view->rows = Rows(window);
    // A vertical scroll bar takes one column from the text; the result never drops below 1.
    view->columns = std::max(1, WidthInCells(window) - ((window->style & WS_VSCROLL) != 0 ? 1 : 0));
    return true;
}

LRESULT CALLBACK ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    switch (message) {
        case WM_NCDESTROY: FreeState(window); return 0;
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case LB_RESETCONTENT: return ResetContent(window);
        case LB_ADDSTRING: return AddString(window, reinterpret_cast<LPCWSTR>(lParam));
        case LB_GETCOUNT: return Count(StateOf(window));
        case LB_GETCURSEL: return StateOf(window).selection;
        case LB_SETCURSEL: return SetSelection(window, index);
        case LB_GETTOPINDEX: return StateOf(window).topIndex;
        case LB_SETTOPINDEX: return SetTop(window, index);
        case LB_GETTEXTLEN: return TextLength(window, static_cast<std::size_t>(wParam));
        case LB_GETTEXT: return CopyText(window, static_cast<std::size_t>(wParam), reinterpret_cast<LPWSTR>(lParam));
        case WM_KEYDOWN: MoveHighlight(window, static_cast<UINT>(wParam)); return 0;
        case WM_SIZE: return FollowSize(window);
        case WM_LBUTTONDOWN: return Tap(window, lParam, false);
        case WM_LBUTTONDBLCLK: return Tap(window, lParam, true);
        case WM_SETFOCUS: TellParent(window, LBN_SETFOCUS); return 0;
        case WM_KILLFOCUS: TellParent(window, LBN_KILLFOCUS); return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}
