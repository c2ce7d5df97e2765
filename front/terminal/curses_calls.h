// The curses calls the terminal front end makes, as small procedures with plain
// types: the terminal's table of calls holds them (front/terminal/terminal_calls.h),
// so a test can swap one, and only curses_calls.cpp sees <curses.h>. They all
// work on the one screen that CursesStart opens on standard input and output.
#pragma once

#include <cstdint>

// What a cell is drawn with: attribute bits and, above them, a colour pair.
namespace cell_look {
constexpr unsigned kBold = 1u << 0;
constexpr unsigned kReverse = 1u << 1;
constexpr unsigned kUnderline = 1u << 2;
constexpr unsigned kDim = 1u << 3;
constexpr unsigned kPairShift = 8;  // pair number in bits 8 to 15; 0: the terminal's colours
constexpr unsigned kPairMask = 0xFFu << kPairShift;
}  // namespace cell_look

// The colour pairs CursesStartColours defines.
enum class ColourPair : unsigned { None = 0, Bar = 1, Highlight = 2, Menu = 3 };

// The keys the front end knows, apart from characters.
enum class TerminalKey : unsigned {
    None,
    Up,
    Down,
    Left,
    Right,
    PageUp,
    PageDown,
    Home,
    End,
    ControlHome,
    ControlEnd,
    Enter,
    Backspace,
    Delete,
    BackTab,
    PasteStart,  // the marks around a bracketed paste
    PasteEnd,
    Function1,  // Function1 + n - 1 is Fn, up to F12
    Function12 = Function1 + 11,
};

// Fn, from F1 to F12.
constexpr TerminalKey FunctionKey(unsigned n) {
    return static_cast<TerminalKey>(static_cast<unsigned>(TerminalKey::Function1) + n - 1);
}

// The mouse's buttons and wheel, as one input reports them.
namespace mouse_buttons {
constexpr unsigned kPress = 1u << 0;
constexpr unsigned kRelease = 1u << 1;
constexpr unsigned kWheelUp = 1u << 2;
constexpr unsigned kWheelDown = 1u << 3;
}  // namespace mouse_buttons

// One input read from the terminal.
struct CursesInput {
    enum class Kind { Nothing, Character, Key, Mouse, Resize, Other } kind = Kind::Nothing;
    std::uint32_t character = 0;  // Character: a Unicode scalar value (or what the terminal sent)
    TerminalKey key = TerminalKey::None;
    int row = 0, column = 0;      // Mouse: the cell
    unsigned buttons = 0;         // Mouse: mouse_buttons bits
};

// How CursesStart went.
enum class CursesStartResult { Started, NoEntry, CannotMoveCursor };

// Opens the screen on standard input and output (the alternate screen where the
// terminal has one), for the terminal of type (null: TERM's). NoEntry when the
// system has no description of that type, CannotMoveCursor for one that cannot
// move its cursor.
CursesStartResult CursesStart(const char* type);

// The input modes: characters as typed with signals kept (cbreak), no echo,
// Enter not turned into a line feed, function keys and the mouse decoded,
// escape sequences waited for escapeDelayMs. Ctrl+Home and Ctrl+End are decoded
// from the terminal's description (kHOM5, kEND5) and, where it names none, from
// the sequences xterm and tmux send (ESC [ 1 ; 5 H, ESC [ 1 ; 5 F).
void CursesSetModes(int escapeDelayMs);

// Keeps the terminal's present modes as the program's own (restored on resume).
void CursesKeepProgramModes();

// Restores the terminal as it was before CursesStart; again after a resume. A
// terminal without an alternate screen is left cleared, the cursor at its top.
void CursesEnd();

// After CursesEnd, when the terminal was lent to another program: the
// program's modes, mouse reports and bracketed paste again (the screen is drawn
// whole by the next CursesShow that asks for it).
void CursesTakeBack();

// The screen's size in cells.
void CursesSize(int* rows, int* columns);

// Takes a new size of the terminal.
void CursesResize(int rows, int columns);

// Defines the colour pairs when the terminal has colours; false otherwise.
bool CursesStartColours();

// Clears the screen being drawn.
void CursesErase();

// Draws one cell (or a wide character's two) at row, column: characters is the
// spacing character and any combining ones after it, NUL-terminated.
void CursesPutCell(int row, int column, const wchar_t* characters, unsigned look);

// Where the cursor is left, and whether it is shown.
void CursesPlaceCursor(int row, int column, bool visible);

// Brings the terminal up to date with what was drawn; everything: repaints all
// of it rather than the changes only.
void CursesShow(bool everything);

// Reads one input without waiting; Kind::Nothing when none is there.
void CursesRead(CursesInput* input);

// The bytes that put the terminal back as it was (normal screen, cursor shown,
// plain attributes, keypad and mouse off), for a restore from a signal handler;
// empty when the terminal names none.
int CursesRestoreBytes(char* out, int size);
