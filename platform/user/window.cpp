// Windows: classes, creation, destruction, message sending and window longs.
#include "platform/user/window.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <unordered_set>

#include "platform/user/front_end.h"
#include "platform/user/dialog.h"
#include "platform/user/internal.h"

namespace {

// Names must be in upper case here: FindWindowClass raises only the caller's letters before it
// compares.
const WindowClass kClasses[] = {
    {u"STATIC", StaticProc, WindowKind::Static},
    {u"BUTTON", ButtonProc, WindowKind::Button},
    {u"EDIT", EditProc, WindowKind::Edit},
    {u"LISTBOX", ListBoxProc, WindowKind::ListBox},
    {u"#32770", DialogWindowProc, WindowKind::Dialog},
    {u"MENU_WORKER", SoftKeyBarProc, WindowKind::SoftKeyBar},
};

// Every window alive, so a stale handle is recognised and not followed.
std::unordered_set<HWND>& LiveWindows() {
    static std::unordered_set<HWND> windows;
    return windows;
}

// Every window record there is: the windows alive and the destroyed ones
// waiting in DestroyedRecords.
std::vector<std::unique_ptr<HWND__>>& AllWindows() {
    // Each record is allocated on its own, so its address, which is the handle, stays the same
    // when the vector grows.
    static std::vector<std::unique_ptr<HWND__>> windows;
    return windows;
}

// Destroyed windows' records, oldest first. A record waits here (emptied) until
// kStaleHandlesKept newer ones have joined it, and only then is a new window
// given it: a stale handle kept by the program or a message in the queue is
// recognised as stale, not taken for a newer window, for the next that many
// destructions at least; and the records there are stay at the windows alive
// plus that many, however many windows a long run makes.
std::deque<HWND>& DestroyedRecords() {
    static std::deque<HWND> records;
    return records;
}

// A record for a new window: the oldest destroyed one once enough are waiting,
// else a new one.
HWND TakeRecord() {
    auto& waiting = DestroyedRecords();
    // With 64 records waiting a new one is allocated. With 65 the oldest is taken and 64 remain,
    // which keeps the promised distance between a destruction and the reuse of its handle.
    if (waiting.size() > kStaleHandlesKept) {
        // The record is set back to its defaults before reuse, which also clears destroying and
        // destroyed. Without that IsWindow would refuse the new window.
        HWND record = waiting.front();
        waiting.pop_front();
        *record = HWND__{};
        return record;
    }
    AllWindows().push_back(std::make_unique<HWND__>());
    return AllWindows().back().get();
}

// The windows alive, in creation order.
std::vector<HWND>& LiveOrder() {
    // Kept beside the LiveWindows set, which answers lookups quickly but has no order.
    // CreateWindowExW and DestroyWindow must change both together.
    static std::vector<HWND> windows;
    return windows;
}

char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

// Destroys the top-level windows that window owns (a dialog's soft-key bar).
void DestroyOwnedWindows(HWND window) {
    // The loop walks a copy, since DestroyWindow removes entries from the live list. A window in
    // the copy may be gone by its turn; its record still exists and can be read, and IsWindow then
    // skips it.
    for (HWND other : LiveWindowList())
        if (other->owner == window && IsWindow(other)) DestroyWindow(other);
}

}  // namespace

std::size_t WideLength(LPCWSTR text) {
    std::size_t length = 0;
    if (text != nullptr)
        while (text[length] != 0) ++length;
    return length;
}

const WindowClass* FindWindowClass(LPCWSTR name) {
    // A class may be given as an atom, a small number in place of a pointer, which must not be
    // read as text.
    if (name == nullptr || IS_INTRESOURCE(name)) return nullptr;
    for (const WindowClass& windowClass : kClasses) {
        // The loop stops at the first difference or at the end of the class name, so it never runs
        // past the end of a shorter name. Both must end together: "edit" matches EDIT, while
        // "EDITX" stops at index 4 with X left over and does not.
        std::size_t i = 0;
        while (windowClass.name[i] != 0 && Upper(name[i]) == windowClass.name[i]) ++i;
        if (windowClass.name[i] == 0 && name[i] == 0) return &windowClass;
    }
    return nullptr;
}

WindowKind KindOfWindow(HWND window) {
    if (!IsWindow(window) || window->windowClass == nullptr) return WindowKind::Other;
    return window->windowClass->kind;
}

// Returns a copy, so callers can destroy windows while they loop. They must test each handle with
// IsWindow before acting on it.
std::vector<HWND> LiveWindowList() { return LiveOrder(); }

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE,
                     LPVOID parameter) {
    // An unknown class is not an error: the window is still made, with a null windowClass and
    // DefWindowProcW as its procedure.
    const WindowClass* windowClass = FindWindowClass(className);
    // Checked before TakeRecord, so a refused call uses up no record.
    if (parent != nullptr && !IsWindow(parent)) return nullptr;
    bool child = (style & WS_CHILD) != 0;
    HWND window = TakeRecord();
    if (className != nullptr && !IS_INTRESOURCE(className)) window->className = className;
    window->text = windowName != nullptr ? std::u16string(windowName) : std::u16string();
    // WS_CHILD decides what the parent argument means: the window a child sits in, or the owner of
    // a top-level window. At most one of the two fields is set, and the menu argument is a control
    // id only for a child.
    window->parent = child ? parent : nullptr;
    window->owner = child ? nullptr : parent;
    window->id = child ? static_cast<int>(reinterpret_cast<INT_PTR>(menu)) : 0;
    window->style = style;
    window->exStyle = exStyle;
    window->x = x;
    window->y = y;
    window->width = width;
    window->height = height;
    window->windowClass = windowClass;
    window->procedure = windowClass != nullptr ? windowClass->procedure : DefWindowProcW;
    window->enabled = (style & WS_DISABLED) == 0;
    HWND handle = window;
    // The window is registered before WM_CREATE is sent, because SendMessageW delivers only to
    // windows in this set. Its procedure can therefore already use the handle, and its parent
    // already lists it.
    LiveWindows().insert(handle);
    LiveOrder().push_back(handle);
    if (handle->parent != nullptr) handle->parent->children.push_back(handle);
    // A result of -1 refuses the creation, and DestroyWindow then undoes the registration above.
    // The front end hears of Created only once WM_CREATE has succeeded.
    if (SendMessageW(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(parameter)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    NotifyWindowChanged(handle, WindowChange::Created);
    return handle;
}

BOOL IsWindow(HWND window) {
    // The set is searched before the record is read, so a handle whose record has been freed is
    // never followed. The destroyed flag makes the answer false during WM_NCDESTROY, when the
    // window is still in the set.
    return window != nullptr && LiveWindows().count(window) != 0 && !window->destroyed;
}

BOOL IsChild(HWND parent, HWND window) {
    if (!IsWindow(parent) || !IsWindow(window)) return FALSE;
    // Starts at the parent, so a window is not its own child. Owners are not followed: a dialog's
    // soft-key bar is not a child of the dialog.
    for (HWND w = window->parent; w != nullptr; w = w->parent)
        if (w == parent) return TRUE;
    return FALSE;
}

HWND TopLevelOf(HWND window) {
    if (!IsWindow(window)) return nullptr;
    while (window->parent != nullptr) window = window->parent;
    return window;
}

BOOL DestroyWindow(HWND window) {
    // The destroying flag stops a second entry, for example when a WM_DESTROY handler calls
    // DestroyWindow on the same window.
    if (!IsWindow(window) || window->destroying) return FALSE;
    window->destroying = true;
    DestroyOwnedWindows(window);
    // Owned windows go first, and the front end is told while this window's text, rect and
    // children can still be read.
    NotifyWindowChanged(window, WindowChange::Destroyed);
    DropFocusWithin(window);
    KillTimersOf(window);
    SendMessageW(window, WM_DESTROY, 0, 0);
    // A copy is needed because each child erases itself from window->children as it is destroyed.
    std::vector<HWND> children = window->children;
    for (HWND child : children) DestroyWindow(child);
    // Set before WM_NCDESTROY: the procedure still gets this last message, since SendMessageW
    // looks only at the live set, but calls guarded by IsWindow already refuse the handle.
    window->destroyed = true;
    SendMessageW(window, WM_NCDESTROY, 0, 0);
    if (window->parent != nullptr && LiveWindows().count(window->parent) != 0) {
        auto& siblings = window->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    }
    LiveWindows().erase(window);
    auto& order = LiveOrder();
    order.erase(std::remove(order.begin(), order.end(), window), order.end());
    // Freed only after the last message, as the procedure may use the dialog state until then.
    delete window->dialog;
    window->dialog = nullptr;
    // Swapping with an empty value gives the memory back, where clear() could keep the capacity.
    // The record may wait a long time before it is reused.
    std::u16string().swap(window->text);
    std::u16string().swap(window->className);
    std::vector<HWND>().swap(window->children);
    // Queued last, once the record is emptied and out of both live lists, because TakeRecord may
    // hand it to a new window from here on.
    DestroyedRecords().push_back(window);
    return TRUE;
}

HWND GetParent(HWND window) {
    if (!IsWindow(window)) return nullptr;
    // For a top-level window this gives the owner, so the result is not always a window that
    // IsChild would accept as parent.
    return window->parent != nullptr ? window->parent : window->owner;
}

BOOL ShowWindow(HWND window, int command) {
    if (!IsWindow(window)) return FALSE;
    BOOL wasVisible = (window->style & WS_VISIBLE) != 0;
    bool show = command != SW_HIDE;
    // When nothing changes, no message or notification goes out. The result is the earlier
    // visibility, not success.
    if (show == (wasVisible != FALSE)) return wasVisible;
    if (show) {
        window->style |= WS_VISIBLE;
    } else {
        window->style &= ~static_cast<DWORD>(WS_VISIBLE);
        LoseFocusWithin(window);
    }
    SendMessageW(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    NotifyWindowChanged(window, WindowChange::Shown);
    return wasVisible;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Tests the live set and not IsWindow, so that WM_NCDESTROY still arrives after destroyed is
    // set. The procedure is called directly, so the message has been handled when this returns.
    if (window == nullptr || LiveWindows().count(window) == 0 || window->procedure == nullptr)
        return 0;
    return window->procedure(window, message, wParam, lParam);
}

LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                        LPARAM lParam) {
    // Lets a procedure installed through GWLP_WNDPROC pass messages on to the one it replaced,
    // which SetWindowLongPtrW returned.
    return procedure != nullptr ? procedure(window, message, wParam, lParam) : 0;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The window is not checked here, so a procedure that calls this directly must pass a live
    // one.
    switch (message) {
        case WM_SETTEXT: {
            LPCWSTR text = reinterpret_cast<LPCWSTR>(lParam);
            std::u16string_view next(text != nullptr ? text : u"", WideLength(text));
            // Setting the same text again succeeds without a notification, which spares the front
            // end a needless change.
            if (window->text == next) return TRUE;
            window->text.assign(next);
            NotifyWindowChanged(window, WindowChange::Text);
            return TRUE;
        }
        case WM_GETTEXT: {
            LPWSTR out = reinterpret_cast<LPWSTR>(lParam);
            std::size_t room = static_cast<std::size_t>(wParam);
            if (out == nullptr || room == 0) return 0;
            // The room includes the terminator. With room 5 and a text of 8 units, 4 are copied,
            // the fifth place takes the 0 and the result is 4.
            std::size_t count = std::min(window->text.size(), room - 1);
            std::copy_n(window->text.data(), count, out);
            out[count] = 0;
            return static_cast<LRESULT>(count);
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(window->text.size());
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        default:
            return 0;
    }
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
    // A 0 result is ambiguous: the handle may be stale, the index unknown, or the previous value
    // really 0.
    if (!IsWindow(window)) return 0;
    LONG_PTR previous = 0;
    switch (index) {
        case GWLP_WNDPROC:
            previous = reinterpret_cast<LONG_PTR>(window->procedure);
            window->procedure = reinterpret_cast<WNDPROC>(value);
            break;
        case GWL_STYLE:
            previous = static_cast<LONG_PTR>(window->style);
            window->style = static_cast<DWORD>(value);
            // Only the style is announced to the front end from here; the other values change
            // silently.
            NotifyWindowChanged(window, WindowChange::Content);
            break;
        case GWL_EXSTYLE:
            previous = static_cast<LONG_PTR>(window->exStyle);
            window->exStyle = static_cast<DWORD>(value);
            break;
        case GWL_ID:
            previous = window->id;
            window->id = static_cast<int>(value);
            break;
        case GWLP_USERDATA:
            previous = window->userData;
            window->userData = value;
            break;
        case DWLP_MSGRESULT:
            // Only windows with dialog state have this slot. For others the value is dropped and 0
            // returned.
            if (window->dialog != nullptr) {
                previous = window->dialog->messageResult;
                window->dialog->messageResult = value;
            }
            break;
        default:
            break;
    }
    return previous;
}

LONG_PTR GetWindowLongPtrW(HWND window, int index) {
    if (!IsWindow(window)) return 0;
    switch (index) {
        case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(window->procedure);
        case GWL_STYLE: return static_cast<LONG_PTR>(window->style);
        case GWL_EXSTYLE: return static_cast<LONG_PTR>(window->exStyle);
        case GWL_ID: return window->id;
        case GWLP_USERDATA: return window->userData;
        case DWLP_MSGRESULT: return window->dialog != nullptr ? window->dialog->messageResult : 0;
        default: return 0;
    }
}

BOOL EnableWindow(HWND window, BOOL enable) {
    if (!IsWindow(window)) return FALSE;
    BOOL wasDisabled = !window->enabled;
    bool next = enable != FALSE;
    if (window->enabled == next) return wasDisabled;
    // Focus is taken away while the window still counts as enabled; only then does the flag
    // change, followed by WM_ENABLE and the notification.
    if (!next) LoseFocusWithin(window);
    window->enabled = next;
    SendMessageW(window, WM_ENABLE, next ? TRUE : FALSE, 0);
    NotifyWindowChanged(window, WindowChange::Enabled);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) { return IsWindow(window) && window->enabled; }

BOOL IsWindowVisible(HWND window) {
    // A window is visible only if it and every ancestor have WS_VISIBLE, so hiding a dialog hides
    // its controls without touching their styles. Owners do not count.
    for (HWND w = window; w != nullptr; w = w->parent) {
        if (!IsWindow(w) || (w->style & WS_VISIBLE) == 0) return FALSE;
    }
    return TRUE;
}

void NotifyParent(HWND control, WORD code) {
    if (!IsWindow(control) || control->parent == nullptr) return;
    // The id goes in the low word and the code in the high one: id 5 with code 2 gives 0x00020005.
    // Only the low 16 bits of the id survive, so -1 arrives as 0xFFFF.
    SendMessageW(control->parent, WM_COMMAND, MAKEWPARAM(control->id, code),
                 reinterpret_cast<LPARAM>(control));
}

int WidthInCells(HWND window) {
    if (!IsWindow(window)) return 1;
    if (window->shownColumns > 0) return window->shownColumns;
    // Rounds down to whole cells: a width of 50 units gives 12 cells, and a width of 3 gives 1
    // instead of 0.
    return std::max(1, window->width / kUnitsPerCellX);
}

int HeightInCells(HWND window) {
    if (!IsWindow(window)) return 1;
    if (window->shownRows > 0) return window->shownRows;
    return std::max(1, window->height / kUnitsPerCellY);
}

int ColumnAtPoint(HWND window, int x) {
    // A point left of the window gives -1; for any other point a stale handle gives 0.
    if (!IsWindow(window) || x < 0) return x < 0 ? -1 : 0;
    if (window->shownColumns <= 0 || window->width <= 0) return x / kUnitsPerCellX;
    // Scales the point to the shown cells: x 30 in a width of 60 shown in 20 columns gives column
    // 10. The product is taken in 64 bits so it cannot overflow. The result is not capped, so x 60
    // gives 20, one past the last column.
    return static_cast<int>(static_cast<long long>(x) * window->shownColumns / window->width);
}

int RowAtPoint(HWND window, int y) {
    if (!IsWindow(window) || y < 0) return y < 0 ? -1 : 0;
    if (window->shownRows <= 0 || window->height <= 0) return y / kUnitsPerCellY;
    return static_cast<int>(static_cast<long long>(y) * window->shownRows / window->height);
}

void SetShownCells(HWND window, int columns, int rows) {
    if (!IsWindow(window)) return;
    // Negative counts become 0, which returns that direction to the size worked out from the rect.
    columns = std::max(0, columns);
    rows = std::max(0, rows);
    // Front ends can call this repeatedly with the same size without causing a WM_SIZE each time.
    if (window->shownColumns == columns && window->shownRows == rows) return;
    window->shownColumns = columns;
    window->shownRows = rows;
    // The size is sent in cells, not pixels, and after the fields are set, so a 0 is already
    // replaced by the count from the rect.
    SendMessageW(window, WM_SIZE, 0, MAKELPARAM(WidthInCells(window), HeightInCells(window)));
}

void ScrollShown(HWND control, int rows) {
    if (!IsWindow(control)) return;
    if (KindOfWindow(control) == WindowKind::ListBox) {
        const int count = static_cast<int>(SendMessageW(control, LB_GETCOUNT, 0, 0));
        if (count <= 0) return;
        const int top = static_cast<int>(SendMessageW(control, LB_GETTOPINDEX, 0, 0)) + rows;
        // The new top entry is kept within the list: with 10 entries, a top of 8 and 5 rows down,
        // 13 becomes 9. Negative rows scroll up and stop at 0.
        SendMessageW(control, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(0, std::min(top, count - 1))), 0);
    } else {
        // EM_LINESCROLL takes the vertical line count in lParam; wParam, the horizontal part,
        // stays 0. Every kind but a list box gets this message.
        SendMessageW(control, EM_LINESCROLL, 0, rows);
    }
}

void DestroyAllWindows() {
    // Starts from windows with neither parent nor owner, since DestroyWindow takes their owned
    // windows and children along. IsWindow skips those already gone from the copied list.
    for (HWND window : LiveWindowList())
        if (IsWindow(window) && window->parent == nullptr && window->owner == nullptr)
            DestroyWindow(window);
    // A second pass over a fresh list catches what is left, such as windows created by handlers
    // during the first.
    for (HWND window : LiveWindowList())
        if (IsWindow(window)) DestroyWindow(window);
    // Every record goes too, as at start: a run after the reset takes new ones.
    if (!LiveWindows().empty()) return;
    // Reached only when no window is alive, since freeing the records would otherwise leave
    // dangling pointers in the live set. The waiting list holds plain pointers to these records,
    // so it is emptied with them.
    DestroyedRecords().clear();
    AllWindows().clear();
}
