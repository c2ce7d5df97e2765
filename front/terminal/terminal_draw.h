// Draws the top screen into curses' picture, from what platform/user/view.h
// shows: the caption line, the controls in their cells, the soft-key bar with
// its keys, an open soft-key menu over the bar; or a short notice when the
// terminal is too small. The cursor rests on what has the focus, for a screen
// reader or a braille display that follows it: shown as the caret of a focused
// edit box, hidden but placed on the highlighted row of a focused list, on a
// focused button, on the open menu's highlighted item, and on the left soft
// key when no control has the focus. Every text goes through one procedure that
// counts cells by the cell table, stops before a character that would not fit
// whole, and sends each character in its drawn form (stand_in.h).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "front/terminal/terminal_layout.h"

// An ambiguous character the terminal shows in two cells: curses has blanks
// there, and the character is written over them once curses has drawn.
struct Overlay {
    int row = 0, column = 0;
    char32_t character = 0;
    unsigned look = 0;
};

struct Drawing {
    std::vector<Overlay> overlays;
    bool cursorShown = false;            // the caret of an edit box
    int cursorRow = 0, cursorColumn = 0;  // where the cursor rests, shown or not
};

// How things look: with colours, or in reverse video and bold alone.
struct Looks {
    bool colour = false;
    unsigned Bar() const;        // caption line and soft-key bar
    unsigned Highlight() const;  // the highlighted entry, focused control
    unsigned Menu() const;       // an open soft-key menu
};

// The soft keys' second bindings, as the bar shows them.
constexpr const char16_t* kLeftKeyName = u"F1";
constexpr const char16_t* kRightKeyName = u"F2";
// What the bar says while a page loads, in place of the soft keys (which wait
// for the load): the key that gives it up.
constexpr const char16_t* kGiveUpKeyName = u"Esc";
constexpr const char16_t* kGiveUpLabel = u"\uC911\uC9C0";  // 중지

// Draws the whole terminal: dialog (the top screen, or null) laid out by layout
// on rows by columns cells; barNote: what the bar says in place of the soft keys
// (a load's hint, why the last load failed: transfer_words.h), empty for the keys.
void DrawTerminal(HWND dialog, const ScreenLayout& layout, int rows, int columns, const Looks& looks,
                  const std::u16string& barNote, Drawing* drawing);

// Draws text at row, column in at most cells cells; returns the cells used.
// Line breaks are drawn as stand-ins like every control character.
int DrawText(int row, int column, int cells, const std::u16string& text, std::size_t start,
             std::size_t length, unsigned look, Drawing* drawing);

// The soft-key menu's panel for a bar whose menu is open, over the bar above
// the key: where it is drawn and where a tap chooses an item.
// Item i is on the panel's row i.
CellRect MenuPanel(const ScreenLayout& layout, int columns, const SoftKeyBarView& bar);

// The bytes that write the overlays: each saves the cursor, moves, sets the
// look, writes the character and restores the cursor and the look.
std::string OverlayBytes(const std::vector<Overlay>& overlays);
