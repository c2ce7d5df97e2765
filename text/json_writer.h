// JSON structure (RFC 8259): objects and arrays, their members and elements,
// the commas between them placed by the writer, and every string through the
// one escaping (json_string.h). The one writer of the JSON lines the programs
// print: the reader's --dump --json (ui/dump.cpp), and the headless program's
// dump and trace lines, which the Windows test driver prints too
// (front/headless). Standard C++ only, nothing allocated, so that the system's
// code, the platform and the desktop build all include it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "text/json_string.h"

namespace json {

// Writes to a sink with two members: Bytes(const char* bytes, std::size_t
// count), the structure's own ASCII bytes, and Units(const Unit* units,
// std::size_t count), the escaped units of a string's inside (Unit: the
// string's 16-bit type), which the sink writes as UTF-8 its own way. A string's
// units always come between two calls of Bytes (its quotes).
template <typename Sink>
class Writer {
  public:
    explicit Writer(Sink& sink) : sink_(sink) {}

    void BeginObject() { Open("{"); }
    void EndObject() { Close("}"); }
    void BeginArray() { Open("["); }
    void EndArray() { Close("]"); }

    // A member's name (the program's own, plain ASCII): the value written next is its.
    void Key(const char* name) {
        Separate();
        Put("\"");
        Put(name);
        Put("\":");
        keyed_ = true;
    }

    void Number(long long value) {
        char text[24];
        const int length = std::snprintf(text, sizeof text, "%lld", value);
        Separate();
        sink_.Bytes(text, static_cast<std::size_t>(length));
    }
    void Bool(bool value) {
        Separate();
        Put(value ? "true" : "false");
    }
    void Null() {
        Separate();
        Put("null");
    }

    // The string of text[0, length), its CR LF pairs as breaks says.
    template <typename Unit>
    void String(const Unit* text, std::size_t length, LineBreaks breaks) {
        Separate();
        Put("\"");
        EscapeString(text, length, breaks, [this](const Unit* units, std::size_t count) { sink_.Units(units, count); });
        Put("\"");
    }

  private:
    // The deepest nesting the lines have room for; a deeper one is written
    // without its commas' care (none of the programs' lines comes near it).
    static constexpr int kDeepest = 8;

    // Before a value: the comma after the one before it, unless it is a member's
    // value (its name wrote what goes before it) or the first of its container.
    void Separate() {
        if (keyed_) {
            keyed_ = false;
            return;
        }
        if (depth_ == 0 || depth_ > kDeepest) return;
        if (!first_[depth_ - 1]) Put(",");
        first_[depth_ - 1] = false;
    }
    void Open(const char* bracket) {
        Separate();
        Put(bracket);
        if (depth_ < kDeepest) first_[depth_] = true;
        ++depth_;
    }
    void Close(const char* bracket) {
        if (depth_ > 0) --depth_;
        Put(bracket);
    }
    void Put(const char* text) { sink_.Bytes(text, std::strlen(text)); }

    Sink& sink_;
    bool first_[kDeepest] = {};
    int depth_ = 0;
    bool keyed_ = false;
};

}  // namespace json
