// Reading the headless front end's script lines, and the text conversions of its
// input (UTF-8 script text) and output (JSON strings).
#include "common/script.h"

#include <cstdio>
#include <limits>

#include "common/utf8.h"

namespace {

// Turns one line of script text into a ScriptCommand, or into a reason why it cannot.
// ParseScriptLine splits off the first word, finds it in kVerbs, sets the verb and hands the rest
// of the line to that row's reader, which fills in the fields the verb uses. The readers build on
// Word, Number and Numbers for splitting and range checks, and report through Fail, so that a
// false result comes with its reason. kKeys serves the key verb, and JsonStringToUtf16 decodes the
// quoted text of setjson.
struct KeyName {
    const char* name;
    UINT key;
    bool shift = false;
    bool control = false;
};

// A modifier is part of the name, so SHIFT+TAB is its own row and a combination not listed is
// unknown. Names stand in capitals because SameIgnoringCase folds only the script's side.
const KeyName kKeys[] = {
    {"RETURN", VK_RETURN}, {"ESCAPE", VK_ESCAPE}, {"TAB", VK_TAB},   {"SHIFT+TAB", VK_TAB, true},
    {"UP", VK_UP},         {"DOWN", VK_DOWN},     {"LEFT", VK_LEFT}, {"RIGHT", VK_RIGHT},
    {"PRIOR", VK_PRIOR},   {"NEXT", VK_NEXT},     {"HOME", VK_HOME}, {"END", VK_END},
    {"BACK", VK_BACK},     {"DELETE", VK_DELETE}, {"CTRL+O", 'O', false, true},
    {"F1", VK_F1},         {"F2", VK_F2},
};

// Splits off the first word (up to a space); rest is what follows that one space.
std::string_view Word(std::string_view line, std::string_view* rest) {
    std::size_t space = line.find(' ');
    // The two kinds of nothing differ: wait alone leaves rest with a null data pointer, while wait
    // with a trailing space leaves an empty view whose pointer is not null. NoArgument, Numbers
    // and IdAndJsonText test for this.
    if (space == std::string_view::npos) {
        *rest = std::string_view();
        return line;
    }
    *rest = line.substr(space + 1);
    return line.substr(0, space);
}

bool Number(std::string_view text, long low, long high, int* value) {
    // Accepts an optional minus and decimal digits: no plus sign, no spaces, and not a minus
    // alone. Leading zeros pass, so 007 is 7.
    if (text.empty() || text.size() > 11) return false;
    std::size_t at = 0;
    bool negative = text[0] == '-';
    if (negative) at = 1;
    if (at == text.size()) return false;
    long result = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') return false;
        result = result * 10 + (text[at] - '0');
    }
    if (negative) result = -result;
    if (result < low || result > high) return false;
    *value = static_cast<int>(result);
    return true;
}

// Reads exactly count numbers separated by single spaces, nothing after them.
bool Numbers(std::string_view text, int count, const long (*ranges)[2], int* values) {
    for (int i = 0; i < count; ++i) {
        std::string_view rest;
        std::string_view word = Word(text, &rest);
        if (!Number(word, ranges[i][0], ranges[i][1], &values[i])) return false;
        bool last = i + 1 == count;
        bool more = rest.data() != nullptr;  // a space followed the number
        // The last number must have no space after it, and an earlier one must have one. Two
        // spaces in a row fail too, since they leave an empty word that Number refuses.
        if (last == more) return false;
        text = rest;
    }
    return true;
}

bool SameIgnoringCase(std::string_view a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != 0; ++i) {
        char c = a[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (c != b[i]) return false;
    }
    return i == a.size() && b[i] == 0;
}

// Lets a control number be written as a signed or an unsigned WORD. It is stored as typed, so -1
// and 65535 stay different ids.
constexpr long kIdRange[2] = {-32768, 65535};
constexpr long kWordRange[2] = {0, 65535};
constexpr long kIndexRange[2] = {0, std::numeric_limits<int>::max()};
constexpr long kItemRange[2] = {1, 65535};

bool Fail(std::string* reason, std::string why) {
    *reason = std::move(why);
    return false;
}

// Reads what follows a verb (rest; its data null when no space followed the
// verb) into command, whose verb is set; false with the reason.
using ArgumentReader = bool (*)(std::string_view verb, std::string_view rest, ScriptCommand* command,
                                std::string* reason);

// Nothing.
bool NoArgument(std::string_view verb, std::string_view rest, ScriptCommand*, std::string* reason) {
    if (rest.data() != nullptr) return Fail(reason, std::string(verb) + " takes no argument");
    return true;
}

// TEXT: the rest of the line, UTF-8.
bool Text(std::string_view verb, std::string_view rest, ScriptCommand* command, std::string* reason) {
    // Only one space was taken off before the text, so further spaces belong to it.
    if (!nls::Utf16FromUtf8(rest, &command->text)) return Fail(reason, std::string(verb) + ": the text is not UTF-8");
    return true;
}

// NAME: a key's name in any case.
bool KeyByName(std::string_view verb, std::string_view rest, ScriptCommand* command, std::string* reason) {
    for (const KeyName& key : kKeys) {
        if (SameIgnoringCase(rest, key.name)) {
            command->key = key.key;
            command->shift = key.shift;
            command->control = key.control;
            return true;
        }
    }
    return Fail(reason, std::string(verb) + ": unknown key name '" + std::string(rest) + "'");
}

// left|right: the soft key, 0 or 1.
bool LeftOrRight(std::string_view verb, std::string_view rest, ScriptCommand* command, std::string* reason) {
    if (rest == "left") command->number = 0;
    else if (rest == "right") command->number = 1;
    else return Fail(reason, std::string(verb) + ": expected left or right");
    return true;
}

// on|off.
bool OnOrOff(std::string_view verb, std::string_view rest, ScriptCommand* command, std::string* reason) {
    if (rest == "on") command->on = true;
    else if (rest == "off") command->on = false;
    else return Fail(reason, std::string(verb) + ": expected on or off");
    return true;
}

// N: a menu item from 1, kept from 0.
bool ItemNumber(std::string_view verb, std::string_view rest, ScriptCommand* command, std::string* reason) {
    const long ranges[1][2] = {{kItemRange[0], kItemRange[1]}};
    int values[1];
    if (!Numbers(rest, 1, ranges, values)) return Fail(reason, std::string(verb) + ": expected an item number from 1");
    command->number = values[0] - 1;
    return true;
}

// ID [CODE]: a command's number and its notification code (0 when left out).
bool IdAndCode(std::string_view verb, std::string_view rest, ScriptCommand* command, std::string* reason) {
    int values[2] = {0, 0};
    const long one[1][2] = {{kWordRange[0], kWordRange[1]}};
    const long two[2][2] = {{kWordRange[0], kWordRange[1]}, {kWordRange[0], kWordRange[1]}};
    // One number is tried first, then two. 5 passes at once and leaves the code at its initial 0;
    // 5 7 fails the first try because a space follows the 5, then passes the second.
    if (!Numbers(rest, 1, one, values) && !Numbers(rest, 2, two, values))
        return Fail(reason, std::string(verb) + ": expected ID [CODE], numbers from 0 to 65535");
    command->id = values[0];
    command->number = values[1];
    return true;
}

// ID INDEX.
bool IdAndIndex(std::string_view verb, std::string_view rest, ScriptCommand* command, std::string* reason) {
    const long ranges[2][2] = {{kIdRange[0], kIdRange[1]}, {kIndexRange[0], kIndexRange[1]}};
    int values[2];
    if (!Numbers(rest, 2, ranges, values)) return Fail(reason, std::string(verb) + ": expected ID INDEX");
    command->id = values[0];
    command->number = values[1];
    return true;
}

// ID.
bool Id(std::string_view verb, std::string_view rest, ScriptCommand* command, std::string* reason) {
    const long ranges[1][2] = {{kIdRange[0], kIdRange[1]}};
    int values[1];
    if (!Numbers(rest, 1, ranges, values)) return Fail(reason, std::string(verb) + ": expected ID");
    command->id = values[0];
    return true;
}

// ID TEXT: the text is what follows the ID and one space, UTF-8.
bool IdAndText(std::string_view verb, std::string_view rest, ScriptCommand* command, std::string* reason) {
    std::string_view text;
    std::string_view id = Word(rest, &text);
    // set 12 a b gives id 12 and the text a b. Unlike IdAndJsonText, this does not ask for a space
    // after the ID: set 12 alone passes an empty view on to Text.
    if (!Number(id, kIdRange[0], kIdRange[1], &command->id))
        return Fail(reason, std::string(verb) + ": expected ID TEXT");
    return Text(verb, text, command, reason);
}

// ID "TEXT": the text one JSON string literal.
bool IdAndJsonText(std::string_view verb, std::string_view rest, ScriptCommand* command, std::string* reason) {
    std::string_view text;
    std::string_view id = Word(rest, &text);
    if (!Number(id, kIdRange[0], kIdRange[1], &command->id) || text.data() == nullptr)
        return Fail(reason, std::string(verb) + ": expected ID \"TEXT\"");
    if (!JsonStringToUtf16(text, &command->text))
        return Fail(reason, std::string(verb) + ": the text is not one JSON string literal");
    return true;
}

// The script's verbs: the word, the command it makes, how it reads its arguments.
struct VerbRow {
    std::string_view name;
    ScriptVerb verb;
    ArgumentReader read;
};

// set and setjson yield the same ScriptVerb::Set and differ only in how the text is read, so the
// command does not tell which was used. A row's word is matched exactly, case included.
constexpr VerbRow kVerbs[] = {
    {"wait", ScriptVerb::Wait, NoArgument},
    {"dump", ScriptVerb::Dump, NoArgument},
    {"type", ScriptVerb::Type, Text},
    {"key", ScriptVerb::Key, KeyByName},
    {"softkey", ScriptVerb::SoftKey, LeftOrRight},
    {"trace", ScriptVerb::Trace, OnOrOff},
    {"menu", ScriptVerb::Menu, ItemNumber},
    {"command", ScriptVerb::Command, IdAndCode},
    {"select", ScriptVerb::Select, IdAndIndex},
    {"dblclick", ScriptVerb::DoubleClick, Id},
    {"focus", ScriptVerb::Focus, Id},
    {"set", ScriptVerb::Set, IdAndText},
    {"setjson", ScriptVerb::Set, IdAndJsonText},
};

}  // namespace

bool ParseScriptLine(std::string_view line, ScriptCommand* command, std::string* reason) {
    *command = ScriptCommand{};
    // Removed first, so that a line with a CR LF ending still matches its verb or key name, and
    // one holding just the CR counts as blank.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A blank line or a comment succeeds with command at its defaults. The # must be the first
    // character, and so must the verb: a leading space makes the verb an empty word, which is
    // unknown.
    if (line.find_first_not_of(" \t") == std::string_view::npos || line[0] == '#') return true;
    std::string_view rest;
    std::string_view verb = Word(line, &rest);
    for (const VerbRow& row : kVerbs) {
        if (row.name != verb) continue;
        command->verb = row.verb;
        return row.read(verb, rest, command, reason);
    }
    return Fail(reason, "unknown command '" + std::string(verb) + "'");
}

bool JsonStringToUtf16(std::string_view text, std::u16string* out) {
    out->clear();
    // The length test keeps a single quote mark from being taken as both the opening and the
    // closing one.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
    std::string_view inside = text.substr(1, text.size() - 2);
    std::string plain;  // UTF-8 not yet converted
    // Ordinary bytes are gathered and converted as a run, because a UTF-8 character may take
    // several of them. A run must be flushed before an escape's unit is added, or the units would
    // come out in the wrong order.
    auto flush = [&]() {
        std::u16string units;
        if (!nls::Utf16FromUtf8(plain, &units)) return false;
        *out += units;
        plain.clear();
        return true;
    };
    for (std::size_t at = 0; at < inside.size(); ++at) {
        unsigned char c = static_cast<unsigned char>(inside[at]);
        if (c < 0x20 || c == '"') return false;
        if (c != '\\') {
            plain += static_cast<char>(c);
            continue;
        }
        // ++at steps onto the character after the backslash. A backslash at the very end fails
        // here, since the closing quote was then the escaped one.
        if (!flush() || ++at == inside.size()) return false;
        char16_t unit = 0;
        switch (inside[at]) {
            case '"': unit = u'"'; break;
            case '\\': unit = u'\\'; break;
            case '/': unit = u'/'; break;
            case 'b': unit = 0x08; break;
            case 'f': unit = 0x0C; break;
            case 'n': unit = 0x0A; break;
            case 'r': unit = 0x0D; break;
            case 't': unit = 0x09; break;
            case 'u': {
                if (inside.size() - at - 1 < 4) return false;
                for (int i = 0; i < 4; ++i) {
                    char h = inside[++at];
                    int digit = h >= '0' && h <= '9'   ? h - '0'
                                : h >= 'a' && h <= 'f' ? h - 'a' + 10
                                : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                       : -1;
                    if (digit < 0) return false;
                    // Each digit shifts the unit by four bits: 00e9 goes 0, 0, 14, 233. A
                    // character above U+FFFF takes two escapes, each adding its own half of the
                    // surrogate pair.
                    unit = static_cast<char16_t>(unit * 16 + digit);
                }
                break;
            }
            default:
                return false;
        }
        *out += unit;
    }
    // Converts the run after the last escape. On failure out may already hold the earlier part.
    return flush();
}
