// Every scripted case file follows the format and names only what the sample
// board has, so a case fails on the screens' behaviour, not on a typing slip.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/scratch_directory.h"
#include "tests/support/scripted_case.h"

namespace {

namespace fs = std::filesystem;

// The first test walks the case directory, parses each case with cases::ReadCase and searches the
// parsed requests, script lines and checks for leftover placeholder text. The second writes small
// cases into a scratch directory and compares what two spellings of them parse to. The third calls
// cases::ExpandPlaceholders directly, feeding one result into the next expansion.
TEST(CaseFiles, EveryFileReadsAndEveryPlaceholderHasAValue) {
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(PQV_CASE_DIR)) {
        // Only the immediate parent folder's name is compared, so a .txt file deeper below "pages"
        // would still be read as a case.
        if (entry.path().extension() != ".txt" || entry.path().parent_path().filename() == "pages") continue;
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        cases::ScriptedCase scripted;
        std::string why;
        // A file that cannot be read ends the whole test here, while the expectations below let
        // the remaining files be looked at.
        ASSERT_TRUE(cases::ReadCase(entry.path().string(), PQV_CASE_DIR "/pages", scripted, why)) << why;
        for (const cases::Exchange& exchange : scripted.exchanges) {
            // The search leaves out the closing bracket, so it matches whatever follows the
            // opening word.
            EXPECT_EQ(exchange.path.find("<placeholder"), std::string::npos) << exchange.path;
            EXPECT_FALSE(exchange.body.empty()) << exchange.path;
        }
        for (const std::string& line : scripted.script) EXPECT_EQ(line.find("<placeholder"), std::string::npos) << line;
        for (const cases::Check& check : scripted.checks)
            for (const std::string& argument : check.arguments)
                EXPECT_EQ(argument.find("<placeholder"), std::string::npos) << "line " << check.line << ": " << argument;
        EXPECT_FALSE(scripted.script.empty());
    }
    // With no case found the loop checks nothing, and the test would pass without this.
    EXPECT_GT(files, 0);
}

// A case names screens, controls and commands by ui/resources/resource.h's
// names or gives their numbers: both read the same; a name the header does not
// define is refused.
TEST(CaseFiles, ResourceNamesReadAsTheirNumbers) {
    ScratchDirectory scratch;
    auto read = [&](const std::string& script, const std::string& check, cases::ScriptedCase& scripted,
                    std::string& why) {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before ReadCase opens it. Each call overwrites the previous case.
        std::ofstream((scratch / "case.txt").string())
            << "exchange HTTPTEST list.php?page=1&id=cats\n  list cats 1\nscript\n" << script << "check\n"
            << check << "exit 3\n";
        return cases::ReadCase((scratch / "case.txt").string(), PQV_CASE_DIR "/pages", scripted, why);
    };
    cases::ScriptedCase named, numbered;
    std::string why;
    ASSERT_TRUE(read("  set IDC_BOARD_ID cats\n  command IDC_START_BUTTON\n  command IDM_REFRESH 1\n  dump\n",
                     "  screen IDD_LIST\n  text IDC_LIST_STATUS IDC_LIST_STATUS\n  desktop focus IDC_LIST_ROWS\n",
                     named, why))
        << why;
    // The second argument of text stays a name in both cases; only the first differs, 1027 against
    // IDC_LIST_STATUS.
    ASSERT_TRUE(read("  set 1025 cats\n  command 1022\n  command 32778 1\n  dump\n",
                     "  screen 101\n  text 1027 IDC_LIST_STATUS\n  desktop focus 1007\n", numbered, why))
        << why;
    EXPECT_EQ(named.script, numbered.script);
    // Equal sizes must hold before the loop indexes both lists by one counter.
    ASSERT_EQ(named.checks.size(), numbered.checks.size());
    for (std::size_t i = 0; i < named.checks.size(); ++i) EXPECT_EQ(named.checks[i].arguments, numbered.checks[i].arguments);
    ASSERT_EQ(named.desktopChecks.size(), 1u);
    EXPECT_EQ(named.desktopChecks[0].arguments, numbered.desktopChecks[0].arguments);

    cases::ScriptedCase unknown;
    EXPECT_FALSE(read("  set IDC_NO_SUCH_BOX cats\n", "  screen IDD_LIST\n", unknown, why));
    EXPECT_NE(why.find("IDC_NO_SUCH_BOX"), std::string::npos) << why;
}

TEST(CaseFiles, PlaceholdersNestAndGiveTheSampleBoardsTexts) {
    std::string post = cases::ExpandPlaceholders("{row cats 1 0 post}");
    // An empty string would pass the digits check below, as find_first_not_of finds nothing in it.
    ASSERT_FALSE(post.empty());
    EXPECT_EQ(post.find_first_not_of("0123456789"), std::string::npos) << post;
    EXPECT_EQ(cases::ExpandPlaceholders("no={row cats 1 0 post}&x"), "no=" + post + "&x");
    // The inner placeholder gives the post number that the outer one takes as its argument, so
    // writing that number directly must give the same text.
    EXPECT_EQ(cases::ExpandPlaceholders("{post-text cats {row cats 1 0 post}}"),
              cases::ExpandPlaceholders("{post-text cats " + post + "}"));
    EXPECT_NE(cases::ExpandPlaceholders("{row cats 1 99 title}").find("no stored row"), std::string::npos);
}

}  // namespace
