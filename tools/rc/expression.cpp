/*
 * Evaluates integer expressions straight from a token run by precedence climbing, without building
 * a tree. Binary reads an operand through Primary and then folds in operators while they bind
 * tightly enough; Primary goes back to Binary for a parenthesis. Both move the caller's cursor,
 * which is left on the first token that is not part of the expression, so the caller can go on
 * from there. Errors leave by the exception that Fail throws.
 */
#include "tools/rc/expression.h"

#include <cstring>
#include <strings.h>

namespace rc {

namespace {

// Static, so that the reference Peek hands out at the end of the run stays valid.
const Token& EndToken() {
    static const Token end;
    return end;
}

struct Evaluator {
    TokenCursor& cursor;
    bool identifiersAreZero;

    // Unary operators recurse into Primary and not Binary, so they bind tighter than any binary
    // one: -2 + 3 is 1, and ~-1 is 0. Values are 64 bits wide, so ~0 is -1 and a caller must
    // narrow the result itself.
    ExpressionValue Primary() {
        const Token& token = cursor.Peek();
        if (token.kind == TokenKind::Number) {
            cursor.Next();
            return {token.value, token.isLong};
        }
        if (token.kind == TokenKind::Identifier && identifiersAreZero) {
            cursor.Next();
            return {0, false};
        }
        if (cursor.IsPunctuator("(")) {
            cursor.Next();
            // Strength 0 starts afresh inside the parentheses, whatever operator stands before
            // them.
            ExpressionValue inner = Binary(0);
            cursor.Expect(")");
            return inner;
        }
        for (const char* unary : {"-", "~", "!", "+"}) {
            if (cursor.IsPunctuator(unary)) {
                cursor.Next();
                ExpressionValue operand = Primary();
                if (*unary == '-') operand.value = -operand.value;
                if (*unary == '~') operand.value = ~operand.value;
                if (*unary == '!') operand.value = operand.value == 0;
                return operand;
            }
        }
        // The End token has no place in the script, so an expression that breaks off is reported
        // at the last real token.
        Fail(token.kind == TokenKind::End && !cursor.tokens->empty() ? cursor.tokens->back() : token,
             token.kind == TokenKind::Identifier ? "unknown name " + token.text : "number expected");
    }

    // Binding strength of a binary operator, 0 when the token is none.
    static int Strength(const Token& token) {
        // Tests the kind first, so that a string whose text is "+" does not pass for an operator.
        if (token.kind != TokenKind::Punctuator) return 0;
        static const struct {
            const char* text;
            int strength;
        } kOperators[] = {{"||", 1}, {"&&", 2}, {"|", 3},  {"^", 4},  {"&", 5},  {"==", 6},
                          {"!=", 6}, {"<", 7},  {">", 7},  {"<=", 7}, {">=", 7}, {"<<", 8},
                          {">>", 8}, {"+", 9},  {"-", 9},  {"*", 10}, {"/", 10}, {"%", 10}};
        for (const auto& op : kOperators)
            if (token.text == op.text) return op.strength;
        return 0;
    }

    // Takes only operators stronger than weakest. In 1 + 2 * 3 the right side is read with 9, and
    // * at 10 gives 6 before the addition. In 10 - 4 - 3 the second - is not above 9, so 10 - 4 is
    // folded first and the result is 3.
    ExpressionValue Binary(int weakest) {
        ExpressionValue left = Primary();
        for (;;) {
            const Token& op = cursor.Peek();
            int strength = Strength(op);
            if (strength == 0 || strength <= weakest) return left;
            std::string text = op.text;
            cursor.Next();
            ExpressionValue right = Binary(strength);
            std::int64_t a = left.value, b = right.value, r = 0;
            // Must come before the chain below, where a zero divisor would be undefined. Shift
            // counts there are masked to 0..63 for the same reason.
            if ((text == "/" || text == "%") && b == 0) Fail(op, "division by zero");
            if (text == "||") r = (a != 0 || b != 0);
            else if (text == "&&") r = (a != 0 && b != 0);
            else if (text == "|") r = a | b;
            else if (text == "^") r = a ^ b;
            else if (text == "&") r = a & b;
            else if (text == "==") r = a == b;
            else if (text == "!=") r = a != b;
            else if (text == "<") r = a < b;
            else if (text == ">") r = a > b;
            else if (text == "<=") r = a <= b;
            else if (text == ">=") r = a >= b;
            else if (text == "<<") r = static_cast<std::int64_t>(static_cast<std::uint64_t>(a) << (b & 63));
            else if (text == ">>") r = a >> (b & 63);
            else if (text == "+") r = a + b;
            else if (text == "-") r = a - b;
            else if (text == "*") r = a * b;
            else if (text == "/") r = a / b;
            else r = a % b;
            left = {r, left.isLong || right.isLong};
        }
    }
};

}  // namespace

const Token& TokenCursor::Peek() const { return AtEnd() ? EndToken() : (*tokens)[position]; }

const Token& TokenCursor::Next() {
    const Token& token = Peek();
    // The position never passes the end, so further calls keep returning the End token.
    if (!AtEnd()) ++position;
    return token;
}

bool TokenCursor::IsPunctuator(const char* text) const {
    return Peek().kind == TokenKind::Punctuator && Peek().text == text;
}

bool TokenCursor::IsKeyword(const char* word) const {
    return Peek().kind == TokenKind::Identifier && strcasecmp(Peek().text.c_str(), word) == 0;
}

const Token& TokenCursor::Expect(const char* punctuator) {
    if (!IsPunctuator(punctuator)) {
        const Token& at = AtEnd() && !tokens->empty() ? tokens->back() : Peek();
        Fail(at, std::string("'") + punctuator + "' expected");
    }
    return Next();
}

ExpressionValue ReadExpression(TokenCursor& cursor, bool identifiersAreZero) {
    Evaluator evaluator{cursor, identifiersAreZero};
    return evaluator.Binary(0);
}

// Stops before any binary operator: for 1 | 2 it returns 1 and leaves the cursor on the |. A name
// is an error here.
ExpressionValue ReadOperand(TokenCursor& cursor) {
    Evaluator evaluator{cursor, false};
    return evaluator.Primary();
}

}  // namespace rc
