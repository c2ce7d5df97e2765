// Draws the top screen into curses' picture.
#include "front/terminal/terminal_draw.h"

#include <algorithm>

#include "common/utf16.h"
#include "front/terminal/stand_in.h"
#include "front/terminal/terminal_calls.h"

namespace {

using namespace cell_look;

// Packs a pair's number into the look's bits from kPairShift up, beside the bold, dim, underline
// and reverse flags. OverlayBytes takes it out again with kPairMask and the same shift.
unsigned PairLook(ColourPair pair) { return static_cast<unsigned>(pair) << kPairShift; }

// The width DrawnFormOf is given for a character. Lone surrogates and values past U+10FFFF are not
// characters, so they get -1, wcwidth's own answer for the unprintable, without asking the
// library.
int LibraryWidth(char32_t c) {
    if (nls::IsSurrogate(c) || c > 0x10FFFF) return -1;
    return terminalCalls.wcwidth(static_cast<wchar_t>(c));
}

// Puts count blanks to the right from column, each carrying the look, so reverse video, underline
// or colour shows on cells without text. It does not clip: the caller keeps the run inside the
// screen. A count of zero or less draws nothing.
void Fill(int row, int column, int count, unsigned look) {
    static const wchar_t blank[] = {L' ', 0};
    for (int i = 0; i < count; ++i) terminalCalls.cursesPutCell(row, column + i, blank, look);
}

// Text aligned in a field of cells.
enum class Align { Left, Centre, Right };

// Measures the text with TextCells and shifts it within the field. Five cells centred in ten get
// offset 2, which leaves two blanks before and three after. Text as wide as the field or wider
// keeps offset 0 whatever the alignment, so DrawText cuts its end and not its start. The free
// cells are not touched; callers that want them in the look call Fill first.
void DrawAligned(int row, int column, int cells, const std::u16string& text, Align align, unsigned look,
                 Drawing* drawing) {
    int wanted = TextCells(text, 0, text.size());
    int offset = 0;
    if (wanted < cells) {
        if (align == Align::Centre) offset = (cells - wanted) / 2;
        if (align == Align::Right) offset = cells - wanted;
    }
    DrawText(row, column + offset, cells - offset, text, 0, text.size(), look, drawing);
}

void FillDown(int row, int column, int count, unsigned look) {
    for (int i = 0; i < count; ++i) Fill(row + i, column, 1, look);
}

// A scroll bar in one column: a thumb in reverse video where the shown part lies.
void DrawScrollBar(int row, int column, int rows, std::size_t first, std::size_t shown, std::size_t total) {
    FillDown(row, column, rows, 0);
    // When everything is shown the column stays blank. Returning here also keeps total and last
    // above zero for the divisions below.
    if (total <= shown || rows < 1) return;
    // The thumb's share of the bar is the shown share of the whole, and at least one cell: 10 rows
    // showing 10 of 40 lines give 10 * 10 / 40 = 2. The products are taken in long long so that
    // long texts do not overflow int.
    int thumb = std::max(1, static_cast<int>(static_cast<long long>(rows) * static_cast<long long>(shown) /
                                             static_cast<long long>(total)));
    std::size_t last = total - shown;
    int at = static_cast<int>(static_cast<long long>(rows - thumb) * static_cast<long long>(std::min(first, last)) /
                              static_cast<long long>(last));
    FillDown(row + at, column, thumb, kReverse);
}

// Where the cursor rests, and whether it is shown there.
void RestCursor(Drawing* drawing, int row, int column, bool shown) {
    drawing->cursorRow = row;
    drawing->cursorColumn = column;
    drawing->cursorShown = shown;
}

// Draws a label on one row. A WS_EX_STATICEDGE edge becomes an underline, and filling the whole
// field first carries that line past the text to both ends.
void DrawStatic(HWND control, const CellRect& cells, int row, Drawing* drawing) {
    DWORD style = StyleOfWindow(control);
    unsigned look = (ExStyleOfWindow(control) & WS_EX_STATICEDGE) != 0 ? kUnderline : 0;
    if (!IsWindowEnabled(control)) look |= kDim;
    Fill(row, cells.column, cells.columns, look);
    Align align = (style & SS_CENTER) != 0 ? Align::Centre : (style & SS_RIGHT) != 0 ? Align::Right : Align::Left;
    DrawAligned(row, cells.column, cells.columns, TextOfWindow(control), align, look, drawing);
}

// Builds the look in steps whose order matters: the default button is bold, focus or a press
// replaces the colour pair with the highlight, and a press adds bold.
void DrawButton(HWND control, const CellRect& cells, int row, bool focused, const Looks& looks,
                Drawing* drawing) {
    ButtonView button;
    ViewButton(control, &button);
    unsigned look = 0;
    if (button.isDefault) look |= kBold;
    if (focused || button.pushed) look = (look & ~kPairMask) | looks.Highlight();
    if (button.pushed) look |= kBold;
    // Assigned and not added, so a disabled button loses the bold and highlight set above and is
    // only dim.
    if (!IsWindowEnabled(control)) look = kDim;
    // The cursor is hidden but still placed, so its position follows the focus.
    if (focused) RestCursor(drawing, row, cells.column, false);
    Fill(row, cells.column, cells.columns, look);
    // Brackets take the first and last cell and the label is centred between them. Under three
    // cells nothing would be left for the label, so it gets the whole width.
    if (cells.columns >= 3) {
        DrawText(row, cells.column, 1, u"[", 0, 1, look, drawing);
        DrawText(row, cells.column + cells.columns - 1, 1, u"]", 0, 1, look, drawing);
        DrawAligned(row, cells.column + 1, cells.columns - 2, TextOfWindow(control), Align::Centre, look, drawing);
    } else {
        DrawAligned(row, cells.column, cells.columns, TextOfWindow(control), Align::Centre, look, drawing);
    }
}

// Draws an edit box from its view. The meaning of view.scroll depends on the kind of box: in a
// single-line box it is an offset into the text, in a multi-line box the index of the first line
// shown.
void DrawEdit(HWND control, const CellRect& cells, int textRow, bool focused, Drawing* drawing) {
    EditView view;
    if (!ViewEdit(control, &view)) return;
    const std::u16string text = TextOfWindow(control);
    bool bar = (StyleOfWindow(control) & WS_VSCROLL) != 0 && cells.columns > 1;
    unsigned look = IsWindowEnabled(control) ? 0 : kDim;
    // The narrower of the control's own width and the cells it was given, less one for the scroll
    // bar, so text never runs under the bar.
    int width = std::min(view.columns, cells.columns - (bar ? 1 : 0));
    if (!view.multiLine) {
        // A bordered box is a form field: its free cells are underscores.
        bool field = (StyleOfWindow(control) & WS_BORDER) != 0;
        Fill(textRow, cells.column, cells.columns, look);
        // A scroll past the end of the text is cut back to it; otherwise text.size() - start below
        // would wrap round to a huge length.
        std::size_t start = std::min(view.scroll, text.size());
        int used = DrawText(textRow, cells.column, width, text, start, text.size() - start,
                            field ? look | kUnderline : look, drawing);
        if (field) {
            // The underscores begin where the text ended: in a box of 10 cells, text that used 4
            // is followed by 6. They take the plain look, while the text itself is underlined.
            std::u16string rule(static_cast<std::size_t>(std::max(0, cells.columns - used)), u'_');
            DrawText(textRow, cells.column + used, cells.columns - used, rule, 0, rule.size(), look, drawing);
        }
        // At the end of a text that fills the box, the caret rests on its last cell.
        if (focused) RestCursor(drawing, textRow, cells.column + std::min(view.caretColumn, cells.columns - 1), true);
        return;
    }
    for (int r = 0; r < cells.rows; ++r) {
        Fill(cells.row + r, cells.column, cells.columns - (bar ? 1 : 0), look);
        std::size_t line = view.scroll + static_cast<std::size_t>(r);
        // Rows below the last line have been filled already and stay blank.
        if (line >= view.lines.size()) continue;
        const EditLine& shown = view.lines[line];
        DrawText(cells.row + r, cells.column, width, text, shown.start, shown.length, look, drawing);
    }
    if (bar)
        DrawScrollBar(cells.row, cells.column + cells.columns - 1, cells.rows, view.scroll,
                      static_cast<std::size_t>(cells.rows), view.lines.size());
    if (!focused) return;
    // After the last character of a line that fills the width (a blank it ends
    // with hangs past it), the caret rests on the cell after the text, on that line.
    if (view.caretLine >= view.scroll && view.caretLine < view.scroll + static_cast<std::size_t>(cells.rows)) {
        const int column = std::min({view.caretColumn, width, cells.columns - 1});
        RestCursor(drawing, cells.row + static_cast<int>(view.caretLine - view.scroll), cells.column + column, true);
    } else {
        RestCursor(drawing, cells.row, cells.column, false);  // the caret scrolled out of the box
    }
}

// Draws the entries from topIndex down, one to a row. Each row is filled before its text, so the
// selected row's look spans the full width however short the entry is.
void DrawListBox(HWND control, const CellRect& cells, bool focused, const Looks& looks, Drawing* drawing) {
    ListBoxView view;
    if (!ViewListBox(control, &view)) return;
    bool bar = (StyleOfWindow(control) & WS_VSCROLL) != 0 && cells.columns > 1;
    int width = cells.columns - (bar ? 1 : 0);
    for (int r = 0; r < cells.rows; ++r) {
        int index = view.topIndex + r;
        unsigned look = 0;
        // Without the focus the selection stays visible as bold underline, which sets it apart
        // from the highlight of the control the keys go to.
        if (index == view.selection) look = focused ? looks.Highlight() : kBold | kUnderline;
        Fill(cells.row + r, cells.column, width, look);
        // Checked after the fill, so rows past the last entry are blank but still drawn.
        if (index < 0 || index >= static_cast<int>(view.entries.size())) continue;
        const std::u16string& entry = view.entries[static_cast<std::size_t>(index)];
        DrawText(cells.row + r, cells.column, width, entry, 0, entry.size(), look, drawing);
    }
    if (bar)
        DrawScrollBar(cells.row, cells.column + width, cells.rows, static_cast<std::size_t>(view.topIndex),
                      static_cast<std::size_t>(cells.rows), view.entries.size());
    if (focused) {
        // On the highlighted row; on the first row when none is shown.
        int shown = view.selection - view.topIndex;
        RestCursor(drawing, cells.row + (shown >= 0 && shown < cells.rows ? shown : 0), cells.column, false);
    }
}

// Draws the placed controls in the layout's order and passes each its focus state. The focused
// button, edit or list box moves the cursor; with the focus on another kind, the cursor stays
// where DrawTerminal put it. Kinds without a case draw nothing.
void DrawControls(HWND dialog, const ScreenLayout& layout, const Looks& looks, Drawing* drawing) {
    HWND focus = FocusedControlOf(dialog);
    for (const Placement& place : layout.placements) {
        HWND control = place.control;
        const CellRect& cells = place.cells;
        bool focused = control == focus;
        switch (KindOfWindow(control)) {
            case WindowKind::Static: DrawStatic(control, cells, cells.row, drawing); break;
            case WindowKind::Button: DrawButton(control, cells, cells.row, focused, looks, drawing); break;
            case WindowKind::Edit: DrawEdit(control, cells, cells.row, focused, drawing); break;
            case WindowKind::ListBox: DrawListBox(control, cells, focused, looks, drawing); break;
            default: break;
        }
    }
}

// The soft-key bar: " F1 label" on the left, "label F2 " on the right; while a
// page loads, " Esc 중지" alone.
// Where the view of the dialog's first box with more lines than it shows is,
// as less says it: the lines shown and the lines in all, the end marked,
// " 12-31/340 ", " 321-340/340 (END) ", or in fewer cells "12-31/340" ("END"
// after it at the end) or "4%", whichever fits in room cells; empty when none
// fits or no box scrolls.
std::u16string ViewPosition(HWND dialog, int room) {
    // The first box that scrolls decides: if none of its forms fits, the answer is empty and later
    // boxes are not tried.
    for (HWND control : ControlsOf(dialog)) {
        EditView view;
        if (KindOfWindow(control) != WindowKind::Edit || !ViewEdit(control, &view) || !view.multiLine ||
            view.lines.size() <= static_cast<std::size_t>(view.rows))
            continue;
        const std::size_t lines = view.lines.size();
        const std::size_t last = lines - static_cast<std::size_t>(view.rows);  // the last first line
        const std::size_t shownTo = std::min(view.scroll + static_cast<std::size_t>(view.rows), lines);
        const bool atEnd = shownTo == lines;
        const std::string span = std::to_string(view.scroll + 1) + "-" + std::to_string(shownTo) + "/" +
                                 std::to_string(lines);
        // last is above zero because the box has more lines than rows. The percentage reaches 100
        // only when the end is shown, and there END takes its place. With 340 lines, 20 rows and
        // scroll 160 it is 160 * 100 / 320 = 50.
        const std::string percent = atEnd ? "END" : std::to_string(std::min(view.scroll, last) * 100 / last) + "%";
        // Tried from longest to shortest, so the first that fits says the most. The forms are
        // plain ASCII, so their size is also their width in cells. A negative room, possible on a
        // narrow bar, fits none.
        for (const std::string& form : {" " + span + (atEnd ? " (END) " : " "), span + (atEnd ? " END" : ""), percent}) {
            if (static_cast<int>(form.size()) <= room) return std::u16string(form.begin(), form.end());
        }
        return u"";
    }
    return u"";
}

// Fills the bottom bar and draws the keys and the view position, or the note instead of them. With
// a note it returns before bar is filled, so DrawTerminal then tests openKey as the view was
// constructed.
void DrawBar(HWND dialog, const ScreenLayout& layout, int columns, const Looks& looks, const std::u16string& note,
             Drawing* drawing, SoftKeyBarView* bar) {
    unsigned look = looks.Bar();
    Fill(layout.barRow, 0, columns, look);
    if (!note.empty()) {
        DrawText(layout.barRow, 0, columns, note, 0, note.size(), look, drawing);
        return;
    }
    const bool keys = ViewSoftKeyBar(SoftKeyBarOf(dialog), bar);
    // Each key is confined to its own half so that long labels cannot overlap; an odd column goes
    // to the right half, 41 columns giving 20 and 21.
    int half = columns / 2;
    int leftCells = 0, rightCells = 0;
    if (keys && !bar->keys.empty()) {
        std::u16string left = u" " + std::u16string(kLeftKeyName) + u" " + bar->keys[0];
        unsigned keyLook = bar->openKey == 0 ? (look | kBold) : look;
        leftCells = DrawText(layout.barRow, 0, half, left, 0, left.size(), keyLook, drawing);
    }
    if (keys && bar->keys.size() > 1) {
        std::u16string right = bar->keys[1] + u" " + std::u16string(kRightKeyName) + u" ";
        unsigned keyLook = bar->openKey == 1 ? (look | kBold) : look;
        // DrawAligned does not report the cells it used, so the width is measured here, capped at
        // the half where the text is cut.
        rightCells = std::min(columns - half, TextCells(right, 0, right.size()));
        DrawAligned(layout.barRow, half, columns - half, right, Align::Right, keyLook, drawing);
    }
    // A long text's place between the keys, with a cell apart from each.
    const int room = columns - leftCells - rightCells - 2;
    std::u16string position = ViewPosition(dialog, room);
    if (!position.empty()) DrawAligned(layout.barRow, leftCells + 1, room, position, Align::Centre, look, drawing);
}

// The text of one menu row, shared by MenuPanel for measuring and DrawMenu for drawing, so the
// panel's width matches what is drawn. A separator gives an empty string and adds nothing to the
// width.
std::u16string MenuLine(const SoftKeyBarView& bar, std::size_t i) {
    const SoftMenuItemView& item = bar.menu[i];
    if (item.separator) return std::u16string();
    // The digit is the row's place in the menu, separators counted: an item after one item and a
    // separator gets 3. From the tenth row on, a blank keeps the texts lined up.
    std::u16string number = i < 9 ? std::u16string(1, static_cast<char16_t>(u'1' + i)) : u" ";
    return u" " + number + u" " + item.text + u" ";
}

// Draws the open menu into the panel that MenuPanel works out. When the panel has fewer rows than
// the menu has items, the items at the end are left out; the list does not scroll.
void DrawMenu(const ScreenLayout& layout, int columns, const SoftKeyBarView& bar, const Looks& looks,
              Drawing* drawing) {
    CellRect panel = MenuPanel(layout, columns, bar);
    for (int r = 0; r < panel.rows; ++r) {
        std::size_t i = static_cast<std::size_t>(r);
        if (i >= bar.menu.size()) break;
        const SoftMenuItemView& item = bar.menu[i];
        unsigned look = looks.Menu();
        if (static_cast<int>(i) == bar.highlight) look = looks.Highlight() | kBold;
        // Added to whichever look was chosen, so a disabled item that is highlighted shows both.
        if (!item.enabled) look |= kDim;
        Fill(panel.row + r, panel.column, panel.columns, look);
        if (item.separator) {
            std::u16string rule(static_cast<std::size_t>(std::max(0, panel.columns - 2)), u'-');
            DrawText(panel.row + r, panel.column + 1, panel.columns - 2, rule, 0, rule.size(), look, drawing);
            continue;
        }
        std::u16string line = MenuLine(bar, i);
        DrawText(panel.row + r, panel.column, panel.columns, line, 0, line.size(), look, drawing);
    }
}

std::u16string Decimal(int number) {
    std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

// Shown in place of the screen when the layout does not fit. In 10 rows the two lines go on rows 4
// and 5, counted from 0; in a single row only the first is drawn.
void DrawNotice(const ScreenLayout& layout, int rows, int columns, Drawing* drawing) {
    // "창이 너무 작습니다" (the window is too small), then "40x15 이상 필요" (at
    // least 40x15 needed) with the screen's least size.
    const std::u16string lines[] = {u"\ucc3d\uc774 \ub108\ubb34 \uc791\uc2b5\ub2c8\ub2e4",
                                    Decimal(layout.leastColumns) + u"x" + Decimal(layout.leastRows) +
                                        u" \uc774\uc0c1 \ud544\uc694"};
    int top = std::max(0, rows / 2 - 1);
    for (int i = 0; i < 2 && top + i < rows; ++i)
        DrawAligned(top + i, 0, columns, lines[i], Align::Centre, kBold, drawing);
}

// A character as UTF-8, through the code page services.
void AppendUtf8(std::string& out, char32_t c) {
    WCHAR units[2];
    int count = 1;
    // WideCharToMultiByte takes UTF-16, so a character above U+FFFF goes in as a surrogate pair.
    // U+1F600 becomes D83D DE00 and comes out as four bytes, the most UTF-8 needs for one
    // character.
    if (c >= 0x10000) {
        const nls::SurrogatePair pair = nls::SplitIntoSurrogates(c);
        units[0] = pair.high;
        units[1] = pair.low;
        count = 2;
    } else {
        units[0] = static_cast<WCHAR>(c);
    }
    char bytes[8];
    int length = WideCharToMultiByte(CP_UTF8, 0, units, count, bytes, static_cast<int>(sizeof bytes), nullptr, nullptr);
    // A failed conversion returns 0 and appends nothing.
    if (length > 0) out.append(bytes, static_cast<std::size_t>(length));
}

}  // namespace

// Without colour, the bar, the highlight and the menu all fall back to reverse video.
unsigned Looks::Bar() const { return colour ? PairLook(ColourPair::Bar) : kReverse; }
unsigned Looks::Highlight() const { return colour ? PairLook(ColourPair::Highlight) : kReverse; }
unsigned Looks::Menu() const { return colour ? PairLook(ColourPair::Menu) : kReverse; }

// Draws text from start for at most length units, cut to cells, and returns the cells used. Each
// base character is held in cell until the next one or the end, so that the combining marks after
// it go to curses in the same call. Characters curses is not to draw itself are left as blanks and
// listed in drawing->overlays, which OverlayBytes turns into terminal output.
int DrawText(int row, int column, int cells, const std::u16string& text, std::size_t start, std::size_t length,
             unsigned look, Drawing* drawing) {
    std::size_t end = std::min(text.size(), start + length);
    int used = 0;
    // Room for one base character, up to four marks and the terminating zero.
    wchar_t cell[6] = {0};
    int marks = 0;
    int pending = -1;  // the column of the cell being gathered, -1 for none
    auto flush = [&] {
        if (pending >= 0) {
            cell[1 + marks] = 0;
            terminalCalls.cursesPutCell(row, pending, cell, look);
        }
        pending = -1;
        marks = 0;
    };
    for (std::size_t at = start; at < end;) {
        const char32_t c = nls::CharacterAt(text.data(), at, end);
        // Advances before the character is examined, so the continue paths below cannot loop on
        // it. A surrogate pair is stepped over as one character.
        at += nls::CharacterUnits(text.data(), at, end);
        DrawnCharacter form = DrawnFormOf(c, LibraryWidth(c));
        if (form.kind == DrawnKind::Nothing) continue;
        if (form.kind == DrawnKind::Mark) {
            // A mark with no held cell to join, at the start of the text or after an overlay, is
            // dropped, as is a fifth mark on one character.
            if (pending >= 0 && marks < 4) cell[1 + marks++] = static_cast<wchar_t>(form.glyph);
            continue;
        }
        // A wide character is never split. Three two-cell characters in 5 cells use 4: the third
        // would need a sixth cell, so drawing stops and 4 is returned. The held character is still
        // written by the flush after the loop.
        if (used + form.cells > cells) break;
        flush();
        if (form.kind == DrawnKind::Overlay) {
            Fill(row, column + used, form.cells, look);
            drawing->overlays.push_back(Overlay{row, column + used, form.glyph, look});
        } else {
            pending = column + used;
            cell[0] = static_cast<wchar_t>(form.glyph);
        }
        used += form.cells;
    }
    flush();
    return used;
}

// Works out where the open menu goes: directly above the bar, at the left edge for key 0 and the
// right edge otherwise. With no open key or an empty menu it returns the panel as constructed.
CellRect MenuPanel(const ScreenLayout& layout, int columns, const SoftKeyBarView& bar) {
    CellRect panel;
    if (bar.openKey < 0 || bar.menu.empty()) return panel;
    int widest = 0;
    for (std::size_t i = 0; i < bar.menu.size(); ++i) {
        std::u16string line = MenuLine(bar, i);
        widest = std::max(widest, TextCells(line, 0, line.size()));
    }
    // At least 8 cells wide, but never wider than the screen, which has the last word.
    panel.columns = std::min(columns, std::max(widest, 8));
    // Capped at the rows above the bar, so the panel's top cannot go negative. With the bar on row
    // 23, five items take rows 18 to 22.
    panel.rows = std::min(static_cast<int>(bar.menu.size()), layout.barRow);
    panel.row = layout.barRow - panel.rows;
    panel.column = bar.openKey == 0 ? 0 : columns - panel.columns;
    return panel;
}

// Redraws the whole picture from nothing: the old overlays and cursor are discarded, curses'
// picture is erased, then caption, controls, bar and menu follow. Later steps replace the cells
// and the cursor position of earlier ones, so their order matters. The result is the curses
// picture plus what is left in drawing.
void DrawTerminal(HWND dialog, const ScreenLayout& layout, int rows, int columns, const Looks& looks,
                  const std::u16string& barNote, Drawing* drawing) {
    *drawing = Drawing{};
    RestCursor(drawing, rows - 1, 0, false);  // with nothing to rest on: the corner
    terminalCalls.cursesErase();
    if (!layout.fits) {
        DrawNotice(layout, rows, columns, drawing);
        return;
    }
    // With no dialog the picture stays blank and the cursor hidden in the corner.
    if (dialog == nullptr) return;
    if (layout.captionRow >= 0) {
        Fill(layout.captionRow, 0, columns, looks.Bar() | kBold);
        std::u16string caption = u" " + TextOfWindow(dialog);
        DrawText(layout.captionRow, 0, columns, caption, 0, caption.size(), looks.Bar() | kBold, drawing);
    }
    DrawControls(dialog, layout, looks, drawing);
    SoftKeyBarView bar;
    if (FocusedControlOf(dialog) == nullptr) RestCursor(drawing, layout.barRow, 1, false);  // on " F1 ..."
    DrawBar(dialog, layout, columns, looks, barNote, drawing, &bar);
    // DrawBar has to run first, since it fills bar. The menu comes last so that its cells replace
    // the controls' and the cursor moves from the focused control to the menu.
    if (bar.openKey >= 0) {
        DrawMenu(layout, columns, bar, looks, drawing);
        CellRect panel = MenuPanel(layout, columns, bar);
        // A highlight that is missing or below the rows shown puts the cursor on the panel's first
        // row.
        int item = bar.highlight >= 0 && bar.highlight < panel.rows ? bar.highlight : 0;
        RestCursor(drawing, panel.row + item, panel.column, false);
    }
}

// Turns the overlays into escape sequences that write each character straight to the terminal,
// over the blanks DrawText left. Every overlay saves and restores the cursor and begins its look
// from a reset, so none depends on the one before. No overlays give an empty string.
std::string OverlayBytes(const std::vector<Overlay>& overlays) {
    std::string out;
    for (const Overlay& overlay : overlays) {
        // The literal is split because a hex escape takes every hex digit after it: joined, the 7
        // would become part of the number. Terminal positions count from 1, so row 2, column 5 is
        // sent as 3;6.
        out += "\x1b" "7\x1b[" + std::to_string(overlay.row + 1) + ";" + std::to_string(overlay.column + 1) + "H";
        out += "\x1b[0";
        if ((overlay.look & kBold) != 0) out += ";1";
        if ((overlay.look & kDim) != 0) out += ";2";
        if ((overlay.look & kUnderline) != 0) out += ";4";
        if ((overlay.look & kReverse) != 0) out += ";7";
        // These colours are written out here because the bytes bypass curses and its colour pairs:
        // white on blue, black on cyan and black on white. With no pair, the terminal's default
        // colours stay from the reset.
        switch (static_cast<ColourPair>((overlay.look & kPairMask) >> kPairShift)) {
            case ColourPair::Bar: out += ";37;44"; break;
            case ColourPair::Highlight: out += ";30;46"; break;
            case ColourPair::Menu: out += ";30;47"; break;
            case ColourPair::None: break;
        }
        out += "m";
        AppendUtf8(out, overlay.character);
        out += "\x1b" "8";
    }
    return out;
}
