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

namespace {

// The rest of a string literal from text[i], just past its opening quote (or
// L and the quote), into token's text; i is left past its closing quote. A
// doubled quote stands for one; the escapes are \\ \" \n \t \r and \0.
void ReadString(const std::string& text, std::size_t& i, Token& token) {
    for (;;) {
        if (i >= text.size()) Fail(token, "string without its closing quote");
        if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
                token.text += '"';
                i += 2;
                continue;
            }
            ++i;
            return;
        }
        if (text[i] == '\\' && i + 1 < text.size()) {
            char escaped = text[i + 1];
            const char* known = "\\\"ntr0";
            const char* meant = "\\\"\n\t\r";
            const char* at = std::strchr(known, escaped);
            if (at == nullptr || escaped == 0) Fail(token, std::string("unknown escape \\") + escaped);
            token.text += escaped == '0' ? '\0' : meant[at - known];
            i += 2;
            continue;
        }
        token.text += text[i++];
    }
}

// A number from text[i]: decimal, octal after a leading 0, hexadecimal after
// 0x, with L or U suffixes (L makes it long); its text and value into token,
// i past it. One that passes 32 bits or runs into letters is refused.
void ReadNumber(const std::string& text, std::size_t& i, Token& token) {
    std::size_t start = i;
    int base = 10;
    if (text[i] == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    } else if (text[i] == '0') {
        base = 8;
    }
    std::int64_t value = 0;
    bool any = base == 8;
    while (i < text.size()) {
        char d = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        int digit = (d >= '0' && d <= '9') ? d - '0' : (d >= 'a' && d <= 'f') ? d - 'a' + 10 : 99;
        if (digit >= base) break;
        value = value * base + digit;
        if (value > 0xFFFFFFFFll) Fail(token, "number does not fit 32 bits");
        any = true;
        ++i;
    }
    while (i < text.size() && (text[i] == 'L' || text[i] == 'l' || text[i] == 'U' || text[i] == 'u')) {
        if (text[i] == 'L' || text[i] == 'l') token.isLong = true;
        ++i;
    }
    if (!any || (i < text.size() && IsIdentifierChar(text[i])))
        Fail(token, "malformed number " + text.substr(start, i - start + 1));
    token.text = text.substr(start, i - start);
    token.value = value;
}

// A punctuator from text[i]: one of the two-character operators, or any other
// character standing for itself (the parser refuses those it has no use for).
void ReadPunctuator(const std::string& text, std::size_t& i, Token& token) {
    static const char* const kTwoCharacter[] = {"||", "&&", "==", "!=", "<=", ">=", "<<", ">>"};
    for (const char* two : kTwoCharacter) {
        if (text.compare(i, 2, two) == 0) {
            token.text = two;
            i += 2;
            return;
        }
    }
    token.text = std::string(1, text[i]);
    ++i;
}

}  // namespace

std::vector<Token> Tokenize(const std::string& text, const std::string& file, int line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    bool space = false;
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
        bool wide = (c == 'L' && i + 1 < text.size() && text[i + 1] == '"');
        Token token;
        if (c == '"' || wide) {
            token = make(TokenKind::String);
            token.wide = wide;
            i += wide ? 2 : 1;
            ReadString(text, i, token);
        } else if (IsIdentifierStart(c)) {
            token = make(TokenKind::Identifier);
            while (i < text.size() && IsIdentifierChar(text[i])) token.text += text[i++];
        } else if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            token = make(TokenKind::Number);
            ReadNumber(text, i, token);
        } else {
            token = make(TokenKind::Punctuator);
            ReadPunctuator(text, i, token);
        }
        tokens.push_back(token);
    }
    return tokens;
}

}  // namespace rc
