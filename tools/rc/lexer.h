// Splitting one line of a resource script or header into tokens.
#pragma once

#include <string>
#include <vector>

#include "tools/rc/token.h"

namespace rc {

// Tokenizes text (one logical line, comments already removed). Numbers are
// decimal, hexadecimal (0x) or octal (leading 0), with optional U/L suffixes;
// strings are "..." with "" standing for one quote, or L"...".
std::vector<Token> Tokenize(const std::string& text, const std::string& file, int line);

}  // namespace rc
