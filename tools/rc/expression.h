// Integer expressions of a resource script and of #if lines, evaluated as C does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/rc/token.h"

namespace rc {

// A run of tokens read from front to back.
struct TokenCursor {
    const std::vector<Token>* tokens;
    std::size_t position = 0;

    bool AtEnd() const { return position >= tokens->size(); }
    const Token& Peek() const;          // the End token at the end
    const Token& Next();
    bool IsPunctuator(const char* text) const;
    bool IsKeyword(const char* word) const;  // an identifier, ignoring ASCII case
    const Token& Expect(const char* punctuator);
};

struct ExpressionValue {
    std::int64_t value = 0;
    bool isLong = false;  // some operand carried an L suffix
};

// Reads one expression at the cursor: numbers, ( ), unary - ~ !, and the binary
// operators * / % + - << >> < > <= >= == != & ^ | && ||. In #if lines an
// identifier left over after macro expansion counts as 0; elsewhere it is an error.
ExpressionValue ReadExpression(TokenCursor& cursor, bool identifiersAreZero);

// Reads one operand: a number, a parenthesised expression, or a unary operator
// and its operand. A style's terms are read this way, between their '|'s.
ExpressionValue ReadOperand(TokenCursor& cursor);

}  // namespace rc
