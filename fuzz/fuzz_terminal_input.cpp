// The terminal's input decoder (curses' reading, the reports read after it and
// the front end's decoder) on arbitrary bytes, written to its input in pieces
// of any size, each read before the next is written: never a crash, never a
// read past the input, and no input read inside a bracketed paste or a control
// string a key: a paste's are typed text alone, a control string's nothing. The first byte picks what the bytes are: as they come; the text of a
// paste (its marks put around them); the text of an OSC or a DCS string (its
// introducer before, its BEL or ST after). The second gives the pieces' size.
#include <fcntl.h>
#include <locale.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "front/terminal/curses_calls.h"
#include "front/terminal/input_decoder.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

int inputEnd = -1;  // the write end of the pipe curses reads as the terminal

// What the decoder gets: curses on the pipe, in place of standard input.
void Start() {
    int ends[2];
    Check(pipe(ends) == 0);
    Check(dup2(ends[0], STDIN_FILENO) == STDIN_FILENO);
    close(ends[0]);
    inputEnd = ends[1];
    int nothing = open("/dev/null", O_WRONLY);
    Check(nothing >= 0 && dup2(nothing, STDOUT_FILENO) == STDOUT_FILENO);
    close(nothing);
    setlocale(LC_ALL, "C.UTF-8");
    Check(CursesStart("xterm-256color") == CursesStartResult::Started);
    CursesSetModes(1);
}

enum class Form { Raw, Paste, Osc, Dcs };

// The well-formed UTF-8 of text, the rest dropped: what a terminal in a UTF-8
// locale sends (curses takes the bytes after a malformed one with it).
std::string WellFormed(const std::string& text) {
    std::string kept;
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
        bool good = length != 0 && at + length <= text.size();
        std::uint32_t value = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (std::size_t i = 1; good && i < length; ++i) {
            const unsigned char next = static_cast<unsigned char>(text[at + i]);
            good = (next & 0xC0) == 0x80;
            value = (value << 6) | (next & 0x3F);
        }
        good = good && !(length == 3 && value < 0x800) && !(length == 4 && (value < 0x10000 || value > 0x10FFFF)) &&
               !(value >= 0xD800 && value <= 0xDFFF);
        if (good) kept.append(text, at, length);
        at += good ? length : 1;
    }
    return kept;
}

// The bytes of a paste's text: well-formed, with no end mark in them.
std::string WithoutEndMark(std::string text) {
    text = WellFormed(text);
    static const std::string kEnd = "\x1b[201~";
    for (std::size_t at; (at = text.find(kEnd)) != std::string::npos;) text.erase(at, kEnd.size());
    return text;
}

// The bytes of a control string's text: none that ends it (BEL, ESC, C1 ST, and
// any byte of UTF-8 beyond ASCII, in which U+009C would be ST).
std::string WithoutEnd(const std::string& text) {
    std::string kept;
    for (unsigned char c : text)
        if (c != 0x07 && c != 0x1B && c < 0x80) kept += static_cast<char>(c);
    return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (inputEnd < 0) Start();
    if (size < 2 || size > 4096) return 0;
    const Form form = static_cast<Form>(data[0] % 4);
    const std::size_t piece = 1 + data[1] % 32;
    std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    switch (form) {
        case Form::Raw: break;
        case Form::Paste: text = "\x1b[200~" + WithoutEndMark(text) + "\x1b[201~"; break;
        case Form::Osc: text = "\x1b]" + WithoutEnd(text) + "\x07"; break;
        case Form::Dcs: text = "\x1bP" + WithoutEnd(text) + "\x1b\\"; break;
    }
    InputDecoder decoder(CursesRead);
    const InputTarget target{MenuState{}, true, false};
    for (std::size_t at = 0; at < text.size(); at += piece) {
        const std::size_t count = std::min(piece, text.size() - at);
        Check(write(inputEnd, text.data() + at, count) == static_cast<ssize_t>(count));
        for (;;) {
            const bool inPaste = decoder.Pasting();
            const bool inString = decoder.InControlString();
            DecodedInput decoded = decoder.Next(target);
            if (decoded.kind == DecodedInput::Kind::Nothing) break;
            if (decoded.kind == DecodedInput::Kind::Resize || !(inPaste || inString)) continue;
            // Inside: no step of the front end's, and typed text alone, from a paste.
            Check(decoded.kind == DecodedInput::Kind::Events);
            for (const InputEvent& event : decoded.events)
                Check(!inString && event.kind == InputKind::Character && event.character >= 0x20 &&
                      event.character != 0x7F);
        }
    }
    decoder.Pause();
    return 0;
}
