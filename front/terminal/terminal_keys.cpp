// The terminal's keys as the window system's input events.
#include "front/terminal/terminal_keys.h"

#include <cstddef>
#include <cstdint>

#include "common/utf16.h"

namespace {

// Turns one terminal input into window-system events by looking it up in small tables of key
// actions, and treats a character that no table claims as typed text. EventsOfInput sorts the
// input by kind and passes it to OfKey or OfCharacter, or pairs ESC with the input that followed
// it. The results are appended to the caller's vector, which is never cleared, so events keep
// their order across calls. Pasted characters enter by a separate path that skips the key tables.
// The help rows at the end are separate data: a changed binding needs its row changed by hand.
InputEvent KeyEvent(UINT key, bool shift = false, bool control = false) {
    InputEvent event;
    event.kind = InputKind::Key;
    event.key = key;
    event.shift = shift;
    event.control = control;
    return event;
}

InputEvent SoftKeyEvent(int index) {
    InputEvent event;
    event.kind = InputKind::SoftKey;
    event.index = index;
    return event;
}

InputEvent CharacterEvent(char16_t unit) {
    InputEvent event;
    event.kind = InputKind::Character;
    event.character = unit;
    return event;
}

// What a key does: presses a virtual key (times over, with Shift or Control or
// neither), or a soft key.
struct KeyAction {
    bool softKey;
    UINT value;  // the virtual key, or the soft key: 0 left, 1 right
    bool shift;
    bool control;
    // How many equal key events AddEvents appends; it is not read for a soft key.
    int times;
};

constexpr KeyAction Press(UINT key, bool shift = false, int times = 1) { return {false, key, shift, false, times}; }
constexpr KeyAction PressWithControl(UINT key) { return {false, key, false, true, 1}; }
constexpr KeyAction Soft(UINT index) { return {true, index, false, false, 1}; }

// Input is a TerminalKey in one table and a character code in the others, so one Find serves them
// all.
template <class Input>
struct KeyRow {
    Input input;
    KeyAction action;
};

// The terminal's keys; other function keys do nothing.
constexpr KeyRow<TerminalKey> kKeys[] = {
    {TerminalKey::Up, Press(VK_UP)},
    {TerminalKey::Down, Press(VK_DOWN)},
    {TerminalKey::Left, Press(VK_LEFT)},
    {TerminalKey::Right, Press(VK_RIGHT)},
    {TerminalKey::PageUp, Press(VK_PRIOR)},
    {TerminalKey::PageDown, Press(VK_NEXT)},
    {TerminalKey::Home, Press(VK_HOME)},
    {TerminalKey::End, Press(VK_END)},
    {TerminalKey::ControlHome, PressWithControl(VK_HOME)},
    {TerminalKey::ControlEnd, PressWithControl(VK_END)},
    {TerminalKey::Enter, Press(VK_RETURN)},
    {TerminalKey::Backspace, Press(VK_BACK)},
    {TerminalKey::Delete, Press(VK_DELETE)},
    {TerminalKey::BackTab, Press(VK_TAB, true)},
    {FunctionKey(1), Soft(0)},
    {FunctionKey(2), Soft(1)},
    {FunctionKey(3), Soft(0)},  // F3 and F4 too, for terminals that keep F1
    {FunctionKey(4), Soft(1)},
};

// The characters that are keys.
constexpr KeyRow<std::uint32_t> kCharacterKeys[] = {
    {0x09, Press(VK_TAB)},  {0x0A, Press(VK_RETURN)}, {0x0D, Press(VK_RETURN)},
    {0x08, Press(VK_BACK)}, {0x7F, Press(VK_BACK)},   {0x1B, Press(VK_ESCAPE)},
    {0x0F, PressWithControl('O')},  // Ctrl+O
};

// The characters that come at once after ESC, an Alt key; the rest are dropped.
constexpr KeyRow<std::uint32_t> kAltCharacters[] = {
    {'1', Soft(0)},
    {'2', Soft(1)},
    {0x1B, Press(VK_ESCAPE, false, 2)},  // two Escapes at once are two
};

// The row of input in rows, or null.
template <class Input, std::size_t N>
const KeyAction* Find(const KeyRow<Input> (&rows)[N], Input input) {
    for (const KeyRow<Input>& row : rows)
        if (row.input == input) return &row.action;
    // Null means the input is not in this table; the callers decide whether that drops it or tries
    // something else.
    return nullptr;
}

// Adds the events action makes.
void AddEvents(const KeyAction& action, std::vector<InputEvent>* events) {
    if (action.softKey) {
        events->push_back(SoftKeyEvent(static_cast<int>(action.value)));
        return;
    }
    // The count form of insert appends that many copies of one event: ESC ESC, with times 2, gives
    // two VK_ESCAPE events.
    events->insert(events->end(), static_cast<std::size_t>(action.times),
                   KeyEvent(action.value, action.shift, action.control));
}

void OfKey(TerminalKey key, std::vector<InputEvent>* events) {
    if (const KeyAction* action = Find(kKeys, key)) AddEvents(*action, events);
}

// Adds c as typed text, one UTF-16 unit an event; a control character, a
// surrogate or a value beyond Unicode is nothing.
void OfText(std::uint32_t c, std::vector<InputEvent>* events) {
    // Keys among the control characters must be looked up before this point, because here they
    // vanish without an event.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || nls::IsSurrogate(c) || c > 0x10FFFF) return;
    if (c >= 0x10000) {
        // For example, U+1F600 becomes two events, 0xD83D and then 0xDE00; the high unit has to
        // come first.
        const nls::SurrogatePair pair = nls::SplitIntoSurrogates(c);
        events->push_back(CharacterEvent(pair.high));
        events->push_back(CharacterEvent(pair.low));
        return;
    }
    events->push_back(CharacterEvent(static_cast<char16_t>(c)));
}

void OfCharacter(std::uint32_t c, const MenuState& menu, std::vector<InputEvent>* events) {
    // The key table goes first, so Tab, Enter and Escape keep their meaning while a menu is open.
    if (const KeyAction* action = Find(kCharacterKeys, c)) {
        AddEvents(*action, events);
        return;
    }
    // Digits choose only while a menu is open; otherwise they fall through to OfText as typed
    // text. 0 is typed text in either case.
    if (menu.open && c >= '1' && c <= '9') {
        // Items count from 0: '3' gives index 2, which passes the check below only when the menu
        // has at least three items.
        int item = static_cast<int>(c - '1');
        if (item < menu.items) {
            InputEvent event;
            event.kind = InputKind::MenuItem;
            event.index = item;
            events->push_back(event);
        }
        // A digit past the last item is swallowed too, so it does not land in the control behind
        // the menu.
        return;
    }
    OfText(c, events);
}

}  // namespace

void EventsOfPastedCharacter(std::uint32_t c, std::vector<InputEvent>* events) {
    // OfText would drop a Tab as a control character, so it becomes a space first. Going straight
    // to OfText keeps a pasted line break from acting as Enter.
    OfText(c == '\t' ? ' ' : c, events);
}

bool IsEscape(const CursesInput& input) {
    return input.kind == CursesInput::Kind::Character && input.character == 0x1B;
}

void EventsOfInput(const CursesInput& input, const CursesInput& afterEscape, const MenuState& menu,
                   std::vector<InputEvent>* events) {
    switch (input.kind) {
        case CursesInput::Kind::Key:
            OfKey(input.key, events);
            return;
        case CursesInput::Kind::Character:
            // Both ESC cases must come before the plain character case, which would send the
            // Escape and lose the input read after it.
            if (IsEscape(input) && afterEscape.kind == CursesInput::Kind::Character) {
                // Alt and a character.
                if (const KeyAction* action = Find(kAltCharacters, afterEscape.character)) AddEvents(*action, events);
                // Returns even when the table has no row, so ESC followed by 'x' makes neither an
                // Escape nor an 'x'.
                return;
            }
            if (IsEscape(input) && afterEscape.kind == CursesInput::Kind::Key) {
                // Escape, then a key that came at once.
                events->push_back(KeyEvent(VK_ESCAPE));
                // A key without a row in kKeys adds nothing here, but the Escape before it still
                // counts.
                OfKey(afterEscape.key, events);
                return;
            }
            // A lone ESC arrives here too and becomes one VK_ESCAPE through kCharacterKeys.
            OfCharacter(input.character, menu, events);
            return;
        default:
            return;
    }
}

const KeyHelp kKeyHelp[] = {
    {"F1, F3 or Alt+1", "left soft key (shown left on the bottom line)"},
    {"F2, F4 or Alt+2", "right soft key (shown right on the bottom line)"},
    {"1 to 9, Up, Down, Enter, Escape", "choose in an open soft-key menu"},
    {"Tab, Shift+Tab", "next, previous control"},
    {"Up, Down, Page Up, Page Down, Home, End",
     "move in the list or the post text (Home and End: in\nthe post, the start and end of the caret's line)"},
    {"Ctrl+Home, Ctrl+End", "the start and end of the whole post"},
    {"Enter", "open the board or the highlighted post"},
    {"[ or <, ] or >", "in the list: the previous, the next page (the buttons\n\"<\" and \">\"); where there is none, the bottom\nline says so"},
    {"Escape", "leave the screen; while a page loads (the bottom line\nthen says \"Esc \xec\xa4\x91\xec\xa7\x80\"), give up the load"},
    {"Ctrl+C", "give up a page that is loading; otherwise quit"},
    {"Ctrl+L", "draw the whole screen again"},
    {"Ctrl+U", "empty the board ID box"},
    {"Ctrl+O", "open the list page or the post in the browser\n($BROWSER, else xdg-open)"},
    {"mouse", "tap to focus, press or highlight; double tap opens a post;\nthe wheel scrolls the list or the post"},
};
// Counted beside the array because the header declares it without a size, so sizeof would not work
// elsewhere.
const int kKeyHelpCount = static_cast<int>(sizeof kKeyHelp / sizeof kKeyHelp[0]);

std::string KeyHelpText() {
    constexpr std::size_t kNamesColumn = 20;
    // Two spaces of margin plus the names' column, so continued lines start under the first line's
    // description.
    const std::string indent(2 + kNamesColumn, ' ');
    std::string text;
    for (const KeyHelp& row : kKeyHelp) {
        std::string keys = row.keys;
        text += "  " + keys;
        // size() counts bytes, which equals cells only while the names stay ASCII. "Ctrl+Home,
        // Ctrl+End" has 19 and gets one space; a name of 20 or more would touch the description,
        // so that moves to the next line.
        if (keys.size() < kNamesColumn) text += std::string(kNamesColumn - keys.size(), ' ');
        else text += "\n" + indent;
        for (const char* at = row.does; *at != 0; ++at) {
            // A break inside a description is indented again here, so the table's strings need no
            // leading spaces.
            if (*at == '\n') text += "\n" + indent;
            else text += *at;
        }
        text += "\n";
    }
    return text;
}
