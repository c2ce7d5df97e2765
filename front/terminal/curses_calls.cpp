// The curses calls of the terminal front end, over ncursesw: the only file that
// includes <curses.h>.
#define NCURSES_WIDECHAR 1
#include "front/terminal/curses_calls.h"

#include <curses.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

SCREEN* openScreen = nullptr;

// Whether the system describes the terminal type (null: TERM's); defined at the
// end of the file.
bool TerminalTypeDescribed(const char* type);

// Keys curses knows by their terminfo names only (extended capabilities): each
// with the sequence xterm sends for it, and the code curses reports it with
// once CursesSetModes has found or made one (0 until then).
struct ExtendedKey {
    const char* capability;
    const char* xtermSequence;
    TerminalKey key;
    int code;
};

ExtendedKey extendedKeys[] = {
    {"kHOM5", "\x1b[1;5H", TerminalKey::ControlHome, 0},
    {"kEND5", "\x1b[1;5F", TerminalKey::ControlEnd, 0},
};

// Codes for sequences the terminal's description does not name, above every
// code curses gives to a capability.
constexpr int kOwnKeyCodes = KEY_MAX + 0x400;

// The encodings of the keys the program uses that common terminals send
// (xterm and its kin, VT220, rxvt, the Linux console, PuTTY), whatever TERM
// says: each bound to a code of ours where the terminal's description does not
// name it, so that a key is never typed as text. Keys with xterm's modifiers
// (ESC [ 1 ; m X, ESC [ n ; m ~) and rxvt's (ESC [ n ^, $, @) are their plain
// keys, but Control with Home and End. TerminalKey::None: sequences read and
// dropped (Insert, focus reports).

// ESC [ n ~ and its modified forms: VT220, PuTTY, rxvt, the Linux console.
struct TildeKey {
    int number;
    TerminalKey key;
    TerminalKey withControl;
};
constexpr TildeKey kTildeKeys[] = {
    {1, TerminalKey::Home, TerminalKey::ControlHome},   {2, TerminalKey::None, TerminalKey::None},  // Insert
    {3, TerminalKey::Delete, TerminalKey::Delete},      {4, TerminalKey::End, TerminalKey::ControlEnd},
    {5, TerminalKey::PageUp, TerminalKey::PageUp},      {6, TerminalKey::PageDown, TerminalKey::PageDown},
    {7, TerminalKey::Home, TerminalKey::ControlHome},   {8, TerminalKey::End, TerminalKey::ControlEnd},
    {11, FunctionKey(1), FunctionKey(1)}, {12, FunctionKey(2), FunctionKey(2)},
    {13, FunctionKey(3), FunctionKey(3)}, {14, FunctionKey(4), FunctionKey(4)},
};

// ESC [ X, ESC O X and ESC [ 1 ; m X: xterm in its two cursor modes.
struct LetterKey {
    char letter;
    TerminalKey key;
    TerminalKey withControl;
};
constexpr LetterKey kLetterKeys[] = {
    {'A', TerminalKey::Up, TerminalKey::Up},         {'B', TerminalKey::Down, TerminalKey::Down},
    {'C', TerminalKey::Right, TerminalKey::Right},   {'D', TerminalKey::Left, TerminalKey::Left},
    {'H', TerminalKey::Home, TerminalKey::ControlHome}, {'F', TerminalKey::End, TerminalKey::ControlEnd},
    {'P', FunctionKey(1), FunctionKey(1)}, {'Q', FunctionKey(2), FunctionKey(2)},
    {'R', FunctionKey(3), FunctionKey(3)}, {'S', FunctionKey(4), FunctionKey(4)},
};

// The keypad in application mode (SS3, ESC O and a letter), which the reader
// turns on: Enter, and the digits and operators as the characters they are,
// whatever the terminal's description makes of them.
struct KeypadKey {
    char letter;
    TerminalKey key;          // TerminalKey::None: the character below
    std::uint32_t character;
};
constexpr KeypadKey kKeypadKeys[] = {
    {'M', TerminalKey::Enter, 0}, {'p', TerminalKey::None, '0'}, {'q', TerminalKey::None, '1'},
    {'r', TerminalKey::None, '2'}, {'s', TerminalKey::None, '3'}, {'t', TerminalKey::None, '4'},
    {'u', TerminalKey::None, '5'}, {'v', TerminalKey::None, '6'}, {'w', TerminalKey::None, '7'},
    {'x', TerminalKey::None, '8'}, {'y', TerminalKey::None, '9'}, {'j', TerminalKey::None, '*'},
    {'k', TerminalKey::None, '+'}, {'l', TerminalKey::None, ','}, {'m', TerminalKey::None, '-'},
    {'n', TerminalKey::None, '.'}, {'o', TerminalKey::None, '/'}, {'X', TerminalKey::None, '='},
};

// Sequences that are not keys of the program: read whole and dropped.
constexpr const char* kDroppedSequences[] = {
    "\x1b[I", "\x1b[O",  // focus in, focus out
};
// The marks around a bracketed paste: what comes between them is text.
constexpr const char kPasteStart[] = "\x1b[200~";
constexpr const char kPasteEnd[] = "\x1b[201~";

// Bracketed paste, which xterm and its kin understand and others ignore.
constexpr char kBracketedPasteOn[] = "\x1b[?2004h";
constexpr char kBracketedPasteOff[] = "\x1b[?2004l";

// Mouse reports in the two forms terminals send: the SGR form (ESC [ < button
// ; column ; row, then M pressed or m released), which reaches every column
// and which the reader asks for (?1006); and the X10 form (ESC [ M and three
// bytes of 32 plus the button, the column and the row, raw or in UTF-8), which
// stops at column 223 (raw), from terminals without the other.
constexpr char kSgrMouseIntroducer[] = "\x1b[<";
constexpr char kX10MouseIntroducer[] = "\x1b[M";
constexpr char kSgrMouseOn[] = "\x1b[?1006h";
constexpr char kSgrMouseOff[] = "\x1b[?1006l";
// The button reports off, which curses turns on and off itself but for a
// restore from a signal handler.
constexpr char kButtonReportsOff[] = "\x1b[?1000l";
// How long the rest of a report is waited for, once its introducer came.
constexpr int kReportRestMs = 50;
// The longest SGR report's rest: three numbers of five digits, two ';', M.
constexpr int kSgrRestLength = 18;
int sgrMouseCode = 0;  // the codes of ours for the introducers (0: none)
mmask_t wantedMouse = 0;  // the reports asked for
int x10MouseCode = 0;
bool askedForSgrMouse = false;

// The codes bound to the common sequences, and their keys (or, for the
// keypad's characters, the character).
struct BoundCode {
    int code;
    TerminalKey key;
    std::uint32_t character = 0;
};
BoundCode boundCodes[512];
int boundCount = 0;

// The terminal's string capability, or null when its description has none.
const char* TerminalString(const char* capability) {
    const char* text = tigetstr(const_cast<char*>(capability));
    return text == reinterpret_cast<const char*>(-1) ? nullptr : text;
}

// The code curses reports for sequence, or 0 when it has none.
int CodeOfSequence(const char* sequence) {
    int code = key_defined(sequence);
    return code > 0 ? code : 0;
}

// Binds sequence to a code of ours for key (or, with key None, character),
// unless curses knows it already.
void BindSequence(const std::string& sequence, TerminalKey key, int* own, std::uint32_t character = 0) {
    if (boundCount == static_cast<int>(sizeof boundCodes / sizeof boundCodes[0])) return;
    if (key_defined(sequence.c_str()) != 0) return;  // the terminal's own, or a prefix of one
    if (define_key(sequence.c_str(), *own) != OK) return;
    boundCodes[boundCount++] = {*own, key, character};
    ++*own;
}

// The binding of ours that code reports, or null.
const BoundCode* BoundCodeOf(wint_t code) {
    for (int i = 0; i < boundCount; ++i)
        if (code == static_cast<wint_t>(boundCodes[i].code)) return &boundCodes[i];
    return nullptr;
}

// Binds ESC [ head ; m tail for xterm's modifiers m, 2 to 8: Control with
// the ones from 5 on.
void BindModified(const std::string& head, const std::string& tail, TerminalKey key, TerminalKey withControl,
                  int* own) {
    for (int modifier = 2; modifier <= 8; ++modifier)
        BindSequence("\x1b[" + head + ";" + std::to_string(modifier) + tail, modifier >= 5 ? withControl : key, own);
}

// Binds every common sequence (the tables above) that curses does not know.
void BindCommonSequences(int own) {
    boundCount = 0;
    const std::string csi = "\x1b[";
    for (const TildeKey& tilde : kTildeKeys) {
        const std::string number = std::to_string(tilde.number);
        BindSequence(csi + number + "~", tilde.key, &own);
        for (char rxvt : {'$', '^', '@'})
            BindSequence(csi + number + rxvt, rxvt == '$' ? tilde.key : tilde.withControl, &own);
        BindModified(number, "~", tilde.key, tilde.withControl, &own);
    }
    for (const LetterKey& letter : kLetterKeys) {
        BindSequence(csi + letter.letter, letter.key, &own);
        BindSequence(std::string("\x1bO") + letter.letter, letter.key, &own);
        BindModified("1", std::string(1, letter.letter), letter.key, letter.withControl, &own);
    }
    // The Linux console's F1 to F4.
    for (unsigned n = 1; n <= 4; ++n) BindSequence(csi + "[" + static_cast<char>('A' + n - 1), FunctionKey(n), &own);
    // The keypad's, in place of whatever the description binds them to.
    for (const KeypadKey& keypad : kKeypadKeys) {
        const std::string sequence = std::string("\x1bO") + keypad.letter;
        define_key(sequence.c_str(), 0);
        BindSequence(sequence, keypad.key, &own, keypad.character);
    }
    for (const char* dropped : kDroppedSequences) BindSequence(dropped, TerminalKey::None, &own);
    BindSequence(kPasteStart, TerminalKey::PasteStart, &own);
    BindSequence(kPasteEnd, TerminalKey::PasteEnd, &own);
}

// Finds the code of each extended key: the terminal's own sequence when its
// description has one, else xterm's, bound to a code of ours when curses does
// not know it.
void FindExtendedKeys() {
    int own = kOwnKeyCodes;
    for (ExtendedKey& key : extendedKeys) {
        key.code = 0;
        if (const char* named = TerminalString(key.capability)) key.code = CodeOfSequence(named);
        if (key.code == 0) key.code = CodeOfSequence(key.xtermSequence);
        if (key.code == 0 && define_key(key.xtermSequence, own) == OK) key.code = own;
        ++own;
    }
    // Mouse reports of both forms are read here, whichever the description
    // names: curses' own reading loses a press and its release that come in
    // one read.
    const struct {
        const char* introducer;
        int* code;
    } kMouseForms[] = {{kSgrMouseIntroducer, &sgrMouseCode}, {kX10MouseIntroducer, &x10MouseCode}};
    for (const auto& form : kMouseForms) {
        define_key(form.introducer, 0);
        *form.code = define_key(form.introducer, own) == OK ? own : 0;
        ++own;
    }
    BindCommonSequences(own);
}

attr_t AttributesOf(unsigned look) {
    attr_t attributes = A_NORMAL;
    if ((look & cell_look::kBold) != 0) attributes |= A_BOLD;
    if ((look & cell_look::kReverse) != 0) attributes |= A_REVERSE;
    if ((look & cell_look::kUnderline) != 0) attributes |= A_UNDERLINE;
    if ((look & cell_look::kDim) != 0) attributes |= A_DIM;
    return attributes;
}

TerminalKey KeyOf(wint_t code) {
    switch (code) {
        case KEY_UP: return TerminalKey::Up;
        case KEY_DOWN: return TerminalKey::Down;
        case KEY_LEFT: return TerminalKey::Left;
        case KEY_RIGHT: return TerminalKey::Right;
        case KEY_PPAGE: return TerminalKey::PageUp;
        case KEY_NPAGE: return TerminalKey::PageDown;
        case KEY_HOME:
        case KEY_FIND:
        case KEY_A1: return TerminalKey::Home;
        case KEY_END:
        case KEY_SELECT:
        case KEY_C1: return TerminalKey::End;
        case KEY_ENTER: return TerminalKey::Enter;
        case KEY_BACKSPACE: return TerminalKey::Backspace;
        case KEY_DC: return TerminalKey::Delete;
        case KEY_BTAB: return TerminalKey::BackTab;
        default: break;
    }
    for (const ExtendedKey& key : extendedKeys)
        if (key.code != 0 && code == static_cast<wint_t>(key.code)) return key.key;
    if (const BoundCode* bound = BoundCodeOf(code)) return bound->key;
    if (code >= static_cast<wint_t>(KEY_F(1)) && code <= static_cast<wint_t>(KEY_F(12)))
        return FunctionKey(static_cast<unsigned>(code - KEY_F(0)));
    return TerminalKey::None;
}

// The next character of a report that is arriving, waited for a moment; -1
// when none comes.
long NextReportCharacter() {
    wtimeout(stdscr, kReportRestMs);
    wint_t code = 0;
    int result = wget_wch(stdscr, &code);
    nodelay(stdscr, TRUE);
    return result == OK ? static_cast<long>(code) : -1;
}

// A report's button code (the low two bits the button, 3 a release in the X10
// form; 32 motion; 64 the wheel, up then down) at a cell counted from 1, as
// input: the left button and the wheel; anything else is Other.
void TakeReport(long button, long column, long row, bool pressed, CursesInput* input) {
    input->kind = CursesInput::Kind::Other;
    if (column < 1 || row < 1 || column > INT_MAX || row > INT_MAX || (button & 32) != 0) return;
    unsigned buttons = 0;
    if ((button & 64) != 0) {
        if (pressed && (button & 3) < 2) buttons = (button & 3) == 0 ? mouse_buttons::kWheelUp : mouse_buttons::kWheelDown;
    } else if ((button & 3) == 0) {
        buttons = pressed ? mouse_buttons::kPress : mouse_buttons::kRelease;
    }
    if (buttons == 0) return;
    input->kind = CursesInput::Kind::Mouse;
    input->buttons = buttons;
    input->column = static_cast<int>(column - 1);
    input->row = static_cast<int>(row - 1);
}

// The rest of an SGR report, after its introducer; a report cut short or
// malformed is read as far as it goes and is Other.
void ReadSgrReport(CursesInput* input) {
    input->kind = CursesInput::Kind::Other;
    long numbers[3] = {0, 0, 0};
    int field = 0;
    for (int taken = 0; taken < kSgrRestLength; ++taken) {
        long c = NextReportCharacter();
        if (c >= '0' && c <= '9') {
            numbers[field] = std::min(numbers[field] * 10 + (c - '0'), 100000L);
        } else if (c == ';' && field < 2) {
            ++field;
        } else {
            if ((c == 'M' || c == 'm') && field == 2) TakeReport(numbers[0], numbers[1], numbers[2], c == 'M', input);
            return;
        }
    }
}

// The next byte of an X10 report as the terminal sent it, waited for a moment:
// a raw byte (the coordinates past 95 are bytes of 0x80 and more), or, where the
// terminal encodes them in UTF-8, the character of two bytes; -1 when none came.
// A byte that cannot be a report's (below 32) is left to be read as input.
long NextX10Value() {
    wtimeout(stdscr, kReportRestMs);
    int value = wgetch(stdscr);
    if (value >= 0xC2 && value <= 0xDF) {
        int next = wgetch(stdscr);
        if (next >= 0x80 && next <= 0xBF) value = ((value & 0x1F) << 6) | (next & 0x3F);
        else if (next != ERR && next <= 0xFF) ungetch(next);
    } else if (value > 0xFF) {
        value = ERR;  // a key: no byte of a report
    }
    nodelay(stdscr, TRUE);
    if (value == ERR) return -1;
    if (value < 32) {
        ungetch(value);
        return -1;
    }
    return value;
}

// The rest of an X10 report: its three bytes. Its release names no button; it
// is the left one's, the one button a press is kept for.
void ReadX10Report(CursesInput* input) {
    long values[3];
    for (long& value : values) {
        value = NextX10Value() - 32;
        if (value < 0) {
            input->kind = CursesInput::Kind::Other;
            return;
        }
    }
    bool released = (values[0] & 64) == 0 && (values[0] & 3) == 3;
    TakeReport(released ? 0 : values[0], values[1], values[2], !released, input);
}

// Appends text (none when null) to the size bytes at out, of which used are
// taken, when it fits; the bytes taken then.
int AppendBytes(char* out, int size, int used, const char* text) {
    if (text == nullptr) return used;
    int length = static_cast<int>(std::strlen(text));
    if (used + length > size) return used;
    std::memcpy(out + used, text, static_cast<std::size_t>(length));
    return used + length;
}

// Appends a terminfo string, when the terminal has it.
int Append(char* out, int size, int used, const char* capability) {
    return AppendBytes(out, size, used, TerminalString(capability));
}

}  // namespace

CursesStartResult CursesStart(const char* type) {
    // Asked before a screen is made: curses keeps what a newterm that failed
    // allocated, and a second newterm would lose it.
    if (!TerminalTypeDescribed(type)) return CursesStartResult::NoEntry;
    openScreen = newterm(type, stdout, stdin);
    if (openScreen == nullptr) return CursesStartResult::CannotMoveCursor;
    set_term(openScreen);
    // A terminal that cannot move its cursor (TERM=dumb) shows no screen.
    if (TerminalString("cup") == nullptr) {
        endwin();
        delscreen(openScreen);
        openScreen = nullptr;
        return CursesStartResult::CannotMoveCursor;
    }
    // A paste comes between marks: typed text, never keys curses could take
    // its bytes for (the front end reads it so).
    putp(kBracketedPasteOn);
    std::fflush(stdout);
    return CursesStartResult::Started;
}

void CursesSetModes(int escapeDelayMs) {
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    set_escdelay(escapeDelayMs);
    // Presses and releases as they come: the front end tells clicks from double
    // clicks itself, so nothing waits for a click to be resolved.
    mouseinterval(0);
    mmask_t wanted = BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON4_PRESSED;
#ifdef BUTTON5_PRESSED
    wanted |= BUTTON5_PRESSED;
#endif
    // Curses turns the reports on where the description has them; the SGR form
    // is asked for too (terminals that lack it ignore the request).
    wantedMouse = wanted;
    askedForSgrMouse = mousemask(wanted, nullptr) != 0;
    FindExtendedKeys();
    if (askedForSgrMouse) {
        putp(kSgrMouseOn);
        std::fflush(stdout);
    }
    curs_set(0);
}

void CursesKeepProgramModes() { def_prog_mode(); }

void CursesEnd() {
    if (openScreen == nullptr || isendwin()) return;
    mousemask(0, nullptr);
    if (askedForSgrMouse) putp(kSgrMouseOff);
    curs_set(1);
    putp(kBracketedPasteOff);
    endwin();
    // Without an alternate screen (TERM=linux, vt100) the last screen would
    // stay, and the shell's prompt come over its bottom line: it is cleared,
    // the cursor at its top, as such programs leave it.
    const char* clear = TerminalString("clear");
    if (TerminalString("smcup") == nullptr && clear != nullptr) {
        putp(clear);
        std::fflush(stdout);
    }
}

void CursesTakeBack() {
    if (openScreen == nullptr) return;
    // The program's modes come back with the next refresh; its reports and
    // bracketed paste are asked for again here.
    reset_prog_mode();
    putp(kBracketedPasteOn);
    if (askedForSgrMouse) {
        mousemask(wantedMouse, nullptr);
        putp(kSgrMouseOn);
    }
    std::fflush(stdout);
}

void CursesSize(int* rows, int* columns) {
    int y = 0, x = 0;
    getmaxyx(stdscr, y, x);
    *rows = y;
    *columns = x;
}

void CursesResize(int rows, int columns) { resizeterm(rows, columns); }

bool CursesStartColours() {
    if (!has_colors()) return false;
    start_color();
    use_default_colors();
    init_pair(static_cast<short>(ColourPair::Bar), COLOR_WHITE, COLOR_BLUE);
    init_pair(static_cast<short>(ColourPair::Highlight), COLOR_BLACK, COLOR_CYAN);
    init_pair(static_cast<short>(ColourPair::Menu), COLOR_BLACK, COLOR_WHITE);
    return true;
}

void CursesErase() { werase(stdscr); }

void CursesPutCell(int row, int column, const wchar_t* characters, unsigned look) {
    cchar_t cell;
    short pair = static_cast<short>((look & cell_look::kPairMask) >> cell_look::kPairShift);
    if (setcchar(&cell, characters, AttributesOf(look), pair, nullptr) != OK) return;
    mvwadd_wch(stdscr, row, column, &cell);
}

void CursesPlaceCursor(int row, int column, bool visible) {
    wmove(stdscr, row, column);
    curs_set(visible ? 1 : 0);
}

void CursesShow(bool everything) {
    if (everything) clearok(curscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
}

void CursesRead(CursesInput* input) {
    *input = CursesInput{};
    wint_t code = 0;
    int result = wget_wch(stdscr, &code);
    if (result == ERR) return;
    if (result == KEY_CODE_YES) {
        if (sgrMouseCode != 0 && code == static_cast<wint_t>(sgrMouseCode)) {
            ReadSgrReport(input);
            return;
        }
        if (x10MouseCode != 0 && code == static_cast<wint_t>(x10MouseCode)) {
            ReadX10Report(input);
            return;
        }
        if (code == KEY_RESIZE) {
            input->kind = CursesInput::Kind::Resize;
            return;
        }
        if (const BoundCode* bound = BoundCodeOf(code); bound != nullptr && bound->character != 0) {
            input->kind = CursesInput::Kind::Character;
            input->character = bound->character;
            return;
        }
        input->key = KeyOf(code);
        input->kind = input->key == TerminalKey::None ? CursesInput::Kind::Other : CursesInput::Kind::Key;
        return;
    }
    input->kind = CursesInput::Kind::Character;
    input->character = static_cast<std::uint32_t>(code);
}

int CursesRestoreBytes(char* out, int size) {
    if (openScreen == nullptr) return 0;
    int used = 0;
    used = Append(out, size, used, "sgr0");
    used = Append(out, size, used, "cnorm");
    used = Append(out, size, used, "rmkx");
    used = Append(out, size, used, "rmcup");
    used = AppendBytes(out, size, used, kBracketedPasteOff);
    used = AppendBytes(out, size, used, kButtonReportsOff);
    used = AppendBytes(out, size, used, kSgrMouseOff);
    return used;
}

// Last in the file: <term.h> names every capability as a macro (columns,
// lines, buttons, ...), which would rename the words of the code above it.
#include <term.h>

namespace {

bool TerminalTypeDescribed(const char* type) {
    int found = 0;
    if (setupterm(type, fileno(stdout), &found) != OK) return false;
    del_curterm(cur_term);
    return true;
}

}  // namespace
