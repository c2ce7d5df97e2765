// The terminal's keys as the window system's input events.
#include "platform/front/terminal/terminal_keys.h"

#include "platform/nls/utf16.h"

namespace {

// Turns one decoded terminal input into zero, one or two window-system events, appended to the
// caller's vector, whose earlier contents stay. EventsOfInput chooses the path: named keys go
// through OfKey, characters through OfCharacter, and an Escape is first judged together with the
// input that followed it. Nothing is remembered between calls, so the Escape's follower and the
// menu's state must come in as arguments.
InputEvent KeyEvent(UINT key, bool shift = false) {
    InputEvent event;
    event.kind = InputKind::Key;
    event.key = key;
    event.shift = shift;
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

void OfKey(TerminalKey key, std::vector<InputEvent>* events) {
    switch (key) {
        case TerminalKey::Up: events->push_back(KeyEvent(VK_UP)); return;
        case TerminalKey::Down: events->push_back(KeyEvent(VK_DOWN)); return;
        case TerminalKey::Left: events->push_back(KeyEvent(VK_LEFT)); return;
        case TerminalKey::Right: events->push_back(KeyEvent(VK_RIGHT)); return;
        case TerminalKey::PageUp: events->push_back(KeyEvent(VK_PRIOR)); return;
        case TerminalKey::PageDown: events->push_back(KeyEvent(VK_NEXT)); return;
        case TerminalKey::Home: events->push_back(KeyEvent(VK_HOME)); return;
        case TerminalKey::End: events->push_back(KeyEvent(VK_END)); return;
        case TerminalKey::Enter: events->push_back(KeyEvent(VK_RETURN)); return;
        case TerminalKey::Backspace: events->push_back(KeyEvent(VK_BACK)); return;
        case TerminalKey::Delete: events->push_back(KeyEvent(VK_DELETE)); return;
        case TerminalKey::BackTab: events->push_back(KeyEvent(VK_TAB, true)); return;
        default: break;
    }
    // For a key below Function1 this unsigned subtraction wraps round, which does no harm because
    // the result is used only inside the range test. Function3 gives 3 and so soft key 0;
    // Function5 to Function12 pass the test but add no event.
    unsigned function = static_cast<unsigned>(key) - static_cast<unsigned>(TerminalKey::Function1) + 1;
    if (key >= TerminalKey::Function1 && key <= TerminalKey::Function12) {
        if (function == 1 || function == 3) events->push_back(SoftKeyEvent(0));
        if (function == 2 || function == 4) events->push_back(SoftKeyEvent(1));
    }
}

void OfCharacter(std::uint32_t c, const MenuState& menu, std::vector<InputEvent>* events) {
    switch (c) {
        case 0x09: events->push_back(KeyEvent(VK_TAB)); return;
        // Line feed and carriage return are both Enter, so a CR LF pair arriving here makes two
        // Enter events.
        case 0x0A:
        case 0x0D: events->push_back(KeyEvent(VK_RETURN)); return;
        case 0x08:
        case 0x7F: events->push_back(KeyEvent(VK_BACK)); return;
        case 0x1B: events->push_back(KeyEvent(VK_ESCAPE)); return;
        default: break;
    }
    // The digit counts from 1, the event's index from 0: with five items, '3' gives index 2 and
    // '7' gives no event.
    if (menu.open && c >= '1' && c <= '9') {
        int item = static_cast<int>(c - '1');
        if (item < menu.items) {
            InputEvent event;
            event.kind = InputKind::MenuItem;
            event.index = item;
            events->push_back(event);
        }
        // A digit past the last item is swallowed too, so it isn't typed while the menu is open.
        return;
    }
    // Must follow the switch, which has already taken the control characters that act as keys, and
    // precede the split, which needs a valid code point above 0xFFFF.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || nls::IsSurrogate(c) || c > 0x10FFFF) return;
    if (c >= 0x10000) {
        const nls::SurrogatePair pair = nls::SplitIntoSurrogates(c);
        // The high unit goes first, as UTF-16 orders them: U+1F600 becomes 0xD83D, then 0xDE00.
        events->push_back(CharacterEvent(pair.high));
        events->push_back(CharacterEvent(pair.low));
        return;
    }
    events->push_back(CharacterEvent(static_cast<char16_t>(c)));
}

}  // namespace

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
            // This pair never reaches OfCharacter, so Alt+1 is the left soft key even while a menu
            // is open.
            if (IsEscape(input) && afterEscape.kind == CursesInput::Kind::Character) {
                // Alt and a character: Alt+1 and Alt+2 are the soft keys; two
                // Escapes are two; the rest is dropped.
                if (afterEscape.character == '1') events->push_back(SoftKeyEvent(0));
                else if (afterEscape.character == '2') events->push_back(SoftKeyEvent(1));
                else if (IsEscape(afterEscape)) events->insert(events->end(), 2, KeyEvent(VK_ESCAPE));
                return;
            }
            if (IsEscape(input) && afterEscape.kind == CursesInput::Kind::Key) {
                // Escape, then a key that came at once.
                events->push_back(KeyEvent(VK_ESCAPE));
                // May add nothing, as for Function5; the Escape before it still counts.
                OfKey(afterEscape.key, events);
                return;
            }
            // An Escape with neither a character nor a key after it also lands here and becomes
            // VK_ESCAPE. For other characters afterEscape is ignored.
            OfCharacter(input.character, menu, events);
            return;
        default:
            return;
    }
}
