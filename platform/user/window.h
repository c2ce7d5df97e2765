// The window core's own view of a window. Only the layer includes this.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/user/view.h"

struct DialogState;

// A window class: its name, the procedure its windows start with, its kind.
struct WindowClass {
    const char16_t* name;
    WNDPROC procedure;
    WindowKind kind;
};

struct HWND__ {
    std::u16string className;
    std::u16string text;
    HWND parent = nullptr;  // child windows: the window they sit in
    HWND owner = nullptr;   // top-level windows: the window they belong to
    int id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, width = 0, height = 0;  // dialog units for dialogs and their controls
    int shownColumns = 0, shownRows = 0;      // cells a front end shows it in; 0: from the rect
    WNDPROC procedure = nullptr;
    const WindowClass* windowClass = nullptr;  // null for a class the layer does not know
    std::vector<HWND> children;  // in creation order, which is template order
    bool enabled = true;
    bool destroying = false;  // DestroyWindow is under way
    bool destroyed = false;
    void* controlState = nullptr;  // owned by the class's procedure
    DialogState* dialog = nullptr;  // owned by the dialog manager, for dialogs it made
    LONG_PTR userData = 0;          // GWLP_USERDATA
};

// How many destroyed windows' handles stay stale, at least, before a new window
// may be given one of them (see DestroyedRecords in window.cpp).
constexpr std::size_t kStaleHandlesKept = 64;

// Finds a class by name, ignoring ASCII case; null when there is none.
const WindowClass* FindWindowClass(LPCWSTR name);


// The procedures of the standard controls, the dialog manager and the shell's bar.
LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK DialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK SoftKeyBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Length of a UTF-16 text up to its terminator.
std::size_t WideLength(LPCWSTR text);

// Every window alive, in creation order.
std::vector<HWND> LiveWindowList();

// Sends WM_COMMAND with the control's id and notification code to its parent.
void NotifyParent(HWND control, WORD code);

// The top-level window a window belongs to (itself when it is one).
HWND TopLevelOf(HWND window);

// Controls are laid out on a grid of character cells (see platform/user/view.h).
constexpr int kUnitsPerCellX = kDialogUnitsPerCellX;
constexpr int kUnitsPerCellY = kDialogUnitsPerCellY;

// Whole cells across and down a window, at least one each: the cells a front
// end shows it in (SetShownCells), or else its rect on the grid.
int WidthInCells(HWND window);
int HeightInCells(HWND window);

// The cell of a window under a point (dialog units from its corner): on the
// grid, or in proportion to the cells it is shown in.
int ColumnAtPoint(HWND window, int x);
int RowAtPoint(HWND window, int y);
