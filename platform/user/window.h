// The window core's own view of a window. Only the layer includes this.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct HWND__ {
    std::u16string className;
    std::u16string text;
    HWND parent = nullptr;
    int id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, width = 0, height = 0;  // dialog units for dialogs and their controls
    WNDPROC procedure = nullptr;
    std::vector<HWND> children;  // in creation order, which is template order
    bool enabled = true;
    bool destroyed = false;
    void* controlState = nullptr;  // owned by the class's procedure
};

// A window class: its name and the procedure its windows start with.
struct WindowClass {
    const char16_t* name;
    WNDPROC procedure;
};

// Finds a class by name, ignoring ASCII case; null when there is none.
const WindowClass* FindWindowClass(LPCWSTR name);

// The procedures of the standard controls.
LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Length of a UTF-16 text up to its terminator.
std::size_t WideLength(LPCWSTR text);
