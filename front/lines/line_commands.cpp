// The line reader's words (line_commands.h).
#include "front/lines/line_commands.h"

#include <cstddef>

namespace {

struct LineWord {
    const char* shortWord;
    const char* longWord;
    LineCommand command;
    const char* does;
};

// ParseLine searches this table and LineWordsHelp prints it in this order, so a new row is both a
// command and a help line. Words must be ASCII without blanks, and no two rows may share one,
// since the first match wins.
constexpr LineWord kWords[] = {
    {"n", "next", LineCommand::nextPage, "the next list page"},
    {"p", "previous", LineCommand::previousPage, "the previous list page"},
    {"f", "first", LineCommand::firstPage, "the first list page"},
    {"r", "refresh", LineCommand::refresh, "load the list page or the post again"},
    {"b", "back", LineCommand::back, "leave the post or the list"},
    {"i", "info", LineCommand::fields, "the highlighted row's number and author (i N: row N's)"},
    {"o", "open", LineCommand::browser, "open the list page or the post in the browser"},
    {"l", "look", LineCommand::look, "read the screen again"},
    {"q", "quit", LineCommand::quit, "end the program (so does the end of input)"},
    {"?", "help", LineCommand::help, "list these words"},
};

// Whether the words stand for one command on the box's screen too.
bool WordOfTheBox(LineCommand command) { return command == LineCommand::quit || command == LineCommand::help; }

// The line without the blanks around it.
std::u16string Stripped(const std::u16string& line) {
    std::size_t start = line.find_first_not_of(u" \t");
    // An all-blank line must return here: substr with a start of npos would throw.
    if (start == std::u16string::npos) return u"";
    std::size_t end = line.find_last_not_of(u" \t");
    return line.substr(start, end - start + 1);
}

// Matches the whole word and its case: for "next", "nex" fails inside the loop and "nexts" at the
// length check.
bool IsWord(const std::u16string& text, const char* word) {
    std::size_t i = 0;
    for (; word[i] != 0; ++i)
        if (i >= text.size() || text[i] != static_cast<char16_t>(word[i])) return false;
    return i == text.size();
}

// A row's number: 1 to 9999, digits only; 0 when text is none.
int RowNumber(const std::u16string& text) {
    // Four digits at most keep the sum far from overflow. "0012" gives 12, while "0000" gives 0
    // and so counts as no number.
    if (text.empty() || text.size() > 4) return 0;
    int number = 0;
    for (char16_t unit : text) {
        if (unit < u'0' || unit > u'9') return 0;
        number = number * 10 + (unit - u'0');
    }
    return number;
}

}  // namespace

// PressSoftCommand compares labels exactly, so these must equal the screen's text unit for unit.
const char16_t kFirstPageLabel[] = u"\uCCAB\uD398\uC774\uC9C0";  // 첫페이지
const char16_t kRefreshLabel[] = u"\uC0C8\uB85C\uACE0\uCE68";    // 새로고침

ParsedLine ParseLine(const std::u16string& line, bool inBox) {
    ParsedLine parsed;
    const std::u16string text = Stripped(line);
    if (text.empty()) return parsed;
    // A word, and what follows it after a blank.
    const std::size_t blank = text.find_first_of(u" \t");
    const std::u16string word = text.substr(0, blank);
    // The npos check comes first because substr(npos) would throw.
    const std::u16string rest = blank == std::u16string::npos ? u"" : Stripped(text.substr(blank));
    for (const LineWord& known : kWords) {
        if (!IsWord(word, known.shortWord) && !IsWord(word, known.longWord)) continue;
        // Leaving the loop, not the function, lets "n" typed on the box's screen become the box's
        // text.
        if (inBox && !WordOfTheBox(known.command)) break;
        if (known.command == LineCommand::fields && !rest.empty()) {
            // "i 3" asks for row 3; "i 0" or "i x" is no command and is tried below as a label.
            parsed.number = RowNumber(rest);
            if (parsed.number == 0) break;
        } else if (!rest.empty()) {
            // A word with more after it may be the start of a label, so the whole text goes on.
            break;
        }
        parsed.command = known.command;
        return parsed;
    }
    // Comes before the row number, so "12" typed for the box stays text.
    if (inBox) {
        parsed.command = LineCommand::boxText;
        parsed.text = text;
        return parsed;
    }
    if (const int number = RowNumber(text); number > 0) {
        parsed.command = LineCommand::openRow;
        parsed.number = number;
        return parsed;
    }
    parsed.command = LineCommand::softKey;  // the screen says whether it has one of that label
    parsed.text = text;
    return parsed;
}

// One line of the list: the words in a column of 20, what they do beside.
static std::string HelpRow(const std::string& words, const char* does) {
    constexpr std::size_t kColumn = 20;
    // "n, next" has 7 characters and gets 13 blanks; words of 20 or more still get one.
    return "  " + words + std::string(words.size() < kColumn ? kColumn - words.size() : 1, ' ') + does + "\n";
}

// N and LABEL are added by hand, as ParseLine handles them outside the table.
std::string LineWordsHelp() {
    std::string text = HelpRow("N", "open row N of the list");
    for (const LineWord& known : kWords)
        text += HelpRow(std::string(known.shortWord) + ", " + known.longWord, known.does);
    text += HelpRow("LABEL", "press the soft-key command of that label");
    return text;
}
