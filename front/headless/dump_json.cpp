// The dump's JSON line.
#include "front/headless/dump_json.h"

#include "front/headless/script.h"

namespace {

// ["a","b"]: texts as a JSON array of strings.
void AppendStrings(std::string* out, const std::vector<std::u16string>& texts) {
    *out += '[';
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The comma goes before each text but the first, so an empty list gives [].
        if (i != 0) *out += ',';
        *out += JsonString(texts[i]);
    }
    *out += ']';
}

}  // namespace

// Holds the same top-level fields in the same order as a DumpWriter line, so a reader needs no
// second format.
std::string DumpOfNoScreen() {
    return "{\"screen\":null,\"caption\":\"\",\"focus\":null,\"controls\":[],\"softkeys\":[]}";
}

// Leaves the controls array open: the control calls come next, and Finish closes it.
DumpWriter::DumpWriter(int screen, const std::u16string& caption, bool hasFocus, int focus) {
    out_ = "{\"screen\":" + std::to_string(screen) + ",\"caption\":" + JsonString(caption) + ",\"focus\":";
    out_ += hasFocus ? std::to_string(focus) : "null";
    out_ += ",\"controls\":[";
}

// Leaves the control's object open, for the caller to add its own fields and the closing brace.
// kind goes in unescaped, so it must be plain text.
void DumpWriter::Begin(int id, const char* kind, bool visible) {
    if (!firstControl_) out_ += ',';
    firstControl_ = false;
    out_ += "{\"id\":" + std::to_string(id) + ",\"kind\":\"" + kind + "\",\"visible\":" + (visible ? "true" : "false");
}

void DumpWriter::Control(int id, const char* kind, bool visible, const std::u16string& text) {
    Begin(id, kind, visible);
    out_ += ",\"text\":" + JsonString(text) + "}";
}

void DumpWriter::ListBox(int id, bool visible, int selection, const std::vector<std::u16string>& entries) {
    Begin(id, "listbox", visible);
    out_ += ",\"selection\":" + std::to_string(selection) + ",\"items\":";
    AppendStrings(&out_, entries);
    out_ += "}";
}

// Moves the finished line out of the writer, so it must be the last call, made once.
std::string DumpWriter::Finish(const std::vector<std::u16string>& softKeys) {
    out_ += "],\"softkeys\":";
    AppendStrings(&out_, softKeys);
    out_ += "}";
    return std::move(out_);
}
