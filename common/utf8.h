// Whole texts between UTF-16 and UTF-8, for the layer's own uses (the HTTP
// layer's arguments, the headless front end's script and output), over the
// loops of convert_core.h and with their choices: a lone surrogate becomes
// U+FFFD in UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace nls {

// text as UTF-8.
std::string Utf8FromUtf16(std::u16string_view text);
// The UTF-16 text up to its terminator as UTF-8; null is the empty text.
std::string Utf8FromUtf16(const char16_t* text);

// text as UTF-16 in *out; false, with *out empty, for ill-formed UTF-8.
bool Utf16FromUtf8(std::string_view text, std::u16string* out);

}  // namespace nls
