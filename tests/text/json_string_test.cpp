// The one escaping of the programs' JSON lines, unit by unit, in both of its forms.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/case_name.h"
#include "text/json_string.h"

namespace {

// Each case pairs a UTF-16 text and a way with line breaks with the exact output, and the one test
// below runs json::EscapeString on every row. Both strings carry their own length.
struct EscapeCase {
    const char* name;
    std::u16string text;
    json::LineBreaks breaks;
    std::u16string escaped;
};

const EscapeCase kCases[] = {
    {"PlainTextAsItStands", u"a \uac00 \U0001F600", json::LineBreaks::AsTheyStand, u"a \uac00 \U0001F600"},
    {"QuoteAndBackslash", u"\"a\\b\"", json::LineBreaks::AsTheyStand, u"\\\"a\\\\b\\\""},
    {"EveryC0Control", u"\x01\t\x1b\x1f", json::LineBreaks::AsTheyStand, u"\\u0001\\u0009\\u001b\\u001f"},
    {"DelAndC1Controls", u"\x7f\x85\x9f\xa0", json::LineBreaks::AsTheyStand, u"\\u007f\\u0085\\u009f\xa0"},
    {"LineBreakAsItStands", u"a\r\nb", json::LineBreaks::AsTheyStand, u"a\\u000d\\u000ab"},
    {"LineBreakAsNewline", u"a\r\nb\r\n", json::LineBreaks::AsNewline, u"a\\nb\\n"},
    {"LoneCrAndLfStayControls", u"a\rb\nc\r", json::LineBreaks::AsNewline, u"a\\u000db\\u000ac\\u000d"},
    {"LfCrIsNoLineBreak", u"\n\r", json::LineBreaks::AsNewline, u"\\u000a\\u000d"},
    {"LoneSurrogateHandedOn", std::u16string(1, u'\xD800'), json::LineBreaks::AsTheyStand,
     std::u16string(1, u'\xD800')},
    {"Empty", u"", json::LineBreaks::AsNewline, u""},
};

class JsonStringTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(JsonStringTest, EscapesWhatJsonAndATerminalNeedEscaped) {
    const EscapeCase& c = GetParam();
    std::u16string escaped;
    // The sink appends, so the result is the same whether the text comes in one piece or several.
    json::EscapeString(c.text.data(), c.text.size(), c.breaks,
                       [&](const char16_t* units, std::size_t count) { escaped.append(units, count); });
    // Compared as a bool, so a failure does not print the strings; the case's name tells which row
    // failed.
    EXPECT_TRUE(escaped == c.escaped);
}

INSTANTIATE_TEST_SUITE_P(Units, JsonStringTest, ::testing::ValuesIn(kCases), CaseName());

}  // namespace
