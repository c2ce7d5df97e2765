// A small JSON reader for the tests: one value from one line of text.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace json {

struct Value {
    enum class Kind { Null, Boolean, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string string;                     // UTF-8
    std::vector<Value> array;
    std::map<std::string, Value> object;

    bool Has(const std::string& key) const { return kind == Kind::Object && object.count(key) != 0; }
    // The member named key, or a null value when there is none.
    const Value& operator[](const std::string& key) const;
};

// Parses text as one JSON value. Returns false, with why set, when it is not JSON.
bool Parse(const std::string& text, Value& out, std::string& why);

}  // namespace json
