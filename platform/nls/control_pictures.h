// What stands for a control character wherever page content is shown as text:
// the terminal's cells and the console's lines alike, so that content can never
// drive what shows it.
#pragma once

namespace nls {

// A control character: C0, DEL or C1.
constexpr bool IsControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// The visible stand-in of control character c: its control picture for C0
// ("␛" for ESC), "␡" for DEL, "␦" for C1.
constexpr char32_t ControlPicture(char32_t c) {
    if (c < 0x20) return 0x2400 + c;
    if (c == 0x7F) return 0x2421;
    return 0x2426;
}

}  // namespace nls
