// The terminal's keys as the window system's input events, by the tables of
// terminal_keys.cpp (what each does for the user: kKeyHelp, below). Escape is
// IDCANCEL but during a load, when it is the front end's own and gives the load
// up; Ctrl+L is the front end's own too (the whole screen drawn again); 1 to 9
// choose in an open soft-key menu. Typed characters go to the focused control,
// one UTF-16 unit an event (a character beyond the BMP as its surrogate pair);
// other control characters, Alt with anything but 1 or 2, and escape sequences
// of no key of ours (the common terminals' encodings are known whatever TERM
// says: curses_calls.cpp) are dropped. A paste is text (EventsOfPastedCharacter),
// never keys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/user/front_end.h"
#include "front/terminal/curses_calls.h"

// The open soft-key menu, if any.
struct MenuState {
    bool open = false;
    int items = 0;
};

// The events one input makes (none for a mouse input or a resize, which the
// front end handles itself). afterEscape is, for ESC, the input read at once
// after it: Kind::Nothing for a lone Escape; with a character, ESC and it are
// an Alt key (Escape twice for ESC ESC); with a key, Escape and that key.
void EventsOfInput(const CursesInput& input, const CursesInput& afterEscape, const MenuState& menu,
                   std::vector<InputEvent>* events);

// The keys as a user is told of them (--help, README, the manual page): the
// keys' names, as the help, README and the manual page write each, and what
// they do, its lines apart by '\n'. The tests hold README and the manual page
// to these names.
struct KeyHelp {
    const char* keys;
    const char* does;
};
extern const KeyHelp kKeyHelp[];
extern const int kKeyHelpCount;

// The help's list of the keys, from kKeyHelp: a line a row, the names in a
// column of 20 (on a line of their own when longer), what they do beside.
std::string KeyHelpText();

// Ctrl+L's character: the front end draws the whole screen again.
constexpr std::uint32_t kRedrawCharacter = 0x0C;

// Ctrl+U's character: the front end empties the focused one-line box.
constexpr std::uint32_t kEmptyBoxCharacter = 0x15;

// The events of a character inside a bracketed paste, into a box: the
// character typed, a Tab as a space; CR, LF and every other control character
// nothing. No character of a paste is a key.
void EventsOfPastedCharacter(std::uint32_t c, std::vector<InputEvent>* events);

// Whether input is the ESC character that may start an Alt key.
bool IsEscape(const CursesInput& input);
