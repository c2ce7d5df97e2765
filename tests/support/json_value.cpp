/*
 * Turns a JSON text into a tree of Value nodes by recursive descent, without a separate token
 * pass. The public Parse runs a Reader over the text, then checks that only whitespace follows the
 * value. Reader's methods share one byte cursor, which each moves past what it consumed, and one
 * error message. A failed step returns false through the whole recursion, so out may be left
 * partly filled.
 */
#include "tests/support/json_value.h"

#include <cstdlib>

namespace json {

namespace {

// Refers to the caller's text without copying it, so that string must outlive the Reader.
struct Reader {
    const std::string& text;
    std::size_t at = 0;
    std::string why;

    void Space() {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) ++at;
    }
    bool Fail(const std::string& message) {
        // The first message wins, and at is the cursor's place when the failure was noticed.
        // Returning false lets callers write return Fail(...).
        if (why.empty()) why = message + " at byte " + std::to_string(at);
        return false;
    }
    bool Literal(const char* word) {
        std::string w(word);
        // compare cuts its range at the end of the text, so a truncated word such as "tr" is
        // simply unequal and nothing is read past the end.
        if (text.compare(at, w.size(), w) != 0) return Fail("unknown word");
        at += w.size();
        return true;
    }
    // The top bits go into the lead byte and six bits into each byte after it: 0x20AC takes the
    // three-byte branch and becomes E2 82 AC.
    static void AppendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | code >> 6);
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | code >> 12);
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | code >> 18);
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    bool Hex4(unsigned& code) {
        if (at + 4 > text.size()) return Fail("short \\u escape");
        code = static_cast<unsigned>(std::strtoul(text.substr(at, 4).c_str(), nullptr, 16));
        at += 4;
        return true;
    }
    // Expects the cursor on the opening quote and leaves it just past the closing one. Characters
    // are appended to out, which is not cleared first.
    bool String(std::string& out) {
        ++at;  // the opening quote
        while (at < text.size() && text[at] != '"') {
            char c = text[at++];
            if (c != '\\') {
                // Bytes of multi-byte UTF-8 pass through unchanged; none of them can equal a quote
                // or a backslash.
                out += c;
                continue;
            }
            if (at >= text.size()) return Fail("escape at the end");
            char e = text[at++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                unsigned code = 0;
                if (!Hex4(code)) return false;
                if (code >= 0xD800 && code < 0xDC00 && text.compare(at, 2, "\\u") == 0) {
                    at += 2;
                    unsigned low = 0;
                    if (!Hex4(low)) return false;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                AppendUtf8(out, code);
                break;
            }
            default: return Fail("unknown escape");
            }
        }
        if (at >= text.size()) return Fail("string without its end");
        ++at;
        return true;
    }
    // Needs a freshly made out, since a null value is left at the default kind. On success the
    // cursor stands right after the value; whitespace behind it is the caller's to skip.
    bool Parse(Value& out) {
        Space();
        if (at >= text.size()) return Fail("value expected");
        char c = text[at];
        if (c == '{') {
            out.kind = Value::Kind::Object;
            ++at;
            Space();
            // Only here may the closing brace come without a member. After a comma the loop
            // insists on a key, so {"a":1,} fails.
            if (at < text.size() && text[at] == '}') return ++at, true;
            for (;;) {
                Space();
                if (at >= text.size() || text[at] != '"') return Fail("key expected");
                std::string key;
                if (!String(key)) return false;
                Space();
                if (at >= text.size() || text[at] != ':') return Fail("':' expected");
                ++at;
                if (!Parse(out.object[key])) return false;
                Space();
                if (at < text.size() && text[at] == ',') { ++at; continue; }
                if (at < text.size() && text[at] == '}') return ++at, true;
                return Fail("',' or '}' expected");
            }
        }
        if (c == '[') {
            out.kind = Value::Kind::Array;
            ++at;
            Space();
            if (at < text.size() && text[at] == ']') return ++at, true;
            for (;;) {
                // The element is added first and filled in place. The reference from back() stays
                // valid because the nested call grows only the element's own containers.
                out.array.emplace_back();
                if (!Parse(out.array.back())) return false;
                Space();
                if (at < text.size() && text[at] == ',') { ++at; continue; }
                if (at < text.size() && text[at] == ']') return ++at, true;
                return Fail("',' or ']' expected");
            }
        }
        if (c == '"') {
            out.kind = Value::Kind::String;
            return String(out.string);
        }
        if (c == 't' || c == 'f') {
            out.kind = Value::Kind::Boolean;
            out.boolean = c == 't';
            return Literal(c == 't' ? "true" : "false");
        }
        if (c == 'n') return Literal("null");
        char* end = nullptr;
        out.kind = Value::Kind::Number;
        // strtod stops by itself at the first byte that is not part of a number, and end tells how
        // far it came. An end that has not moved means no value starts here.
        out.number = std::strtod(text.c_str() + at, &end);
        if (end == text.c_str() + at) return Fail("value expected");
        at = static_cast<std::size_t>(end - text.c_str());
        return true;
    }
};

}  // namespace

const Value& Value::operator[](const std::string& key) const {
    // A static object, so the returned reference stays valid and lookups can be chained:
    // v["a"]["b"] gives null even when "a" is missing.
    static const Value null;
    auto found = object.find(key);
    return (kind == Kind::Object && found != object.end()) ? found->second : null;
}

bool Parse(const std::string& text, Value& out, std::string& why) {
    Reader reader{text};
    // Clears what an earlier parse left in out.
    out = Value();
    bool ok = reader.Parse(out);
    if (ok) {
        reader.Space();
        // For "1 2" the value ends at byte 1, Space moves to byte 2, and the parse fails there
        // because the text is 3 bytes long.
        if (reader.at != text.size()) ok = reader.Fail("text after the value");
    }
    why = reader.why;
    return ok;
}

}  // namespace json
