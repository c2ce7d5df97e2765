// The terminal's input decoded: pastes, control strings, Escape and Alt, the
// front end's own keys, and the keys' tables (terminal_keys.h).
#include "front/terminal/input_decoder.h"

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

// The paste's marks as their bytes after ESC, when they come apart.
constexpr char kPasteStartRest[] = "[200~";
constexpr char kPasteEndRest[] = "[201~";
// The longest sequence kept: longer ones are read to their end, not kept.
constexpr std::size_t kLongestSequence = 16;

void InputDecoder::StartSequence(std::uint32_t introducer) {
    inSequence_ = true;
    sequence_.assign(1, static_cast<char>(introducer));
}

// One input of a sequence that came apart: for CSI ('['), parameter and
// intermediate bytes up to the final byte; for SS3 ('O'), one character. What
// cannot belong to it ends it. A paste's mark, ended, opens or closes the paste.
void InputDecoder::TakeSequenceCharacter(const CursesInput& input) {
    const std::uint32_t c = input.kind == CursesInput::Kind::Character ? input.character : 0;
    if (input.kind != CursesInput::Kind::Character || sequence_[0] == 'O' || c < 0x20 || c > 0x7E) {
        inSequence_ = false;
        return;
    }
    if (sequence_.size() < kLongestSequence) sequence_ += static_cast<char>(c);
    if (c < 0x40) return;  // a parameter or intermediate byte: more to come
    inSequence_ = false;
    if (sequence_ == kPasteStartRest) pasting_ = true;
    if (sequence_ == kPasteEndRest) pasting_ = false;
}

// The sequence's inputs as far as they have come.
void InputDecoder::ReadSequenceRest() {
    while (inSequence_) {
        CursesInput next;
        read_(&next);
        if (next.kind == CursesInput::Kind::Nothing) return;
        TakeSequenceCharacter(next);
    }
}

// An input inside a paste: its characters text, when they go into a box; an
// ESC and what follows it kept while it may be the end mark coming apart, and
// text once it cannot be.
DecodedInput InputDecoder::InPaste(const CursesInput& input, const InputTarget& target) {
    DecodedInput decoded = Of(DecodedInput::Kind::Events);
    const bool character = input.kind == CursesInput::Kind::Character;
    if (inPasteEscape_) {
        const std::size_t taken = pasteEscape_.size();
        if (character && kPasteEndRest[taken] != 0 && input.character == static_cast<unsigned char>(kPasteEndRest[taken])) {
            pasteEscape_ += kPasteEndRest[taken];
            if (kPasteEndRest[taken + 1] == 0) pasting_ = inPasteEscape_ = false;
            return decoded;
        }
        inPasteEscape_ = false;
        if (target.pasteIsTyped)
            for (char kept : pasteEscape_) EventsOfPastedCharacter(static_cast<unsigned char>(kept), &decoded.events);
    }
    if (character && input.character == 0x1B) {
        inPasteEscape_ = true;
        pasteEscape_.clear();
        return decoded;
    }
    if (character && target.pasteIsTyped) EventsOfPastedCharacter(input.character, &decoded.events);
    return decoded;
}

DecodedInput InputDecoder::Next(const InputTarget& target) {
    CursesInput input;
    read_(&input);
    if (input.kind == CursesInput::Kind::Nothing) return Of(DecodedInput::Kind::Nothing);
    // Curses' own word that the size changed (it queues one after each resize
    // it is told of), whatever the input is in the middle of.
    if (input.kind == CursesInput::Kind::Resize) return Of(DecodedInput::Kind::Resize);
    if (inControlString_) return InControlString(input);
    if (inSequence_) {
        TakeSequenceCharacter(input);
        ReadSequenceRest();
        return Of(DecodedInput::Kind::Events);
    }
    const bool character = input.kind == CursesInput::Kind::Character;
    if (input.kind == CursesInput::Kind::Key &&
        (input.key == TerminalKey::PasteStart || input.key == TerminalKey::PasteEnd)) {
        pasting_ = input.key == TerminalKey::PasteStart;
        inPasteEscape_ = false;
        return Of(DecodedInput::Kind::Events);
    }
    // Text into the focused box, never keys, nor mouse reports; where another
    // control has the focus, nothing.
    if (pasting_) return InPaste(input, target);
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
    // An escape sequence curses did not take for a key: read to its end, across
    // reads, and dropped, never typed.
    if (IsEscape(input) && after.kind == CursesInput::Kind::Character &&
        (after.character == '[' || after.character == 'O')) {
        StartSequence(after.character);
        ReadSequenceRest();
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
