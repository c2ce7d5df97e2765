// The edit control, single-line or multi-line (ES_MULTILINE). Characters typed
// (WM_CHAR) go in at the caret; Backspace and Delete take out the character before
// or after it; Left, Right, Home and End move it (Home and End within the
// caret's line; with Control, to the start and the end of the whole text). A
// single-line edit scrolls sideways to keep the caret shown (without
// ES_AUTOHSCROLL it takes no more than it shows). A multi-line edit wraps its text at its width in cells and
// scrolls up and down with the caret (Up, Down, PageUp, PageDown), and wraps
// again when it is shown in other cells (WM_SIZE); with
// ES_WANTRETURN, Enter puts in CR LF. ES_READONLY refuses every change by the
// user but still moves the caret. Text set by WM_SETTEXT puts the caret and the
// scroll back at the start. User changes tell the parent EN_CHANGE.
#include <algorithm>

#include "platform/user/front_end.h"
#include "platform/user/controls/controls.h"
#include "platform/user/controls/edit_layout.h"

namespace {

constexpr std::size_t kTypedLimit = 32767;  // what the user may type

struct EditState {
    std::size_t caret = 0;
    std::size_t scroll = 0;            // single-line: first unit shown; multi-line: first line
    std::vector<EditLine> lines;       // multi-line: the wrapped lines
    bool caretAtLineEnd = false;       // at a wrap point: the caret ends the upper line
    int goalColumn = -1;               // the column Up and Down keep to
};

bool IsMultiLine(HWND window) { return (window->style & ES_MULTILINE) != 0; }
bool IsReadOnly(HWND window) { return (window->style & ES_READONLY) != 0; }

// Cells a line may take: the width, less a column for a WS_VSCROLL bar.
int Columns(HWND window) {
    int columns = WidthInCells(window);
    if ((window->style & WS_VSCROLL) != 0 && columns > 1) --columns;
    return columns;
}

int Rows(HWND window) { return HeightInCells(window); }

void Relayout(HWND window, EditState& state);

EditState& StateOf(HWND window) {
    if (window->controlState == nullptr) {
        window->controlState = new EditState();
        Relayout(window, *static_cast<EditState*>(window->controlState));
    }
    return *static_cast<EditState*>(window->controlState);
}

void Relayout(HWND window, EditState& state) {
    if (IsMultiLine(window)) state.lines = WrapText(window->text, Columns(window));
}

std::size_t CaretLine(const EditState& state) {
    std::size_t line = 0;
    for (std::size_t i = 0; i < state.lines.size(); ++i)
        if (state.lines[i].start <= state.caret) line = i;
    if (state.caretAtLineEnd && line > 0) {
        const EditLine& above = state.lines[line - 1];
        if (above.start + above.length == state.caret && state.lines[line].start == state.caret) --line;
    }
    return line;
}

std::size_t LastScroll(HWND window, const EditState& state) {
    std::size_t rows = static_cast<std::size_t>(Rows(window));
    return state.lines.size() > rows ? state.lines.size() - rows : 0;
}

// Scrolls so that the caret is shown.
void ShowCaret(HWND window, EditState& state) {
    const std::u16string& text = window->text;
    if (IsMultiLine(window)) {
        std::size_t line = CaretLine(state);
        std::size_t rows = static_cast<std::size_t>(Rows(window));
        state.scroll = std::min(state.scroll, LastScroll(window, state));
        if (line < state.scroll) state.scroll = line;
        else if (line >= state.scroll + rows) state.scroll = line - rows + 1;
        return;
    }
    int room = std::max(0, Columns(window) - 1);  // the caret takes a cell after the text
    if (state.caret < state.scroll) state.scroll = state.caret;
    // The earliest first unit that still shows the caret.
    std::size_t start = state.caret;
    int cells = 0;
    while (start > 0) {
        std::size_t earlier = PreviousPosition(text, start);
        int width = TextCells(text, earlier, start - earlier);
        if (cells + width > room) break;
        cells += width;
        start = earlier;
    }
    if (state.scroll < start) state.scroll = start;
    // Text taken out at the end: bring in what fits again from the left.
    if (state.scroll == 0) return;
    int tail = 0;
    for (std::size_t at = state.scroll; at < text.size() && tail <= room;) {
        std::size_t next = NextPosition(text, at);
        tail += TextCells(text, at, next - at);
        at = next;
    }
    while (state.scroll > 0) {
        std::size_t earlier = PreviousPosition(text, state.scroll);
        int width = TextCells(text, earlier, state.scroll - earlier);
        if (tail + width > room) break;
        tail += width;
        state.scroll = earlier;
    }
}

void Changed(HWND window) { NotifyWindowChanged(window, WindowChange::Content); }

void MoveCaret(HWND window, EditState& state, std::size_t caret, bool atLineEnd = false) {
    state.caret = std::min(caret, window->text.size());
    state.caretAtLineEnd = atLineEnd;
    ShowCaret(window, state);
    Changed(window);
}

// A change made by the user: the text is laid out again and the parent told.
void TextEdited(HWND window, EditState& state) {
    state.goalColumn = -1;
    state.caretAtLineEnd = false;
    Relayout(window, state);
    ShowCaret(window, state);
    NotifyWindowChanged(window, WindowChange::Text);
    Changed(window);
    NotifyParent(window, EN_CHANGE);
}

// Whether a single-line edit without ES_AUTOHSCROLL can show the text with
// added units more.
bool Fits(HWND window, const std::u16string& added) {
    if (IsMultiLine(window) || (window->style & ES_AUTOHSCROLL) != 0) return true;
    std::u16string next = window->text + added;
    return TextCells(next, 0, next.size()) <= Columns(window);
}

void InsertText(HWND window, EditState& state, std::u16string added) {
    if (IsReadOnly(window) || added.empty()) return;
    if (window->text.size() + added.size() > kTypedLimit || !Fits(window, added)) return;
    window->text.insert(state.caret, added);
    state.caret += added.size();
    TextEdited(window, state);
}

void TypeCharacter(HWND window, EditState& state, WCHAR character) {
    if (character < 0x20 || character == 0x7F) return;  // Enter, Tab, Backspace come as keys
    InsertText(window, state, std::u16string(1, character));
}

void Erase(HWND window, EditState& state, std::size_t from, std::size_t to) {
    if (IsReadOnly(window) || from >= to) return;
    window->text.erase(from, to - from);
    state.caret = from;
    TextEdited(window, state);
}

// Moves the caret by lines, keeping to the goal column.
void MoveLines(HWND window, EditState& state, long delta, bool scrollToo) {
    if (state.lines.empty()) return;
    const std::u16string& text = window->text;
    std::size_t line = CaretLine(state);
    const EditLine& current = state.lines[line];
    if (state.goalColumn < 0) state.goalColumn = TextCells(text, current.start, state.caret - current.start);
    long last = static_cast<long>(state.lines.size()) - 1;
    long target = std::clamp(static_cast<long>(line) + delta, 0L, last);
    if (scrollToo) {
        long scroll = std::clamp(static_cast<long>(state.scroll) + delta, 0L,
                                 static_cast<long>(LastScroll(window, state)));
        state.scroll = static_cast<std::size_t>(scroll);
    }
    const EditLine& to = state.lines[static_cast<std::size_t>(target)];
    std::size_t caret = PositionAtColumn(text, to.start, to.length, state.goalColumn);
    bool wrapped = static_cast<std::size_t>(target) + 1 < state.lines.size() &&
                   state.lines[static_cast<std::size_t>(target) + 1].start == to.start + to.length;
    int goal = state.goalColumn;
    MoveCaret(window, state, caret, wrapped && caret == to.start + to.length);
    state.goalColumn = goal;
}

void KeyDown(HWND window, EditState& state, UINT key) {
    const std::u16string& text = window->text;
    bool multi = IsMultiLine(window);
    bool control = GetKeyState(VK_CONTROL) < 0;
    long page = std::max(1, Rows(window));
    switch (key) {
        case VK_LEFT:
            state.goalColumn = -1;
            MoveCaret(window, state, PreviousPosition(text, state.caret));
            break;
        case VK_RIGHT:
            state.goalColumn = -1;
            MoveCaret(window, state, NextPosition(text, state.caret));
            break;
        case VK_HOME:
            state.goalColumn = -1;
            if (multi && !state.lines.empty() && !control) MoveCaret(window, state, state.lines[CaretLine(state)].start);
            else MoveCaret(window, state, 0);
            break;
        case VK_END:
            state.goalColumn = -1;
            if (multi && !state.lines.empty() && !control) {
                std::size_t line = CaretLine(state);
                const EditLine& at = state.lines[line];
                bool wrapped = line + 1 < state.lines.size() && state.lines[line + 1].start == at.start + at.length;
                MoveCaret(window, state, at.start + at.length, wrapped);
            } else {
                MoveCaret(window, state, text.size());
            }
            break;
        case VK_UP:
            if (multi) MoveLines(window, state, -1, false);
            break;
        case VK_DOWN:
            if (multi) MoveLines(window, state, 1, false);
            break;
        case VK_PRIOR:
            if (multi) MoveLines(window, state, -page, true);
            break;
        case VK_NEXT:
            if (multi) MoveLines(window, state, page, true);
            break;
        case VK_BACK:
            Erase(window, state, PreviousPosition(text, state.caret), state.caret);
            break;
        case VK_DELETE:
            Erase(window, state, state.caret, NextPosition(text, state.caret));
            break;
        case VK_RETURN:
            if (multi && (window->style & ES_WANTRETURN) != 0) InsertText(window, state, u"\r\n");
            break;
        default:
            break;
    }
}

// The caret position under a point of the control.
std::size_t PositionAt(HWND window, EditState& state, LPARAM at) {
    int x = std::max(0, static_cast<int>(static_cast<short>(LOWORD(at))));
    int y = std::max(0, static_cast<int>(static_cast<short>(HIWORD(at))));
    int column = ColumnAtPoint(window, x);
    const std::u16string& text = window->text;
    if (IsMultiLine(window)) {
        if (state.lines.empty()) return 0;
        std::size_t line = std::min(state.scroll + static_cast<std::size_t>(RowAtPoint(window, y)),
                                    state.lines.size() - 1);
        return PositionAtColumn(text, state.lines[line].start, state.lines[line].length, column);
    }
    int scrolled = TextCells(text, 0, state.scroll);
    return PositionAtColumn(text, 0, text.size(), scrolled + column);
}

void ScrollLines(HWND window, EditState& state, long delta) {
    long scroll = std::clamp(static_cast<long>(state.scroll) + delta, 0L,
                             static_cast<long>(LastScroll(window, state)));
    state.scroll = static_cast<std::size_t>(scroll);
    Changed(window);
}

long ScrollRequest(HWND window, WPARAM request) {
    long page = std::max(1, Rows(window));
    switch (LOWORD(request)) {
        case SB_LINEUP: return -1;
        case SB_LINEDOWN: return 1;
        case SB_PAGEUP: return -page;
        case SB_PAGEDOWN: return page;
        case SB_TOP: return -0x7FFFFFFL;
        case SB_BOTTOM: return 0x7FFFFFFL;
        default: return 0;
    }
}

// WM_SETTEXT: the new text, the caret at its start, laid out again.
LRESULT SetText(HWND window, WPARAM wParam, LPARAM lParam) {
    LRESULT result = DefWindowProcW(window, WM_SETTEXT, wParam, lParam);
    EditState& state = StateOf(window);
    state.caret = 0;
    state.scroll = 0;
    state.caretAtLineEnd = false;
    state.goalColumn = -1;
    Relayout(window, state);
    Changed(window);
    return result;
}

// WM_SIZE: shown in other cells, wrapped again, the caret kept in view.
LRESULT FollowSize(HWND window) {
    EditState& state = StateOf(window);
    Relayout(window, state);
    ShowCaret(window, state);
    Changed(window);
    return 0;
}

// A tap, single or double: the focus, and the caret where it was.
LRESULT Tap(HWND window, LPARAM at) {
    SetFocus(window);
    EditState& state = StateOf(window);
    state.goalColumn = -1;
    MoveCaret(window, state, PositionAt(window, state, at));
    return 0;
}

// EM_SETSEL: no selection is kept; the caret goes to the selection's end (-1:
// the text's end).
LRESULT SetSelection(HWND window, long end) {
    EditState& state = StateOf(window);
    std::size_t caret = end < 0 ? window->text.size() : static_cast<std::size_t>(end);
    state.goalColumn = -1;
    MoveCaret(window, state, caret);
    return 0;
}

void FreeState(HWND window) {
    delete static_cast<EditState*>(window->controlState);
    window->controlState = nullptr;
}

}  // namespace

bool DescribeEdit(HWND window, EditView* view) {
    if (KindOfWindow(window) != WindowKind::Edit || view == nullptr) return false;
    EditState& state = StateOf(window);
    view->multiLine = IsMultiLine(window);
    view->readOnly = IsReadOnly(window);
    view->caret = state.caret;
    view->scroll = state.scroll;
    view->rows = Rows(window);
    view->columns = Columns(window);
    view->lines = state.lines;
    if (view->multiLine && !state.lines.empty()) {
        view->caretLine = CaretLine(state);
        const EditLine& line = state.lines[view->caretLine];
        view->caretColumn = TextCells(window->text, line.start, state.caret - line.start);
    } else {
        view->caretLine = 0;
        view->caretColumn = TextCells(window->text, state.scroll, state.caret - std::min(state.caret, state.scroll));
    }
    return true;
}

LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCDESTROY: FreeState(window); return 0;
        case WM_SETTEXT: return SetText(window, wParam, lParam);
        case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_SIZE: return FollowSize(window);
        case WM_CHAR: TypeCharacter(window, StateOf(window), static_cast<WCHAR>(wParam)); return 0;
        case WM_KEYDOWN: KeyDown(window, StateOf(window), static_cast<UINT>(wParam)); return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: return Tap(window, lParam);
        case WM_SETFOCUS: NotifyParent(window, EN_SETFOCUS); return 0;
        case WM_KILLFOCUS: NotifyParent(window, EN_KILLFOCUS); return 0;
        case WM_VSCROLL:
            if (IsMultiLine(window)) ScrollLines(window, StateOf(window), ScrollRequest(window, wParam));
            return 0;
        case EM_LINESCROLL:
            if (IsMultiLine(window)) ScrollLines(window, StateOf(window), static_cast<long>(lParam));
            return TRUE;
        case EM_SETSEL: return SetSelection(window, static_cast<long>(lParam));
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}
