/*
 * Turns a case file into a ScriptedCase and works out which checks hold on the desktop build.
 * ReadCase goes line by line: an unindented line opens a section or sets a value, and an indented
 * one belongs to the section opened last. Resource names in script and check lines become numbers
 * first, then placeholders are replaced by the sample board's values. The first line that breaks
 * the format ends the reading, with the file and line number in why.
 */
#include "tests/support/scripted_case.h"

#include <fstream>
#include <sstream>

#include "tests/support/build_hosts.h"
#include "tools/rc/preprocessor.h"
#include "tools/sample_board/sample_board.h"

namespace cases {

namespace {

// Splits at any run of white space, so the spacing between words is lost; text whose spacing
// matters is cut from the line itself.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// ok tells a file that could not be opened from an empty one, since both give an empty string.
std::string ReadFile(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// A page file as the host serves it: each "{static-host}" becomes the build's
// host of the layout images, as on the sample board's pages.
std::string ServedPage(std::string page) {
    static const std::string kMark = "{static-host}";
    // The search resumes where the host was just put, so the host must not contain the mark, or
    // the loop would not end.
    for (std::size_t at = page.find(kMark); at != std::string::npos; at = page.find(kMark, at))
        page.replace(at, kMark.size(), build::kStaticHost);
    return page;
}

// The rows the list reader stores for a page: the first 20 rows, notices left out.
std::vector<sample::ListRow> StoredRows(const std::string& board, int page) {
    std::vector<sample::ListRow> stored;
    sample::ListModel list = sample::ListOf(board, page);
    // The limit counts notices too: with 3 notices among the first 20 rows, 17 rows are stored and
    // row 0 is the first that is no notice.
    for (std::size_t i = 0; i < list.rows.size() && i < 20; ++i)
        if (!list.rows[i].notice) stored.push_back(list.rows[i]);
    return stored;
}

// The value of one placeholder's words, or "?" with why set.
std::string Value(const std::vector<std::string>& words, std::string& why) {
    // std::stoi throws on a word that is no number; the catch below turns that into an unknown
    // placeholder.
    auto number = [](const std::string& word) { return std::stoi(word); };
    try {
        if (words.size() == 1 && words[0] == "crlf") return "\r\n";
        if (words.size() == 1 && words[0] == "board-host") return build::kBoardHost;
        if (words.size() == 3 && words[0] == "title") return sample::ListOf(words[1], number(words[2])).title;
        if (words.size() == 3 && words[0] == "post-text")
            return sample::PostText(sample::PostOf(words[1], number(words[2])));
        if ((words.size() == 5 && words[0] == "row") || (words.size() == 4 && words[0] == "number")) {
            std::vector<sample::ListRow> rows = StoredRows(words[1], number(words[2]));
            // A negative index becomes a huge unsigned one, so the range check below refuses it as
            // well.
            std::size_t index = static_cast<std::size_t>(number(words[3]));
            if (index >= rows.size()) {
                why = "the page has no stored row " + words[3];
                return "?";
            }
            const sample::ListRow& row = rows[index];
            // The "number" form writes the row's number as unsigned, the "row ... number" form as
            // it is: -1 gives 4294967295 here and -1 there.
            if (words[0] == "number") return std::to_string(static_cast<unsigned>(row.number));
            if (words[4] == "number") return std::to_string(row.number);
            if (words[4] == "post") return std::to_string(row.postNumber);
            if (words[4] == "title") return row.title;
            if (words[4] == "author") return row.author;
        }
    } catch (const std::exception&) {
    }
    why = "unknown placeholder";
    return "?";
}

}  // namespace

std::string ExpandPlaceholders(const std::string& text) {
    // Innermost first, so a placeholder may stand inside another.
    std::string out = text;
    // Each turn takes the first '}' and the nearest '{' before it, a pair with no brace between.
    // In "{title {x} 1}" that is "{x}", whose value then stands as a word of the title
    // placeholder.
    for (;;) {
        std::size_t close = out.find('}');
        if (close == std::string::npos) return out;
        std::size_t open = out.rfind('{', close);
        if (open == std::string::npos) return out;
        std::string why;
        std::string value = Value(Words(out.substr(open + 1, close - open - 1)), why);
        // The marker must hold no braces, or the next turn would find it again and the loop would
        // not end.
        if (!why.empty()) value = "<placeholder " + out.substr(open + 1, close - open - 1) + ": " + why + ">";
        out.replace(open, close - open + 1, value);
    }
}

namespace {

// The program's resource header, read once by the resource compiler's own
// preprocessor, as the program's resources are made from it.
const rc::Preprocessor& ResourceHeader() {
    // An error in reading the header is dropped here; a name left undefined by it is refused in
    // NumberResourceName, with the case's line number.
    static const rc::Preprocessor header = [] {
        rc::Preprocessor read({});
        try {
            read.Run(std::string(PQV_RESOURCE_DIR) + "/resource.h");
        } catch (const rc::ScriptError&) {
        }
        return read;
    }();
    return header;
}

// The script commands and checks whose first argument is a screen, a control
// or a command, which a case may give by its name in the resource header.
bool TakesAResourceNumber(const std::string& verb) {
    // Script commands and check names share this list. A verb missing from it keeps a resource
    // name as plain text, so a new verb that takes a screen, control or command must be added.
    static const char* const kVerbs[] = {"set",    "setjson", "command", "select",    "dblclick", "focus",
                                         "screen", "text",    "items",   "selection", "item",     "visible"};
    for (const char* known : kVerbs)
        if (verb == known) return true;
    return false;
}

// content with the resource name its verb takes as first argument (the word
// after "desktop" on such a line) written as its number; false, with why set,
// for a name the header does not define.
bool NumberResourceName(std::string& content, std::string& why) {
    std::vector<std::string> words = Words(content);
    const std::size_t verb = !words.empty() && words[0] == "desktop" ? 1 : 0;
    // A line too short to have an argument passes unchanged, as does one whose argument is already
    // a number.
    if (words.size() < verb + 2 || !TakesAResourceNumber(words[verb])) return true;
    const std::string& name = words[verb + 1];
    if (name.rfind("ID", 0) != 0) return true;
    std::int64_t value = 0;
    if (!ResourceHeader().NumberOf(name, &value)) {
        why = "ui/resources/resource.h defines no number " + name;
        return false;
    }
    // The search starts after the verb and one occurrence is replaced, so the spacing and the same
    // name later in the text stay as written. If the header gave IDC_X as 1004, "text IDC_X see
    // IDC_X" would become "text 1004 see IDC_X".
    std::size_t at = content.find(words[verb]) + words[verb].size();
    at = content.find(name, at);
    content.replace(at, name.size(), std::to_string(value));
    return true;
}

}  // namespace

std::vector<Check> DesktopChecks(const ScriptedCase& scripted) {
    std::vector<Check> checks = scripted.checks;
    // A desktop check replaces those with the same word and the same arguments but for the last,
    // the expected text. "text 5 B" replaces "text 5 A" and leaves "text 6 A"; one that matches
    // nothing adds nothing.
    for (const Check& desktop : scripted.desktopChecks) {
        for (Check& check : checks) {
            bool same = check.what == desktop.what && check.arguments.size() == desktop.arguments.size();
            // Written as k + 1 < size, since size - 1 would wrap round for a check without
            // arguments.
            for (std::size_t k = 0; same && k + 1 < check.arguments.size(); ++k)
                same = check.arguments[k] == desktop.arguments[k];
            if (same) check = desktop;
        }
    }
    return checks;
}

// Results are appended to out, so the caller passes a fresh ScriptedCase; its name is not set
// here. After a failure out holds what was read up to that line.
bool ReadCase(const std::string& file, const std::string& pagesDirectory, ScriptedCase& out, std::string& why) {
    bool ok = false;
    std::string text = ReadFile(file, ok);
    if (!ok) {
        why = "cannot read " + file;
        return false;
    }
    std::istringstream in(text);
    std::string section;
    bool haveExit = false;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        auto fail = [&](const std::string& message) {
            why = file + ":" + std::to_string(number) + ": " + message;
            return false;
        };
        if (line.empty() || line[0] == '#') continue;
        bool indented = line[0] == ' ';
        std::string content = line.substr(line.find_first_not_of(' '));
        std::string unnamed;
        // The name is replaced before the line is split, because the check section later searches
        // content for these same words.
        if (indented && (section == "script" || section == "check") && !NumberResourceName(content, unnamed))
            return fail(unnamed);
        std::vector<std::string> words = Words(content);
        if (words.empty()) continue;
        if (!indented) {
            section = words[0];
            if (section == "exchange") {
                // Expanded before the words are counted: "{row b 1 0 post}" is five words as
                // written but one once replaced.
                words = Words(ExpandPlaceholders(content));
                if (words.size() != 3) return fail("exchange AGENT PATH");
                out.exchanges.push_back({words[1], words[2], ""});
            } else if (section == "exit") {
                if (words.size() != 2) return fail("exit STATUS");
                out.exitStatus = std::stoi(words[1]);
                haveExit = true;
            } else if (section == "timeouts") {
                if (words.size() != 2) return fail("timeouts CONNECT,SILENCE,RESPONSE");
                out.timeouts = words[1];
            } else if (section != "script" && section != "check") {
                return fail("unknown section " + section);
            }
            continue;
        }
        if (section == "exchange") {
            // There is an exchange to take, since this section is entered only by a line that has
            // just added one.
            Exchange& exchange = out.exchanges.back();
            std::string rest = ExpandPlaceholders(content.substr(words[0].size()));
            std::vector<std::string> arguments = Words(rest);
            if (words[0] == "list" && arguments.size() == 2) {
                exchange.body = sample::ListPage(arguments[0], std::stoi(arguments[1]));
            } else if (words[0] == "post" && arguments.size() == 2) {
                exchange.body = sample::PostPage(arguments[0], std::stoi(arguments[1]));
            } else if (words[0] == "page" && arguments.size() == 1) {
                exchange.body = ServedPage(ReadFile(pagesDirectory + "/" + arguments[0], ok));
                if (!ok) return fail("cannot read page " + arguments[0]);
            } else if (words[0] == "after" && arguments.size() == 1 &&
                       arguments[0].find_first_not_of("0123456789") == std::string::npos && arguments[0].size() < 7) {
                // The condition lets through at most six digits and nothing else, so stoi cannot
                // fail or overflow; the longest wait is 999999 ms.
                exchange.delayMs = std::stoi(arguments[0]);
            } else {
                return fail("list BOARD PAGE, post BOARD NUMBER, page FILE or after MS");
            }
        } else if (section == "script") {
            out.script.push_back(ExpandPlaceholders(content));
        } else if (section == "check") {
            bool desktop = words[0] == "desktop" && words.size() > 1;
            if (desktop) {
                // The prefix goes from content and words alike, so both begin with the check's
                // name and the walk below keeps in step.
                content = content.substr(content.find(words[1], words[0].size()));
                words.erase(words.begin());
            }
            Check check{words[0], {}, number};
            // Words up to the last argument, then the rest of the line as one text.
            static const struct {
                const char* what;
                std::size_t words;  // before the text; the text counts as one more
                bool text;
            } kChecks[] = {{"screen", 0, true}, {"caption", 0, true},  {"text", 1, true},   {"items", 1, true},
                           {"item", 2, true},   {"selection", 1, true}, {"focus", 0, true}, {"visible", 1, true},
                           {"softkeys", 0, true}};
            bool known = false;
            for (const auto& form : kChecks) {
                if (check.what != form.what) continue;
                known = true;
                // The name and the leading words are required, but the text may be missing: "item
                // 5 2" is accepted and expects an empty text.
                if (words.size() < form.words + 1) return fail("too few arguments");
                for (std::size_t k = 1; k <= form.words; ++k) check.arguments.push_back(words[k]);
                std::size_t at = 0;
                // Finds where the text begins by stepping over each word in turn, each search
                // starting after the last. For "item 5 5 a  b" the second 5 is found behind the
                // first, and the text is "a  b" with both spaces kept.
                for (std::size_t k = 0; k <= form.words; ++k) {
                    at = content.find(words[k], at) + words[k].size();
                }
                std::string rest = at < content.size() ? content.substr(at + 1) : "";
                // Two quotes alone stand for an empty text; quotes anywhere else are part of the
                // text.
                if (rest == "\"\"") rest.clear();
                check.arguments.push_back(ExpandPlaceholders(rest));
            }
            if (!known) return fail("unknown check " + check.what);
            (desktop ? out.desktopChecks : out.checks).push_back(check);
        } else {
            return fail("an indented line outside a section");
        }
    }
    // The expected status must be written out, so a case that forgets it is refused instead of
    // passing as status 0.
    if (!haveExit) {
        why = file + ": no exit section";
        return false;
    }
    return true;
}

}  // namespace cases
