/*
 * Keeps one dump line as a parsed JSON tree and answers questions about the screen by looking them
 * up in it at each call. Read must succeed before the answers mean anything; LastDump finds the
 * line to give it in a program's whole output.
 */
#include "tests/support/headless_screen.h"

#include <sstream>

namespace headless {

bool Screen::Read(const std::string& line, std::string& why) {
    if (!json::Parse(line, dump_, why)) return false;
    // Valid JSON without these members is refused, though dump_ already holds it by then.
    if (!dump_.Has("screen") || !dump_.Has("controls")) {
        why = "not a dump line: " + line;
        return false;
    }
    return true;
}

int Screen::TopDialog() const {
    const json::Value& screen = dump_["screen"];
    return screen.kind == json::Value::Kind::Number ? static_cast<int>(screen.number) : 0;
}

std::string Screen::Caption() const { return dump_["caption"].string; }

int Screen::Focus() const {
    const json::Value& focus = dump_["focus"];
    return focus.kind == json::Value::Kind::Number ? static_cast<int>(focus.number) : 0;
}

const json::Value& Screen::Control(int id) const {
    // Static, because the function returns a reference that must outlive the call.
    static const json::Value none;
    for (const json::Value& control : dump_["controls"].array)
        if (static_cast<int>(control["id"].number) == id) return control;
    return none;
}

bool Screen::HasControl(int id) const { return Control(id).kind == json::Value::Kind::Object; }

std::string Screen::Text(int id) const { return Control(id)["text"].string; }

std::vector<std::string> Screen::Items(int id) const {
    std::vector<std::string> items;
    for (const json::Value& item : Control(id)["items"].array) items.push_back(item.string);
    return items;
}

int Screen::Selection(int id) const {
    const json::Value& selection = Control(id)["selection"];
    // -2 means that the control is missing or has no numeric selection, which keeps it apart from
    // an index and from -1.
    return selection.kind == json::Value::Kind::Number ? static_cast<int>(selection.number) : -2;
}

bool Screen::Visible(int id) const { return Control(id)["visible"].boolean; }

std::vector<std::string> Screen::SoftKeys() const {
    std::vector<std::string> keys;
    for (const json::Value& key : dump_["softkeys"].array) keys.push_back(key.string);
    return keys;
}

bool LastDump(const std::string& output, Screen& screen, std::string& why) {
    std::istringstream in(output);
    std::string last;
    // Each match replaces the one before, so only the final dump is parsed. The prefix has to
    // match exactly, with no space after the brace.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("{\"screen\"", 0) == 0) last = line;
    if (last.empty()) {
        why = "the program dumped no screen";
        return false;
    }
    return screen.Read(last, why);
}

}  // namespace headless
