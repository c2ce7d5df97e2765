// Where a screen goes on the terminal: the caption on the top line, the soft-key
// bar on the bottom line, and the dialog scaled to fill the lines between, each
// axis on its own (at most one cell a dialog unit, centred beyond that). The
// dialog's extent is that of its visible controls, so that nothing is spent on
// hidden buttons below the last visible control.
//
// A control's cells are its dialog-unit rect scaled and rounded. A list box or
// a multi-line edit keeps all its rows; any other control is one row, the row
// nearest the middle of its text's line (lines less than half a line apart
// share a row). Where rounding would put one control's row on another's (side
// by side in columns, apart in the template), the lower one moves down to the
// next free row; when that runs past the bar, controls move up from the bottom
// instead (a list box giving up rows first). A screen that still does not fit
// shows a notice with its least size. A cell maps back to a point inside the
// control that the control maps onto it.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/user/layer_calls.h"
#include "platform/user/view.h"

// The smallest terminal any screen is drawn on.
constexpr int kLeastColumns = 40;
constexpr int kLeastRows = 12;

struct CellRect {
    int column = 0, row = 0, columns = 0, rows = 0;
    bool Contains(int atColumn, int atRow) const {
        return atColumn >= column && atColumn < column + columns && atRow >= row && atRow < row + rows;
    }
};

// A control to place: its rect in dialog units and how it is drawn.
struct LayoutItem {
    HWND control = nullptr;
    WindowRect units{0, 0, 0, 0};
    bool manyRows = false;     // a list box or multi-line edit: all its rows
    bool centredText = false;  // a button: its text in the middle of its rect
};

struct Placement {
    HWND control = nullptr;
    WindowRect units{0, 0, 0, 0};
    CellRect cells;  // where it is drawn and tapped
};

struct ScreenLayout {
    bool fits = false;     // false: the terminal is too small for the screen
    int leastRows = kLeastRows, leastColumns = kLeastColumns;  // the least terminal the screen fits
    int captionRow = -1;   // -1 for a screen without a caption
    int barRow = 0;        // the soft-key bar's line
    CellRect area;         // the cells the dialog's extent is scaled into
    int unitsWide = 1;     // the dialog's extent in dialog units
    int unitsHigh = 1;
    std::vector<Placement> placements;  // the visible controls, in template order
};

// The frame of a screen whose extent is unitsWide by unitsHigh on a terminal of
// rows by columns: caption, bar and area (no placements).
ScreenLayout LayOutScreen(int rows, int columns, bool hasCaption, int unitsWide, int unitsHigh);

// The cells of a rect given in dialog units, scaled and rounded (no rows moved).
CellRect CellsOfRect(const ScreenLayout& layout, const WindowRect& units);

// Places items (in template order) on layout's frame; false, with layout.fits
// false, when they run past the area.
bool PlaceItems(ScreenLayout* layout, const std::vector<LayoutItem>& items);

// The frame and placements of items on rows by columns; when they do not fit,
// the least rows and columns with which they do.
ScreenLayout LayOutItems(int rows, int columns, bool hasCaption, const std::vector<LayoutItem>& items,
                         int ownWide, int ownHigh);

// A point in dialog units, from the dialog's corner, inside a control (its rect
// units, shown in cells) that the control maps onto cell column, row.
void PointOfCell(const WindowRect& units, const CellRect& cells, int column, int row, int* x, int* y);

// The layout of a running dialog.
ScreenLayout LayOutDialog(HWND dialog, int rows, int columns);

// The placement of control, or null when it is not placed (hidden).
const Placement* PlacementOf(const ScreenLayout& layout, HWND control);

// The visible control whose cells hold column, row (the first in template
// order), or null.
HWND ControlAtCell(const ScreenLayout& layout, int column, int row);

// Tells every control of dialog the cells it is shown in under layout.
void ApplyLayout(HWND dialog, const ScreenLayout& layout);
