// The terminal's keys as the window system's input events.
//   F1, F3, Alt+1       left soft key       F2, F4, Alt+2     right soft key
//   Tab, Shift+Tab      next, previous control
//   arrows, Page Up/Down, Home, End, Enter, Escape (IDCANCEL; during a load the
//   front end's own: it gives the load up), Backspace, Delete
//   Ctrl+Home, Ctrl+End  Home and End with Control down
//   1 to 9              with a soft-key menu open: that item
//   Ctrl+L              the whole screen drawn again (the front end's own)
// Typed characters go to the focused control, one UTF-16 unit an event (a
// character beyond the BMP as its surrogate pair); other control characters,
// Alt with anything but 1 or 2, and escape sequences of no key of ours (the
// common terminals' encodings are known whatever TERM says: curses_calls.cpp)
// are dropped. A paste is typed text; its bracketing marks are dropped.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/user/front_end.h"
#include "platform/front/terminal/curses_calls.h"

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

// Ctrl+L's character: the front end draws the whole screen again.
constexpr std::uint32_t kRedrawCharacter = 0x0C;

// Whether input is the ESC character that may start an Alt key.
bool IsEscape(const CursesInput& input);
