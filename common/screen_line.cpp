// The screen line, and the trace's, through the one JSON writer.
#include "common/screen_line.h"

#include "common/utf8.h"

namespace {

// A string as the headless lines write it: escaped, its line breaks as they stand.
template <typename Writer>
void Text(Writer& json, const std::u16string& text) {
    json.String(text.data(), text.size(), json::LineBreaks::AsTheyStand);
}

// A string of the line's own words (plain ASCII: a control's kind, an event's name).
template <typename Writer>
void Word(Writer& json, const char* word) {
    json.String(word, std::char_traits<char>::length(word), json::LineBreaks::AsTheyStand);
}

}  // namespace

// Each run is converted on its own, so a surrogate pair has to arrive within one call.
void ScreenLineWriter::Sink::Units(const char16_t* units, std::size_t count) {
    *out += nls::Utf8FromUtf16(std::u16string_view(units, count));
}

// Has the same keys in the same order as a line from ScreenLineWriter, with null for screen and
// focus and empty lists, so a reader of the lines needs no separate shape.
std::string LineOfNoScreen() {
    std::string line;
    ScreenLineWriter::Sink sink{&line};
    json::Writer<ScreenLineWriter::Sink> json(sink);
    json.BeginObject();
    json.Key("screen");
    json.Null();
    json.Key("caption");
    Text(json, u"");
    json.Key("focus");
    json.Null();
    json.Key("controls");
    json.BeginArray();
    json.EndArray();
    json.Key("softkeys");
    json.BeginArray();
    json.EndArray();
    json.EndObject();
    return line;
}

// Leaves the outer object and its controls array open; Control and ListBox add to that array and
// Finish closes both. sink_ points at this object's own out_, so a copy would write into the wrong
// string.
ScreenLineWriter::ScreenLineWriter(int screen, const std::u16string& caption, bool hasFocus, int focus) {
    json_.BeginObject();
    json_.Key("screen");
    json_.Number(screen);
    json_.Key("caption");
    Text(json_, caption);
    json_.Key("focus");
    if (hasFocus)
        json_.Number(focus);
    else
        json_.Null();
    json_.Key("controls");
    json_.BeginArray();
}

// Writes the keys shared by both forms of control entry and leaves the object open: the caller
// adds its own keys and must end it.
void ScreenLineWriter::Begin(int id, const char* kind, bool visible) {
    json_.BeginObject();
    json_.Key("id");
    json_.Number(id);
    json_.Key("kind");
    Word(json_, kind);
    json_.Key("visible");
    json_.Bool(visible);
}

void ScreenLineWriter::Strings(const std::vector<std::u16string>& texts) {
    json_.BeginArray();
    for (const std::u16string& text : texts) Text(json_, text);
    json_.EndArray();
}

void ScreenLineWriter::Control(int id, const char* kind, bool visible, const std::u16string& text) {
    Begin(id, kind, visible);
    json_.Key("text");
    Text(json_, text);
    json_.EndObject();
}

// Has selection and items where Control has text; -1 for no selection goes out as a plain number,
// not null.
void ScreenLineWriter::ListBox(int id, bool visible, int selection, const std::vector<std::u16string>& entries) {
    Begin(id, "listbox", visible);
    json_.Key("selection");
    json_.Number(selection);
    json_.Key("items");
    Strings(entries);
    json_.EndObject();
}

std::string ScreenLineWriter::Finish(const std::vector<std::u16string>& softKeys) {
    json_.EndArray();
    json_.Key("softkeys");
    Strings(softKeys);
    json_.EndObject();
    // Hands the buffer over instead of copying it. The JSON is complete by then, so Finish is the
    // last call on a writer.
    return std::move(out_);
}

std::string TextChangeLine(int screen, int id, const std::u16string& text) {
    std::string line;
    ScreenLineWriter::Sink sink{&line};
    json::Writer<ScreenLineWriter::Sink> json(sink);
    json.BeginObject();
    json.Key("event");
    Word(json, "text");
    json.Key("screen");
    json.Number(screen);
    json.Key("id");
    json.Number(id);
    json.Key("text");
    Text(json, text);
    json.EndObject();
    return line;
}
