// Windows: creation, destruction, message sending and window longs.
#include "platform/user/window.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

namespace {

const WindowClass kClasses[] = {
    {u"STATIC", StaticProc},
    {u"BUTTON", ButtonProc},
    {u"EDIT", EditProc},
    {u"LISTBOX", ListBoxProc},
};

// Every window alive, so a stale handle is recognised and not followed.
std::unordered_set<HWND>& LiveWindows() {
    static std::unordered_set<HWND> windows;
    return windows;
}

char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

}  // namespace

std::size_t WideLength(LPCWSTR text) {
    std::size_t length = 0;
    if (text != nullptr)
        while (text[length] != 0) ++length;
    return length;
}

const WindowClass* FindWindowClass(LPCWSTR name) {
    if (name == nullptr) return nullptr;
    for (const WindowClass& windowClass : kClasses) {
        std::size_t i = 0;
        while (windowClass.name[i] != 0 && Upper(name[i]) == windowClass.name[i]) ++i;
        if (windowClass.name[i] == 0 && name[i] == 0) return &windowClass;
    }
    return nullptr;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE,
                     LPVOID parameter) {
    const WindowClass* windowClass = FindWindowClass(className);
    if (parent != nullptr && !IsWindow(parent)) return nullptr;
    auto window = std::make_unique<HWND__>();
    window->className = className != nullptr ? std::u16string(className) : std::u16string();
    window->text = windowName != nullptr ? std::u16string(windowName) : std::u16string();
    window->parent = parent;
    window->id = (style & WS_CHILD) != 0 ? static_cast<int>(reinterpret_cast<INT_PTR>(menu)) : 0;
    window->style = style;
    window->exStyle = exStyle;
    window->x = x;
    window->y = y;
    window->width = width;
    window->height = height;
    window->procedure = windowClass != nullptr ? windowClass->procedure : DefWindowProcW;
    window->enabled = (style & WS_DISABLED) == 0;
    HWND handle = window.release();
    LiveWindows().insert(handle);
    if (parent != nullptr) parent->children.push_back(handle);
    if (SendMessageW(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(parameter)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    return handle;
}

BOOL IsWindow(HWND window) {
    return window != nullptr && LiveWindows().count(window) != 0 && !window->destroyed;
}

BOOL DestroyWindow(HWND window) {
    if (!IsWindow(window)) return FALSE;
    window->destroyed = true;
    SendMessageW(window, WM_DESTROY, 0, 0);
    std::vector<HWND> children = window->children;
    for (HWND child : children) DestroyWindow(child);
    SendMessageW(window, WM_NCDESTROY, 0, 0);
    if (window->parent != nullptr && LiveWindows().count(window->parent) != 0) {
        auto& siblings = window->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    }
    LiveWindows().erase(window);
    delete window;
    return TRUE;
}

HWND GetParent(HWND window) { return IsWindow(window) ? window->parent : nullptr; }

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window == nullptr || LiveWindows().count(window) == 0 || window->procedure == nullptr)
        return 0;
    return window->procedure(window, message, wParam, lParam);
}

LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                        LPARAM lParam) {
    return procedure != nullptr ? procedure(window, message, wParam, lParam) : 0;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETTEXT: {
            LPCWSTR text = reinterpret_cast<LPCWSTR>(lParam);
            window->text.assign(text != nullptr ? text : u"", WideLength(text));
            return TRUE;
        }
        case WM_GETTEXT: {
            LPWSTR out = reinterpret_cast<LPWSTR>(lParam);
            std::size_t room = static_cast<std::size_t>(wParam);
            if (out == nullptr || room == 0) return 0;
            std::size_t count = std::min(window->text.size(), room - 1);
            std::copy_n(window->text.data(), count, out);
            out[count] = 0;
            return static_cast<LRESULT>(count);
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(window->text.size());
        default:
            return 0;
    }
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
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
            break;
        case GWL_ID:
            previous = window->id;
            window->id = static_cast<int>(value);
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
        case GWL_ID: return window->id;
        default: return 0;
    }
}

BOOL EnableWindow(HWND window, BOOL enable) {
    if (!IsWindow(window)) return FALSE;
    BOOL wasDisabled = !window->enabled;
    window->enabled = enable != FALSE;
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) { return IsWindow(window) && window->enabled; }

BOOL IsWindowVisible(HWND window) {
    for (HWND w = window; w != nullptr; w = w->parent) {
        if (!IsWindow(w) || (w->style & WS_VISIBLE) == 0) return FALSE;
    }
    return TRUE;
}
