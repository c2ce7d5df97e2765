// The one writer of the programs' JSON lines: its commas, between members and
// elements at every depth and never after a member's name, and a string's
// units handed to the sink between its quotes.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "text/json_writer.h"

namespace {

// What the writer handed on: the structure's bytes, a string's units in <>.
struct Recorder {
    // Both methods append here, so structure and string units stay in the order the writer handed
    // them on, and one comparison checks both.
    std::string out;
    void Bytes(const char* bytes, std::size_t count) { out.append(bytes, count); }
    void Units(const char16_t* units, std::size_t count) {
        // Each call gets its own pair of brackets, so the expected text also fixes how a string is
        // split: "a\r\nb" arrives as three calls, and an empty string shows no brackets at all.
        out += '<';
        for (std::size_t i = 0; i < count; ++i) out += static_cast<char>(units[i] < 0x80 ? units[i] : '?');
        out += '>';
    }
};

// One call of the writer.
struct Step {
    // Only Key and String read text, and only Number reads number. As the fields are filled in
    // order, a number step has to give an empty text first, as in {S::Number, "", -5}.
    enum Kind { Object, EndObject, Array, EndArray, Key, Number, True, Null, String } kind;
    const char* text = "";
    long long number = 0;
};

struct WriterCase {
    const char* name;
    std::vector<Step> steps;
    std::string written;
};
// GoogleTest finds this by argument-dependent lookup and prints a case by its name instead of its
// bytes.
void PrintTo(const WriterCase& testCase, std::ostream* out) { *out << testCase.name; }

class JsonWriterTest : public ::testing::TestWithParam<WriterCase> {};

TEST_P(JsonWriterTest, PlacesItsCommas) {
    Recorder recorder;
    // A new writer for each case, since where a comma goes depends on the calls made before.
    json::Writer<Recorder> json(recorder);
    for (const Step& step : GetParam().steps) {
        switch (step.kind) {
            case Step::Object: json.BeginObject(); break;
            case Step::EndObject: json.EndObject(); break;
            case Step::Array: json.BeginArray(); break;
            case Step::EndArray: json.EndArray(); break;
            case Step::Key: json.Key(step.text); break;
            case Step::Number: json.Number(step.number); break;
            case Step::True: json.Bool(true); break;
            case Step::Null: json.Null(); break;
            case Step::String: {
                // Widens char by char, which is right for the ASCII texts used here.
                const std::u16string text(step.text, step.text + std::char_traits<char>::length(step.text));
                json.String(text.data(), text.size(), json::LineBreaks::AsNewline);
                break;
            }
        }
    }
    EXPECT_EQ(recorder.out, GetParam().written);
}

using S = Step;
// The nested case needs the writer to remember, at each depth, that something was already written:
// after the inner object closes a comma precedes {}, and after the array closes one precedes
// "end".
INSTANTIATE_TEST_SUITE_P(
    Lines, JsonWriterTest,
    ::testing::Values(
        WriterCase{"EmptyContainers", {{S::Object}, {S::Key, "a"}, {S::Array}, {S::EndArray}, {S::EndObject}},
                   "{\"a\":[]}"},
        WriterCase{"MembersOneAfterAnother",
                   {{S::Object}, {S::Key, "a"}, {S::Number, "", -5}, {S::Key, "b"}, {S::Null}, {S::Key, "c"},
                    {S::True}, {S::EndObject}},
                   "{\"a\":-5,\"b\":null,\"c\":true}"},
        WriterCase{"AMemberAfterANestedContainer",
                   {{S::Object}, {S::Key, "rows"}, {S::Array}, {S::Object}, {S::Key, "n"}, {S::Number, "", 1},
                    {S::EndObject}, {S::Object}, {S::EndObject}, {S::EndArray}, {S::Key, "end"},
                    {S::String, "x"}, {S::EndObject}},
                   "{\"rows\":[{\"n\":1},{}],\"end\":\"<x>\"}"},
        WriterCase{"ArraysInAnArray",
                   {{S::Array}, {S::Array}, {S::EndArray}, {S::Array}, {S::Number, "", 1}, {S::Number, "", 2},
                    {S::EndArray}, {S::String, ""}, {S::EndArray}},
                   "[[],[1,2],\"\"]"},
        WriterCase{"AStringsUnitsBetweenItsQuotes", {{S::String, "a\r\nb"}}, "\"<a><\\n><b>\""}),
    CaseName());

}  // namespace
