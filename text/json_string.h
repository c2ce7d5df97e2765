// JSON string literals (RFC 8259 §7), the one escaping of every JSON line the
// programs print, through their one writer (json_writer.h): the reader's
// --dump --json, and the lines of the headless program and the Windows test
// driver. Standard C++ only, so that the system's code, the platform and the
// desktop build all include it.
#pragma once

#include <cstddef>

namespace json {

// What becomes of a CR LF pair in the text.
enum class LineBreaks {
    AsTheyStand,  // escaped unit by unit, \u000d\u000a: the text read back is the text
    AsNewline,    // \n: a post's lines as a reader of the JSON expects them
};

// Hands the inside of the JSON string literal of text[0, length) (UTF-16 units
// of any 16-bit type) to put(const Unit* units, std::size_t count), in order: the
// quote and the backslash escaped by a backslash; every C0 control, DEL and C1
// control as \u00XX (lower-case hex); a CR LF pair as breaks says; every other
// unit as it stands, surrogates included (the caller's conversion to UTF-8 deals
// with one that has no pair). The quotes around it are the caller's.
template <typename Unit, typename Put>
void EscapeString(const Unit* text, std::size_t length, LineBreaks breaks, Put&& put) {
    static const char kHex[] = "0123456789abcdef";
    std::size_t plainFrom = 0;  // the units since the last escape, handed on in one piece
    for (std::size_t at = 0; at < length; ++at) {
        const unsigned unit = static_cast<unsigned>(text[at]) & 0xFFFF;
        const bool newline = breaks == LineBreaks::AsNewline && unit == '\r' && at + 1 < length && text[at + 1] == '\n';
        const bool control = unit < 0x20 || (unit >= 0x7F && unit <= 0x9F);
        if (!newline && !control && unit != '"' && unit != '\\') continue;
        if (at > plainFrom) put(text + plainFrom, at - plainFrom);
        Unit escape[6] = {Unit('\\')};
        std::size_t count = 2;
        if (newline) {
            escape[1] = Unit('n');
            ++at;
        } else if (control) {
            const Unit hex[] = {Unit('u'), Unit('0'), Unit('0'), Unit(kHex[unit >> 4]), Unit(kHex[unit & 0x0F])};
            for (std::size_t i = 0; i < 5; ++i) escape[1 + i] = hex[i];
            count = 6;
        } else {
            escape[1] = Unit(unit);
        }
        put(escape, count);
        plainFrom = at + 1;
    }
    if (length > plainFrom) put(text + plainFrom, length - plainFrom);
}

}  // namespace json
