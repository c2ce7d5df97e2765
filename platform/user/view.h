// What a front end reads to draw the screens: the running modal dialogs, their
// controls' rects (dialog units), texts, styles and state, and the soft-key bar.
// Read-only; nothing here sends a message. Cells: a cell is 4 dialog units wide
// and 8 high; a Hangul syllable or other wide character takes two cells.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The grid controls are laid out on: a cell is 4 dialog units wide and 8 high,
// the size of an average character in dialog units.
constexpr int kDialogUnitsPerCellX = 4;
constexpr int kDialogUnitsPerCellY = 8;

// The running modal dialogs, the first opened first; the last is the top screen,
// the one that takes input. Empty when none runs.
std::vector<HWND> Screens();

// The top screen, or null.
HWND TopScreen();

// The number of the RT_DIALOG resource a dialog was made from; 0 when unknown.
int ScreenTemplateNumber(HWND dialog);

// What a window class is, for the dialog manager and the front ends.
enum class WindowKind { Other, Static, Button, Edit, ListBox, Dialog, SoftKeyBar };
// The kind of a window's class; WindowKind::Other for a stale handle.
WindowKind KindOfWindow(HWND window);

// A window's rect in dialog units: a control's from its dialog's corner.
struct WindowRect {
    int x, y, width, height;
};
WindowRect RectOfWindow(HWND window);

// A window's text, style and extended style as they stand (empty, 0 for a stale handle).
std::u16string TextOfWindow(HWND window);
DWORD StyleOfWindow(HWND window);
DWORD ExStyleOfWindow(HWND window);

// A dialog's controls in template order.
std::vector<HWND> ControlsOf(HWND dialog);

// A dialog's font size in points, from its template (0 without DS_SETFONT).
int DialogFontPointSize(HWND dialog);

// A list box: its entries, highlighted entry (-1 for none), the entry shown in
// the first row, and the rows and cells it shows (a WS_VSCROLL bar takes the
// last column).
struct ListBoxView {
    std::vector<std::u16string> entries;
    int selection = -1;
    int topIndex = 0;
    int rows = 1;
    int columns = 1;
};
bool ViewListBox(HWND window, ListBoxView* view);

// An edit control. Single-line: scroll is the first unit shown. Multi-line:
// lines are the wrapped lines (start and length in units, without the line
// break), scroll the first line shown. Caret is a unit offset into the text.
struct EditLine {
    std::size_t start;
    std::size_t length;
};
struct EditView {
    bool multiLine = false;
    bool readOnly = false;
    std::size_t caret = 0;
    std::size_t scroll = 0;
    int rows = 1;
    int columns = 1;           // cells a line may take (a WS_VSCROLL bar takes one more)
    std::vector<EditLine> lines;
    std::size_t caretLine = 0;  // multi-line: the line the caret is on
    int caretColumn = 0;        // cells from the start of what is shown to the caret
};
bool ViewEdit(HWND window, EditView* view);

// A push button: whether it is the default one and whether it is held down.
struct ButtonView {
    bool isDefault = false;
    bool pushed = false;
};
bool ViewButton(HWND window, ButtonView* view);

// The soft-key bar of a dialog (the bar SHCreateMenuBar made for it), or null.
HWND SoftKeyBarOf(HWND dialog);

// A soft-key bar: its keys' labels (left first) and the items of each key's
// menu (a reader tells what a key holds before it is pressed); while a key's
// menu is open, that key, the menu's items and the highlighted item.
struct SoftMenuItemView {
    std::u16string text;
    bool enabled = true;
    bool separator = false;
    bool popup = false;
};
struct SoftKeyBarView {
    std::vector<std::u16string> keys;
    std::vector<std::vector<SoftMenuItemView>> keyMenus;  // each key's menu; empty: the key is a command
    int openKey = -1;
    std::vector<SoftMenuItemView> menu;
    int highlight = -1;
};
bool ViewSoftKeyBar(HWND bar, SoftKeyBarView* view);

// Cells one character takes: 2 for wide (Hangul, CJK, full-width forms), 0 for
// combining marks and format characters, 1 else; East Asian ambiguous ones (box
// drawing, "▷") take AmbiguousCells(). The one table every count uses: wrapping,
// scrolling, the caret, drawing and clipping.
int CharacterCells(char32_t character);

// Whether a character is East Asian ambiguous (one cell or two, by terminal).
bool IsAmbiguousWidth(char32_t character);

// The cells an ambiguous character takes: 1 (the default) or 2 (a front end sets
// it: layer_calls.h).
int AmbiguousCells();

// Cells a UTF-16 text takes (surrogate pairs as one character).
int TextCells(const std::u16string& text, std::size_t start, std::size_t length);

// The focused window, when it is a control of dialog; null otherwise.
HWND FocusedControlOf(HWND dialog);

// The control dialog's keys go to: its focused control, or when it has none
// (a screen no key has reached yet) its first tab stop, which the first key
// makes the focus.
HWND KeyTargetOf(HWND dialog);
