// The terminal's input as the front end acts on it: what curses read
// (curses_calls.h), one input at a time, turned into the window system's events
// or the front end's own steps. It keeps what spans reads: a bracketed paste,
// whose characters are text and never keys, and a control string (OSC, DCS,
// APC, PM, SOS: a late reply to another program's question), dropped whole up
// to its end (ST, as ESC \ or C1, or BEL) however its bytes are split across
// reads; and an escape sequence whose bytes came apart, so that curses did not
// take it whole, read to its end and dropped (a paste's marks among them,
// which still open and close the paste). A paste, a control string or a
// sequence whose end never comes ends when the input pauses (Pause).
#pragma once

#include <string>
#include <vector>

#include "front/terminal/curses_calls.h"
#include "front/terminal/terminal_keys.h"
#include "platform/user/front_end.h"

// What one input came to.
struct DecodedInput {
    enum class Kind {
        Nothing,   // no input was waiting
        Events,    // events (none, for input that is dropped)
        Mouse,     // mouse: a report, for the front end's layout to place
        Resize,    // curses' word that the size changed
        Redraw,    // Ctrl+L: the whole screen drawn again
        EmptyBox,  // Ctrl+U: the focused one-line box emptied
        GiveUp,    // a lone Escape during a load
    } kind = Kind::Nothing;
    std::vector<InputEvent> events;
    CursesInput mouse;
};

// Where the input goes, as the decoder needs to know it.
struct InputTarget {
    MenuState menu;          // the open soft-key menu
    bool pasteIsTyped;       // a paste goes into the focused box (a box has the focus, or nothing does)
    bool loadRuns;           // a lone Escape gives the load up
};

class InputDecoder {
  public:
    // read: the next input curses has (Kind::Nothing when none is waiting).
    explicit InputDecoder(void (*read)(CursesInput* input)) : read_(read) {}

    // Reads one input, with whatever must be read with it, and says what it is.
    DecodedInput Next(const InputTarget& target);

    // The input paused: a paste, a control string or a sequence still open has
    // ended (what came of it is dropped).
    void Pause() {
        pasting_ = inControlString_ = inSequence_ = inPasteEscape_ = false;
    }
    // Whether a paste, a control string or a sequence is open, whose end is waited for.
    bool Open() const { return pasting_ || inControlString_ || inSequence_; }
    // Whether the next input is read inside a paste, or inside a control string.
    bool Pasting() const { return pasting_; }
    bool InControlString() const { return inControlString_; }

  private:
    DecodedInput InControlString(const CursesInput& input);
    DecodedInput InPaste(const CursesInput& input, const InputTarget& target);
    void StartControlString();
    void StartSequence(std::uint32_t introducer);
    void TakeSequenceCharacter(const CursesInput& input);
    void ReadSequenceRest();

    void (*read_)(CursesInput* input);
    bool pasting_ = false;
    bool inControlString_ = false;
    bool controlEscaped_ = false;  // the control string's last character was ESC
    // An escape sequence that curses did not take whole (its bytes came apart):
    // what followed ESC so far.
    bool inSequence_ = false;
    std::string sequence_;
    // Inside a paste, ESC and what followed it so far, while it may still be the
    // paste's end mark.
    bool inPasteEscape_ = false;
    std::string pasteEscape_;
};
