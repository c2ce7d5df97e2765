// The reader's front end by its arguments and TERM: --lines before a "--" asks
// for the line reader (and is taken out); TERM dumb or not set chooses it,
// saying why; any other TERM keeps the terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs/front_end_choice.h"
#include "tests/support/case_name.h"

namespace {

struct ChoiceCase {
    const char* name;
    std::vector<const char*> argv;  // argv[0] first
    const char* term;               // null: not set
    bool lines;
    std::vector<std::string> arguments;
    const char* note;  // "" for none
};
void PrintTo(const ChoiceCase& testCase, std::ostream* out) { *out << testCase.name; }

class FrontEndChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(FrontEndChoiceTest, ChoosesAsTheRowSays) {
    const ChoiceCase& c = GetParam();
    const FrontEndChoice choice = ChooseFrontEnd(static_cast<int>(c.argv.size()), c.argv.data(), c.term);
    EXPECT_EQ(choice.lines, c.lines);
    EXPECT_EQ(std::vector<std::string>(choice.arguments.begin(), choice.arguments.end()), c.arguments);
    EXPECT_EQ(choice.note, c.note);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, FrontEndChoiceTest,
    ::testing::Values(
        ChoiceCase{"TheTerminal", {"pq", "cooking"}, "xterm", false, {"pq", "cooking"}, ""},
        ChoiceCase{"LinesAskedFor", {"pq", "--lines", "cooking"}, "xterm", true, {"pq", "cooking"}, ""},
        ChoiceCase{"LinesAfterTheBoard", {"pq", "cooking", "--lines"}, "xterm", true, {"pq", "cooking"}, ""},
        ChoiceCase{"AfterTheEndOfOptions", {"pq", "--", "--lines"}, "xterm", false, {"pq", "--", "--lines"}, ""},
        ChoiceCase{"AskedForUnderADumbTerminal", {"pq", "--lines"}, "dumb", true, {"pq"}, ""},
        ChoiceCase{"ADumbTerminal", {"pq"}, "dumb", true, {"pq"},
                   "pocket-quenvale: TERM=dumb cannot move its cursor; the screens are read out in lines (--lines)"},
        ChoiceCase{"NoTerm", {"pq", "--dump", "cooking"}, nullptr, true, {"pq", "--dump", "cooking"},
                   "pocket-quenvale: TERM is not set; the screens are read out in lines (--lines)"},
        ChoiceCase{"AnEmptyTerm", {"pq"}, "", true, {"pq"},
                   "pocket-quenvale: TERM is not set; the screens are read out in lines (--lines)"},
        ChoiceCase{"AKinOfDumb", {"pq"}, "dumb-emacs-ansi", false, {"pq"}, ""}),
    CaseName());

}  // namespace
