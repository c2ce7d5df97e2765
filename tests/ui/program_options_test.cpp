// The program's own options: the command line as the platform hands it over,
// read by the program (which task, which board, which words for the dump), and
// what the reader itself prints for the help, the version and a refusal, with
// no terminal to run in.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "programs/command_line.h"
#include "front/terminal/terminal_help.h"
#include "tests/support/case_name.h"
#include "tests/support/child_process.h"
#include "tests/support/loopback_server.h"
#include "ui/program_options.h"

namespace {

// A command line and what the program makes of it. Every case but the refusal
// prints nothing (no help, no version among them).
struct OptionsCase {
    const char* name;
    std::vector<std::string> arguments;  // after the program's name
    ProgramTask task;
    std::u16string board;                // Reader: the board ID ("" for none)
    std::vector<std::u16string> dump;    // Dump: the words after --dump
};

const OptionsCase kOptions[] = {
    {"NoneIsTheReader", {}, ProgramTask::Reader, u"", {}},
    {"ABoardIdToOpen", {"\xEA\xB3\xA0\xEC\x96\x91\xEC\x9D\xB4"}, ProgramTask::Reader, u"고양이", {}},
    {"ABlankAndQuotesInABoardId", {"my \"board\""}, ProgramTask::Reader, u"my \"board\"", {}},
    {"ADoubleDashBeforeABoardIdThatBeginsWithOne", {"--", "-x"}, ProgramTask::Reader, u"-x", {}},
    {"TheDumpsWordsAsTheyCame", {"--dump", "a\"b c", "--page", "3", "--json"}, ProgramTask::Dump, u"",
     {u"a\"b c", u"--page", u"3", u"--json"}},
    {"HelpAfterADoubleDashIsTheDumpsBoard", {"--dump", "--", "--help"}, ProgramTask::Dump, u"", {u"--", u"--help"}},
    {"TheDumpAfterItsOptions", {"--json", "--page=2", "--dump", "cats"}, ProgramTask::Dump, u"",
     {u"--json", u"--page=2", u"cats"}},
    {"ADumpAfterTheDoubleDashIsABoard", {"--", "--dump"}, ProgramTask::Reader, u"--dump", {}},
};

class ProgramOptionsTest : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(ProgramOptionsTest, ReadsTheCommandLineThePlatformHandsOver) {
    const OptionsCase& c = GetParam();
    std::vector<const char*> argv = {"pocket-quenvale"};
    for (const std::string& argument : c.arguments) argv.push_back(argument.c_str());
    std::u16string line;
    ASSERT_TRUE(CommandLineOfArguments(static_cast<int>(argv.size()), argv.data(), &line));
    ProgramOptions options = ReadProgramOptions(line.c_str());
    ASSERT_EQ(options.task, c.task);
    if (c.task == ProgramTask::Reader) {
        EXPECT_TRUE(std::u16string(options.board != nullptr ? options.board : u"") == c.board);
    } else {
        std::vector<std::u16string> words(options.dumpWords, options.dumpWords + options.dumpCount);
        EXPECT_TRUE(words == c.dump);
    }
}

INSTANTIATE_TEST_SUITE_P(CommandLines, ProgramOptionsTest, ::testing::ValuesIn(kOptions), CaseName());

// The desktop hands the command line over as typed: blanks split it, quotes join.
TEST(ProgramOptionsTest, ReadsACommandLineAsTyped) {
    ProgramOptions options = ReadProgramOptions(u"  cooking ");
    ASSERT_EQ(options.task, ProgramTask::Reader);
    EXPECT_TRUE(std::u16string(options.board) == u"cooking");
    options = ReadProgramOptions(u"--dump \"a b\" --post 7");
    ASSERT_EQ(options.task, ProgramTask::Dump);
    ASSERT_EQ(options.dumpCount, 3);
    EXPECT_TRUE(std::u16string(options.dumpWords[0]) == u"a b");
    EXPECT_TRUE(std::u16string(options.dumpWords[2]) == u"7");
}

#ifdef PQV_TERMINAL_PROGRAM

// What the reader prints for a command line it answers itself, with no terminal
// (its standard streams are pipes): nothing of the screens is ever started.
struct AnswerCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string output;  // all of standard output; "help" for the whole help
    const char* said;    // in standard error ("" for nothing there)
};
void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

const AnswerCase kAnswers[] = {
    {"Help", {"--help"}, 0, "help", ""},
    {"HelpShort", {"-h"}, 0, "help", ""},
    {"HelpAmongTheDumpsOptions", {"--dump", "cats", "-h"}, 0, "help", ""},
    {"Version", {"--version"}, 0, "pocket-quenvale " PQV_TEST_VERSION "\n", ""},
    {"VersionShort", {"-V"}, 0, "pocket-quenvale " PQV_TEST_VERSION "\n", ""},
    {"AnUnknownOption", {"--board", "cooking"}, 2, "", "unexpected argument '--board'\nUsage: pocket-quenvale"},
    {"TwoBoards", {"cats", "dogs"}, 2, "", "unexpected argument 'dogs'"},
    {"HelpWithMore", {"--help", "x"}, 2, "", "unexpected argument '--help'"},
    // ESC and BEL by their pictures, ␛ and ␇: no terminal is sent a sequence.
    {"AnArgumentWithControlCharacters", {"a", "\x1b]0;PWN\x07"}, 2, "",
     "unexpected argument '\xe2\x90\x9b]0;PWN\xe2\x90\x87'\n"},
    {"ABoardIdNotUtf8", {"\xFF"}, 2, "", "pocket-quenvale: an argument is not UTF-8\n"},
    {"ADumpArgumentNotUtf8", {"--dump", "\xC0"}, 2, "", "an argument is not UTF-8"},
    {"TheReaderWithoutATerminal", {"cooking"}, 1, "", "standard input and output must be a terminal"},
};

class ProgramAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

// The most columns a line of the help takes: one for an ASCII character, two
// for any other (Hangul takes two, and ━ and ▷ two on some terminals).
std::size_t Columns(const std::string& line) {
    std::size_t columns = 0;
    for (char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) columns += 1;
        else if ((byte & 0xC0) != 0x80) columns += 2;
    }
    return columns;
}

TEST_P(ProgramAnswerTest, PrintsItsAnswerWithoutATerminal) {
    const AnswerCase& c = GetParam();
    loopback::Server server;
    ChildResult result = RunChild(PQV_TERMINAL_PROGRAM, c.arguments,
                                  {"http_proxy=" + server.ProxyUrl(), "no_proxy", "NO_PROXY", "HTTP_PROXY"}, "", 20000);
    ASSERT_TRUE(result.started);
    EXPECT_TRUE(server.Requests().empty()) << "nothing is loaded, not even the board on the command line";
    EXPECT_EQ(result.exitStatus, c.status) << result.errors;
    if (c.output == "help") {
        std::istringstream lines(result.output);
        for (std::string line; std::getline(lines, line);) EXPECT_LE(Columns(line), 80u) << line;
        // The program's part, then the terminal front end's (its keys).
        EXPECT_EQ(result.output.rfind("Usage: pocket-quenvale [BOARD | --help | --version]\n", 0), 0u);
        const std::string frontEnd = TerminalHelpText();
        ASSERT_GT(result.output.size(), frontEnd.size());
        EXPECT_EQ(result.output.substr(result.output.size() - frontEnd.size()), frontEnd);
        EXPECT_NE(result.output.find("(a pipe into head).\n\nKeys:\n"),
                  std::string::npos);
    } else {
        EXPECT_EQ(result.output, c.output);
    }
    EXPECT_EQ(result.errors.find_first_of("\x1b\x07"), std::string::npos) << result.errors;
    if (c.said[0] == 0) {
        EXPECT_EQ(result.errors, "");
    } else {
        EXPECT_NE(result.errors.find(c.said), std::string::npos) << result.errors;
    }
}

INSTANTIATE_TEST_SUITE_P(CommandLines, ProgramAnswerTest, ::testing::ValuesIn(kAnswers), CaseName());

// An answer that cannot be written is no success: a full device, a closed descriptor.
TEST(ProgramAnswerTest, AnAnswerThatCannotBeWrittenGivesOne) {
    for (const char* asked : {"--help", "--version"}) {
        for (const char* redirect : {">/dev/full", ">&-"}) {
            SCOPED_TRACE(std::string(asked) + " " + redirect);
            ChildResult result = RunChild(
                "/bin/sh", {"-c", std::string("exec \"$0\" ") + asked + " " + redirect, PQV_TERMINAL_PROGRAM}, {}, "",
                20000);
            EXPECT_EQ(result.exitStatus, 1) << result.errors;
            EXPECT_EQ(result.errors, "pocket-quenvale: the output could not be written\n");
        }
    }
}

#endif  // PQV_TERMINAL_PROGRAM

}  // namespace
