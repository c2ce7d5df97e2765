// Where a screen goes on the terminal.
#include "front/terminal/terminal_layout.h"

#include <algorithm>
#include <numeric>

namespace {

// How many more rows than the terminal has are tried when looking for the least
// size of a screen that does not fit.
constexpr int kRowsTried = 200;

// The cell edge of a dialog-unit coordinate: units scaled by cells / extent,
// rounded half up.
int Edge(int units, int cells, int extent) {
    long long scaled = 2LL * units * cells + extent;
    return static_cast<int>(scaled / (2LL * extent));
}

// Twice the middle of a control's text line in units: the rect's middle for a
// centred text, the top line's (a line is 8 units) for the rest.
long long TwiceLineMiddle(const LayoutItem& item) {
    int lineHeight = item.centredText ? item.units.height : std::min(item.units.height, kDialogUnitsPerCellY);
    return 2LL * item.units.y + lineHeight;
}

// The row nearest a text line's middle (given twice, in units).
int RowOfMiddle(const ScreenLayout& layout, long long twiceMiddle) {
    return layout.area.row +
           static_cast<int>((twiceMiddle * layout.area.rows + layout.unitsHigh) / (2LL * layout.unitsHigh));
}

bool Apart(int firstStart, int firstEnd, int secondStart, int secondEnd) {
    return firstEnd <= secondStart || secondEnd <= firstStart;
}

// Whether two placed controls may not share a row: side by side in columns
// and apart in the template (controls the template overlaps may overlap).
bool Collide(const Placement& a, const Placement& b) {
    if (Apart(a.cells.column, a.cells.column + a.cells.columns, b.cells.column, b.cells.column + b.cells.columns))
        return false;
    if (Apart(a.cells.row, a.cells.row + a.cells.rows, b.cells.row, b.cells.row + b.cells.rows)) return false;
    bool overlapInUnits = !Apart(a.units.x, a.units.x + a.units.width, b.units.x, b.units.x + b.units.width) &&
                          !Apart(a.units.y, a.units.y + a.units.height, b.units.y, b.units.y + b.units.height);
    return !overlapInUnits;
}

}  // namespace

ScreenLayout LayOutScreen(int rows, int columns, bool hasCaption, int unitsWide, int unitsHigh) {
    ScreenLayout layout;
    if (rows < kLeastRows || columns < kLeastColumns) return layout;
    layout.fits = true;
    layout.unitsWide = std::max(1, unitsWide);
    layout.unitsHigh = std::max(1, unitsHigh);
    layout.captionRow = hasCaption ? 0 : -1;
    layout.barRow = rows - 1;
    int top = hasCaption ? 1 : 0;
    // At most one cell a dialog unit, so that every cell can be tapped.
    layout.area.columns = std::min(columns, layout.unitsWide);
    layout.area.rows = std::min(layout.barRow - top, layout.unitsHigh);
    layout.area.column = (columns - layout.area.columns) / 2;
    layout.area.row = top;
    return layout;
}

CellRect CellsOfRect(const ScreenLayout& layout, const WindowRect& units) {
    CellRect cells;
    int left = Edge(units.x, layout.area.columns, layout.unitsWide);
    int right = Edge(units.x + units.width, layout.area.columns, layout.unitsWide);
    int top = Edge(units.y, layout.area.rows, layout.unitsHigh);
    int bottom = Edge(units.y + units.height, layout.area.rows, layout.unitsHigh);
    cells.column = layout.area.column + left;
    cells.row = layout.area.row + top;
    cells.columns = std::max(1, right - left);
    cells.rows = std::max(1, bottom - top);
    return cells;
}

namespace {

// The placements that move together: one list box or multi-line edit, or the
// one-row texts of one line.
using Line = std::vector<std::size_t>;

int TopOf(const std::vector<Placement>& placed, const Line& line) { return placed[line.front()].cells.row; }
int RowsOf(const std::vector<Placement>& placed, const Line& line) { return placed[line.front()].cells.rows; }

void MoveTo(std::vector<Placement>& placed, const Line& line, int row) {
    for (std::size_t i : line) placed[i].cells.row = row;
}

bool LinesCollide(const std::vector<Placement>& placed, const Line& a, const Line& b) {
    for (std::size_t i : a)
        for (std::size_t j : b)
            if (Collide(placed[i], placed[j])) return true;
    return false;
}

// The lines, top to bottom: a list box or multi-line edit is one; one-row texts
// less than half a line apart (a label and the box beside it) are one, put on
// the row nearest the topmost text's middle.
std::vector<Line> GroupIntoLines(const ScreenLayout& layout, const std::vector<LayoutItem>& items,
                                 std::vector<Placement>& placed) {
    std::vector<std::size_t> byMiddle;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!items[i].manyRows) byMiddle.push_back(i);
    std::stable_sort(byMiddle.begin(), byMiddle.end(), [&](std::size_t a, std::size_t b) {
        return TwiceLineMiddle(items[a]) < TwiceLineMiddle(items[b]);
    });
    std::vector<Line> lines;
    long long anchor = 0;
    for (std::size_t i : byMiddle) {
        long long middle = TwiceLineMiddle(items[i]);
        if (lines.empty() || middle - anchor >= kDialogUnitsPerCellY) {  // half a line, twice
            anchor = middle;
            lines.emplace_back();
        }
        lines.back().push_back(i);
        placed[i].cells.row = RowOfMiddle(layout, anchor);
        placed[i].cells.rows = 1;
    }
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].manyRows) lines.push_back({i});
    std::stable_sort(lines.begin(), lines.end(),
                     [&](const Line& a, const Line& b) { return TopOf(placed, a) < TopOf(placed, b); });
    return lines;
}

// Top to bottom, each line moves below any earlier one it collides with;
// whether a line then passes areaEnd.
bool PushDown(const std::vector<Line>& lines, std::vector<Placement>& placed, int areaEnd) {
    bool over = false;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        for (bool moved = true; moved;) {
            moved = false;
            for (std::size_t j = 0; j < k; ++j) {
                if (!LinesCollide(placed, lines[k], lines[j])) continue;
                MoveTo(placed, lines[k], TopOf(placed, lines[j]) + RowsOf(placed, lines[j]));
                moved = true;
            }
        }
        over = over || TopOf(placed, lines[k]) + RowsOf(placed, lines[k]) > areaEnd;
    }
    return over;
}

// Bottom to top, each line moves above any lower one it collides with, back
// within areaEnd (a list box or multi-line edit first gives up rows); false
// when a line then passes areaTop.
bool PushUp(const std::vector<LayoutItem>& items, const std::vector<Line>& lines, std::vector<Placement>& placed,
            int areaTop, int areaEnd) {
    for (std::size_t k = lines.size(); k-- > 0;) {
        const Line& line = lines[k];
        bool flexible = items[line.front()].manyRows;
        CellRect& cells = placed[line.front()].cells;
        if (cells.row + cells.rows > areaEnd) {
            if (flexible) cells.rows = std::max(1, areaEnd - cells.row);
            MoveTo(placed, line, std::min(cells.row, areaEnd - cells.rows));
        }
        for (bool moved = true; moved;) {
            moved = false;
            for (std::size_t j = k + 1; j < lines.size(); ++j) {
                if (!LinesCollide(placed, line, lines[j])) continue;
                if (flexible && cells.rows > 1 && TopOf(placed, lines[j]) > cells.row)
                    cells.rows = TopOf(placed, lines[j]) - cells.row;
                else
                    MoveTo(placed, line, TopOf(placed, lines[j]) - cells.rows);
                moved = true;
            }
        }
        if (cells.row < areaTop) return false;
    }
    return true;
}

}  // namespace

bool PlaceItems(ScreenLayout* layout, const std::vector<LayoutItem>& items) {
    layout->placements.clear();
    if (!layout->fits) return false;
    std::vector<Placement> placed(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        placed[i].control = items[i].control;
        placed[i].units = items[i].units;
        placed[i].cells = CellsOfRect(*layout, items[i].units);
    }
    const std::vector<Line> lines = GroupIntoLines(*layout, items, placed);
    const int areaEnd = layout->area.row + layout->area.rows;
    if (PushDown(lines, placed, areaEnd) && !PushUp(items, lines, placed, layout->area.row, areaEnd)) {
        layout->fits = false;
        return false;
    }
    layout->placements = std::move(placed);
    return true;
}

ScreenLayout LayOutItems(int rows, int columns, bool hasCaption, const std::vector<LayoutItem>& items,
                         int ownWide, int ownHigh) {
    int wide = 0, high = 0;
    for (const LayoutItem& item : items) {
        wide = std::max(wide, item.units.x + item.units.width);
        high = std::max(high, item.units.y + item.units.height);
    }
    if (wide <= 0 || high <= 0) {
        wide = ownWide;
        high = ownHigh;
    }
    ScreenLayout layout = LayOutScreen(rows, columns, hasCaption, wide, high);
    if (PlaceItems(&layout, items)) return layout;
    // The least rows it fits in, at these columns (at least the least columns).
    ScreenLayout least;
    int tryColumns = std::max(columns, kLeastColumns);
    for (int tried = kLeastRows; tried < kLeastRows + kRowsTried; ++tried) {
        ScreenLayout attempt = LayOutScreen(tried, tryColumns, hasCaption, wide, high);
        if (PlaceItems(&attempt, items)) {
            least.leastRows = tried;
            break;
        }
    }
    return least;
}

void PointOfCell(const WindowRect& units, const CellRect& cells, int column, int row, int* x, int* y) {
    // The first unit whose cell (unit * cells / units, rounded down) is the one asked for.
    auto unitOf = [](int cell, int cellCount, int unitCount) {
        if (unitCount <= 0 || cellCount <= 0) return 0;
        cell = std::clamp(cell, 0, cellCount - 1);
        int unit = static_cast<int>((static_cast<long long>(cell) * unitCount + cellCount - 1) / cellCount);
        return std::min(unit, unitCount - 1);
    };
    *x = units.x + unitOf(column - cells.column, cells.columns, units.width);
    *y = units.y + unitOf(row - cells.row, cells.rows, units.height);
}

ScreenLayout LayOutDialog(HWND dialog, int rows, int columns) {
    std::vector<LayoutItem> items;
    for (HWND control : ControlsOf(dialog)) {
        if ((StyleOfWindow(control) & WS_VISIBLE) == 0) continue;
        LayoutItem item;
        item.control = control;
        item.units = RectOfWindow(control);
        WindowKind kind = KindOfWindow(control);
        item.manyRows = kind == WindowKind::ListBox ||
                        (kind == WindowKind::Edit && (StyleOfWindow(control) & ES_MULTILINE) != 0);
        item.centredText = kind == WindowKind::Button;
        items.push_back(item);
    }
    WindowRect own = RectOfWindow(dialog);
    bool hasCaption = (StyleOfWindow(dialog) & WS_CAPTION) == WS_CAPTION;
    return LayOutItems(rows, columns, hasCaption, items, own.width, own.height);
}

const Placement* PlacementOf(const ScreenLayout& layout, HWND control) {
    for (const Placement& place : layout.placements)
        if (place.control == control) return &place;
    return nullptr;
}

HWND ControlAtCell(const ScreenLayout& layout, int column, int row) {
    for (const Placement& place : layout.placements)
        if (place.cells.Contains(column, row) && IsWindowEnabled(place.control)) return place.control;
    return nullptr;
}

void ApplyLayout(HWND dialog, const ScreenLayout& layout) {
    if (!layout.fits) return;
    for (HWND control : ControlsOf(dialog)) {
        const Placement* place = PlacementOf(layout, control);
        CellRect cells = place != nullptr ? place->cells : CellsOfRect(layout, RectOfWindow(control));
        SetShownCells(control, cells.columns, cells.rows);
    }
}
