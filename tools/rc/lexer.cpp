/*
 * Splits text into tokens in one pass, with one branch for each kind: string, name, number,
 * punctuator. The order of the branches matters, since a wide string begins with a letter. Each
 * token records the file and line given by the caller, and Fail puts these in front of its message
 * when it throws. Line breaks count as plain space and do not advance the line number, so text
 * spanning several lines is reported under one.
 */
#include "tools/rc/lexer.h"

#include <cctype>
#include <cstring>

namespace rc {

std::string Where(const Token& token) { return token.file + ":" + std::to_string(token.line); }

// Does not return; callers leave out any code for going on after it.
void Fail(const Token& token, const std::string& message) {
    throw ScriptError{Where(token) + ": " + message};
}

namespace {

// The cast matters here and below: the cctype functions are undefined for a negative char.
bool IsIdentifierStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}
bool IsIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

}  // namespace

std::vector<Token> Tokenize(const std::string& text, const std::string& file, int line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    bool space = false;
    // Call once at the start of each token: it takes over the pending space mark and clears it, so
    // spaceBefore tells whether blanks stood directly before this token.
    auto make = [&](TokenKind kind) {
        Token token;
        token.kind = kind;
        token.spaceBefore = space;
        space = false;
        token.file = file;
        token.line = line;
        return token;
    };
    while (i < text.size()) {
        char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
            space = true;
            ++i;
            continue;
        }
        // Tested ahead of names, or the L would become an identifier followed by a narrow string.
        bool wide = (c == 'L' && i + 1 < text.size() && text[i + 1] == '"');
        if (c == '"' || wide) {
            Token token = make(TokenKind::String);
            token.wide = wide;
            i += wide ? 2 : 1;
            for (;;) {
                if (i >= text.size()) Fail(token, "string without its closing quote");
                if (text[i] == '"') {
                    // A doubled quote stands for one quote, so "a""b" is the single string a"b,
                    // and two separate strings need a space between them.
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        token.text += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (text[i] == '\\' && i + 1 < text.size()) {
                    char escaped = text[i + 1];
                    // The two strings pair up by position: n and the line feed are both at index
                    // 2. The 0 has no partner and is handled apart.
                    const char* known = "\\\"ntr0";
                    const char* meant = "\\\"\n\t\r";
                    const char* at = std::strchr(known, escaped);
                    // strchr also finds the terminating zero, so a zero byte after the backslash
                    // has to be refused separately.
                    if (at == nullptr || escaped == 0) Fail(token, std::string("unknown escape \\") + escaped);
                    token.text += escaped == '0' ? '\0' : meant[at - known];
                    i += 2;
                    continue;
                }
                // A backslash that ends the text lands here as well; the next round then reports
                // the missing quote.
                token.text += text[i++];
            }
            tokens.push_back(token);
            continue;
        }
        if (IsIdentifierStart(c)) {
            Token token = make(TokenKind::Identifier);
            while (i < text.size() && IsIdentifierChar(text[i])) token.text += text[i++];
            tokens.push_back(token);
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            Token token = make(TokenKind::Number);
            std::size_t start = i;
            int base = 10;
            if (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
                base = 16;
                i += 2;
            } else if (c == '0') {
                base = 8;
            }
            std::int64_t value = 0;
            // The leading 0 of an octal number is a digit already, while 0x needs at least one
            // more after it.
            bool any = base == 8;
            while (i < text.size()) {
                char d = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
                int digit = (d >= '0' && d <= '9') ? d - '0' : (d >= 'a' && d <= 'f') ? d - 'a' + 10 : 99;
                // Stops at a digit too large for the base. In 08 the 8 is left over, and the check
                // after the suffixes refuses it as malformed.
                if (digit >= base) break;
                value = value * base + digit;
                // Checked at each digit, so value stays far below the 64-bit limit however long
                // the number is.
                if (value > 0xFFFFFFFFll) Fail(token, "number does not fit 32 bits");
                any = true;
                ++i;
            }
            // Accepts the suffix letters in any order and number; only an L leaves a mark on the
            // token.
            while (i < text.size() && (text[i] == 'L' || text[i] == 'l' || text[i] == 'U' || text[i] == 'u')) {
                if (text[i] == 'L' || text[i] == 'l') token.isLong = true;
                ++i;
            }
            if (!any || (i < text.size() && IsIdentifierChar(text[i])))
                Fail(token, "malformed number " + text.substr(start, i - start + 1));
            // Keeps the spelling with prefix and suffix, as in 0x10L, beside the value 16.
            token.text = text.substr(start, i - start);
            token.value = value;
            tokens.push_back(token);
            continue;
        }
        static const char* const kTwoCharacter[] = {"||", "&&", "==", "!=", "<=", ">=", "<<", ">>"};
        Token token = make(TokenKind::Punctuator);
        bool two = false;
        // At the last character compare sees just one, which equals none of the pairs, so a final
        // < stays single. Longer runs split from the left: <<= gives << and =.
        for (const char* p : kTwoCharacter)
            if (text.compare(i, 2, p) == 0) two = true;
        if (two) {
            token.text = text.substr(i, 2);
            i += 2;
        } else {
            // Any other character stands for itself; the parser refuses those it has no use for.
            token.text = std::string(1, c);
            ++i;
        }
        tokens.push_back(token);
    }
    return tokens;
}

}  // namespace rc
