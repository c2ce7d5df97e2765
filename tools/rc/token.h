// Tokens of a resource script, after preprocessing.
#pragma once

#include <cstdint>
#include <string>

namespace rc {

enum class TokenKind { Identifier, Number, String, Punctuator, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;          // identifier, punctuator or the string's UTF-8 contents
    std::int64_t value = 0;    // numbers
    bool isLong = false;       // a number written with an L suffix
    bool wide = false;         // a string written L"..."
    bool spaceBefore = false;  // white space stood just before it
    std::string file;
    int line = 0;
};

// Where a token came from, for messages.
std::string Where(const Token& token);

// Thrown for any error in the script; the message names the place.
struct ScriptError {
    std::string message;
};

[[noreturn]] void Fail(const Token& token, const std::string& message);

}  // namespace rc
