// The terminal's input decoded: pastes, control strings, Escape and Alt, the
// front end's own keys, and the keys' tables (terminal_keys.h).
#include "platform/front/terminal/input_decoder.h"

namespace {

// The C1 characters that begin a control string: DCS, SOS, OSC, PM, APC.
bool IsControlStringIntroducer(std::uint32_t c) {
    return c == 0x90 || c == 0x98 || c == 0x9D || c == 0x9E || c == 0x9F;
}

DecodedInput Of(DecodedInput::Kind kind) {
    DecodedInput decoded;
    decoded.kind = kind;
    return decoded;
}

}  // namespace

void InputDecoder::StartControlString() {
    inControlString_ = true;
    controlEscaped_ = false;
}

// A control string's character: dropped; its end closes it.
DecodedInput InputDecoder::InControlString(const CursesInput& input) {
    if (input.kind == CursesInput::Kind::Character) {
        const std::uint32_t c = input.character;
        if (c == 0x07 || c == 0x9C || (controlEscaped_ && c == '\\')) inControlString_ = false;
        controlEscaped_ = c == 0x1B;
    } else {
        controlEscaped_ = false;  // a sequence curses took for a key: bytes of the string
    }
    return Of(DecodedInput::Kind::Events);
}

// Reads the rest of an escape sequence that began ESC introducer: for '['
// (CSI), parameter and intermediate bytes up to the final byte; for 'O' (SS3),
// one character. Stops at whatever cannot belong to it.
void InputDecoder::DropSequenceRest(std::uint32_t introducer) {
    for (;;) {
        CursesInput next;
        read_(&next);
        if (next.kind != CursesInput::Kind::Character) return;
        if (introducer == 'O') return;
        if (next.character >= 0x40 && next.character <= 0x7E) return;  // the final byte
        if (next.character < 0x20 || next.character > 0x3F) return;     // not a sequence's byte
    }
}

DecodedInput InputDecoder::Next(const InputTarget& target) {
    CursesInput input;
    read_(&input);
    if (input.kind == CursesInput::Kind::Nothing) return Of(DecodedInput::Kind::Nothing);
    // Curses' own word that the size changed (it queues one after each resize
    // it is told of), whatever the input is in the middle of.
    if (input.kind == CursesInput::Kind::Resize) return Of(DecodedInput::Kind::Resize);
    if (inControlString_) return InControlString(input);
    const bool character = input.kind == CursesInput::Kind::Character;
    if (input.kind == CursesInput::Kind::Key &&
        (input.key == TerminalKey::PasteStart || input.key == TerminalKey::PasteEnd)) {
        pasting_ = input.key == TerminalKey::PasteStart;
        return Of(DecodedInput::Kind::Events);
    }
    if (pasting_) {
        // Text into the focused box, never keys, nor mouse reports; where
        // another control has the focus, nothing.
        DecodedInput decoded = Of(DecodedInput::Kind::Events);
        if (character && target.pasteIsTyped) EventsOfPastedCharacter(input.character, &decoded.events);
        return decoded;
    }
    if (input.kind == CursesInput::Kind::Mouse) {
        DecodedInput decoded = Of(DecodedInput::Kind::Mouse);
        decoded.mouse = input;
        return decoded;
    }
    if (input.kind == CursesInput::Kind::Other) return Of(DecodedInput::Kind::Events);
    // Ctrl+L, as in every terminal program; Ctrl+U, as in a shell.
    if (character && input.character == kRedrawCharacter) return Of(DecodedInput::Kind::Redraw);
    if (character && input.character == kEmptyBoxCharacter) return Of(DecodedInput::Kind::EmptyBox);
    // A control string by its C1 introducer.
    if (character && IsControlStringIntroducer(input.character)) {
        StartControlString();
        return Of(DecodedInput::Kind::Events);
    }
    CursesInput after;
    if (IsEscape(input)) read_(&after);
    if (target.loadRuns && IsEscape(input) && after.kind == CursesInput::Kind::Nothing)
        return Of(DecodedInput::Kind::GiveUp);
    // The same by ESC and its 7-bit introducer.
    if (IsEscape(input) && after.kind == CursesInput::Kind::Character &&
        IsControlStringIntroducer(after.character + 0x40)) {
        StartControlString();
        return Of(DecodedInput::Kind::Events);
    }
    // An escape sequence curses did not take for a key: read to its end and
    // dropped, never typed.
    if (IsEscape(input) && after.kind == CursesInput::Kind::Character &&
        (after.character == '[' || after.character == 'O')) {
        DropSequenceRest(after.character);
        return Of(DecodedInput::Kind::Events);
    }
    DecodedInput decoded = Of(DecodedInput::Kind::Events);
    EventsOfInput(input, after, target.menu, &decoded.events);
    // Escape, then a paste's mark at once: the mark is still the paste's.
    if (IsEscape(input) && after.kind == CursesInput::Kind::Key &&
        (after.key == TerminalKey::PasteStart || after.key == TerminalKey::PasteEnd))
        pasting_ = after.key == TerminalKey::PasteStart;
    return decoded;
}
