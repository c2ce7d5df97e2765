#include "tools/rc/preprocessor.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/rc/expression.h"
#include "tools/rc/lexer.h"

namespace rc {

namespace {

// The file's lines with comments blanked and continued lines joined; each line
// keeps the number it started on.
std::vector<std::pair<int, std::string>> LogicalLines(const std::string& text) {
    std::vector<std::pair<int, std::string>> lines;
    std::string current;
    int line = 1, startLine = 1;
    bool inBlockComment = false, inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inBlockComment) {
            if (c == '*' && i + 1 < text.size() && text[i + 1] == '/') {
                inBlockComment = false;
                ++i;
                // The comment leaves one space behind, so the words on either side of it do not
                // run together.
                current += ' ';
            } else if (c == '\n') {
                ++line;
            }
            continue;
        }
        if (!inString && c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            inBlockComment = true;
            ++i;
            continue;
        }
        // Stops just before the newline, so the next round of the loop still sees it and ends the
        // line.
        if (!inString && c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
            continue;
        }
        // A backslash before LF or CRLF drops both and keeps filling current, while line still
        // counts the newline. This applies inside strings too.
        if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r')) {
            if (text[i + 1] == '\r') ++i;
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            ++line;
            continue;
        }
        // Copies the escaped quote along with its backslash so that it does not toggle inString;
        // otherwise a // later in the same string would be cut off as a comment.
        if (inString && c == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
            current += c;
            current += text[++i];
            continue;
        }
        if (c == '"') inString = !inString;
        if (c == '\n') {
            lines.emplace_back(startLine, current);
            current.clear();
            // A quote left open ends with its line, so it cannot hide comments on the lines after
            // it.
            inString = false;
            startLine = ++line;
            continue;
        }
        current += c;
    }
    // Picks up a last line that has no newline at its end.
    if (!current.empty()) lines.emplace_back(startLine, current);
    return lines;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    // The size test must come first: the subtraction is unsigned and would wrap for a text shorter
    // than the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::string Preprocessor::Locate(const std::string& file, const std::string& besideDirectory) const {
    namespace fs = std::filesystem;
    std::vector<std::string> places;
    // The first match wins, so a file beside the including one hides one of the same name in the
    // include directories, which are tried in the order given.
    if (!besideDirectory.empty()) places.push_back(besideDirectory);
    places.insert(places.end(), includeDirectories_.begin(), includeDirectories_.end());
    for (const std::string& place : places) {
        fs::path candidate = fs::path(place) / file;
        if (fs::is_regular_file(candidate)) return candidate.lexically_normal().string();
    }
    return "";
}

bool Preprocessor::NumberOf(const std::string& name, std::int64_t* value) const {
    auto found = macros_.find(name);
    if (found == macros_.end() || found->second.functionLike || found->second.body.size() != 1 ||
        found->second.body[0].kind != TokenKind::Number)
        return false;
    *value = found->second.body[0].value;
    return true;
}

std::vector<Token> Preprocessor::Run(const std::string& path) {
    output_.clear();
    ProcessFile(path, false);
    return output_;
}

void Preprocessor::ProcessFile(const std::string& path, bool directivesOnly) {
    // The canonical form makes different spellings of one path, such as a/../b.h and b.h, meet the
    // same entry in onceFiles_.
    std::string canonical = std::filesystem::weakly_canonical(path).string();
    if (onceFiles_.count(canonical) != 0) return;
    if (++depth_ > 32) throw ScriptError{path + ": includes nested too deeply"};
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError{path + ": cannot be read"};
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    // A UTF-8 byte order mark would otherwise stand before the first character and keep a # on
    // line one from being recognised.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);

    std::vector<Conditional> conditionals;
    for (const auto& [line, content] : LogicalLines(text)) {
        std::size_t first = content.find_first_not_of(" \t\r");
        bool active = conditionals.empty() || conditionals.back().active;
        if (first != std::string::npos && content[first] == '#') {
            std::string rest = content.substr(first + 1);
            std::size_t wordAt = rest.find_first_not_of(" \t");
            if (wordAt == std::string::npos) continue;
            // Handled on the raw text, before tokenizing, because a name between < and > is not
            // made of script tokens.
            if (active && rest.compare(wordAt, 7, "include") == 0) {
                Include(rest.substr(wordAt + 7), path, line, directivesOnly);
                continue;
            }
            // Directives in skipped branches come here too, since nested #if and #endif must still
            // be counted.
            std::vector<Token> tokens = Tokenize(rest, path, line);
            Directive(tokens, path, conditionals);
            continue;
        }
        if (!active || directivesOnly) continue;
        // Each line starts with an empty set, which Expand uses to stop recursion.
        std::set<std::string> expanding;
        for (const Token& token : Tokenize(content, path, line)) Expand(token, output_, expanding);
    }
    // The stack is local, so an included file can neither close nor continue an #if of the file
    // that includes it.
    if (!conditionals.empty()) throw ScriptError{path + ": #if without its #endif"};
    --depth_;
}

void Preprocessor::Directive(const std::vector<Token>& tokens, const std::string& path,
                             std::vector<Conditional>& conditionals) {
    const Token& name = tokens[0];
    const std::string& word = name.text;
    bool active = conditionals.empty() || conditionals.back().active;
    auto need = [&](std::size_t count) {
        if (tokens.size() < count) Fail(name, "#" + word + " is incomplete");
    };
    if (word == "if" || word == "ifdef" || word == "ifndef") {
        bool value = false;
        // Inside a skipped region the condition is not evaluated, so it cannot fail there; the
        // entry is still pushed to pair with its #endif.
        if (active) {
            need(2);
            if (word == "if") value = Condition(std::vector<Token>(tokens.begin() + 1, tokens.end()));
            else value = (macros_.count(tokens[1].text) != 0) == (word == "ifdef");
        }
        conditionals.push_back({active, active && value, active && value});
        return;
    }
    if (word == "elif" || word == "else" || word == "endif") {
        if (conditionals.empty()) Fail(name, "#" + word + " without #if");
        Conditional& open = conditionals.back();
        if (word == "endif") {
            conditionals.pop_back();
        } else if (word == "else") {
            // Runs only if no earlier branch did. With #if 0, taken is false and #else becomes
            // active; within a skipped region enclosingActive is false and keeps every branch off.
            open.active = open.enclosingActive && !open.taken;
            open.taken = open.taken || open.active;
        } else {
            // The short circuit leaves the condition unread once a branch has been taken, so after
            // #if 1 an #elif cannot fail on its expression.
            bool value = open.enclosingActive && !open.taken &&
                         Condition(std::vector<Token>(tokens.begin() + 1, tokens.end()));
            open.active = value;
            open.taken = open.taken || value;
        }
        return;
    }
    // Everything below has effects, so it must come after the conditional handling and is ignored
    // in skipped text.
    if (!active) return;
    if (word == "define") {
        need(2);
        Macro macro;
        std::size_t bodyStart = 2;
        // A function-like macro has its '(' right after the name; it is only recorded.
        if (tokens.size() > 2 && tokens[2].text == "(" && !tokens[2].spaceBefore) {
            macro.functionLike = true;
        }
        // A function-like macro keeps an empty body, and Expand refuses it at its first use. A
        // later #define of the same name replaces the earlier one.
        if (!macro.functionLike) macro.body.assign(tokens.begin() + static_cast<long>(bodyStart), tokens.end());
        macros_[tokens[1].text] = macro;
    } else if (word == "undef") {
        need(2);
        macros_.erase(tokens[1].text);
    } else if (word == "pragma") {
        need(2);
        if (tokens[1].text == "once") {
            // Takes effect at the next ProcessFile for this path; the rest of the current reading
            // goes on.
            onceFiles_.insert(std::filesystem::weakly_canonical(path).string());
        } else if (tokens[1].text == "code_page") {
            if (tokens.size() < 5 || tokens[3].kind != TokenKind::Number) Fail(name, "#pragma code_page(N) expected");
            codePage_ = static_cast<int>(tokens[3].value);
            if (codePage_ != 65001) Fail(name, "only code page 65001 (UTF-8) is supported");
        }
    } else if (word == "error") {
        Fail(name, "#error in the script");
    } else {
        Fail(name, "unsupported directive #" + word);
    }
}

void Preprocessor::Include(const std::string& rest, const std::string& path, int line,
                           bool directivesOnly) {
    // No token exists for this raw line, so one is made up just to carry file and line to Fail.
    Token at;
    at.file = path;
    at.line = line;
    std::size_t open = rest.find_first_not_of(" \t");
    if (open == std::string::npos || (rest[open] != '"' && rest[open] != '<'))
        Fail(at, "#include needs \"file\" or <file>");
    bool system = rest[open] == '<';
    std::size_t close = rest.find(system ? '>' : '"', open + 1);
    if (close == std::string::npos) Fail(at, "#include without its closing delimiter");
    std::string file = rest.substr(open + 1, close - open - 1);
    std::string directory = std::filesystem::path(path).parent_path().string();
    std::string found = Locate(file, system ? "" : directory);
    if (found.empty()) {
        // A header of the C++ library that the platform headers pull in: nothing for us there.
        if (system) return;
        Fail(at, "cannot find " + file);
    }
    // Once set, directivesOnly stays set for everything included further down, whatever its
    // extension.
    ProcessFile(found, directivesOnly || EndsWith(found, ".h"));
}

void Preprocessor::Expand(const Token& token, std::vector<Token>& out,
                          std::set<std::string>& expanding) const {
    if (token.kind == TokenKind::Identifier) {
        auto macro = macros_.find(token.text);
        // A name already being expanded is passed through as it is. With A defined as B and B as
        // A, the word A becomes B, then A again, and stops there.
        if (macro != macros_.end() && expanding.count(token.text) == 0) {
            if (macro->second.functionLike) Fail(token, "function-like macro " + token.text + " is not supported here");
            expanding.insert(token.text);
            // Works on a copy, stamped with the place of use, so errors point at the script line
            // and not at the #define.
            for (Token inner : macro->second.body) {
                inner.file = token.file;
                inner.line = token.line;
                Expand(inner, out, expanding);
            }
            // Released again so that a second use on the same line expands as well.
            expanding.erase(token.text);
            return;
        }
    }
    out.push_back(token);
}

bool Preprocessor::Condition(const std::vector<Token>& tokens) const {
    std::vector<Token> expanded;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // Must be settled before expansion, which would replace the name being asked about by its
        // value.
        if (tokens[i].kind == TokenKind::Identifier && tokens[i].text == "defined") {
            bool parenthesised = i + 1 < tokens.size() && tokens[i + 1].text == "(";
            std::size_t nameAt = i + (parenthesised ? 2 : 1);
            if (nameAt >= tokens.size()) Fail(tokens[i], "defined needs a name");
            Token value = tokens[i];
            value.kind = TokenKind::Number;
            value.value = macros_.count(tokens[nameAt].text) != 0 ? 1 : 0;
            expanded.push_back(value);
            // Steps past the name and any closing parenthesis: for defined(X) at index 0 the name
            // is at 2, i becomes 3 and the loop goes on at 4.
            i = nameAt + (parenthesised ? 1 : 0);
            continue;
        }
        std::set<std::string> expanding;
        Expand(tokens[i], expanded, expanding);
    }
    TokenCursor cursor{&expanded};
    ExpressionValue value = ReadExpression(cursor, true);
    if (!cursor.AtEnd()) Fail(cursor.Peek(), "unexpected text in #if");
    return value.value != 0;
}

}  // namespace rc
