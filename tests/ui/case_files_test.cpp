// Every scripted case file follows the format and names only what the sample
// board has, so a case fails on the screens' behaviour, not on a typing slip.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/scripted_case.h"

namespace {

namespace fs = std::filesystem;

// Reads each .txt file in PQV_CASE_DIR with ReadCase, then searches its exchanges, script lines
// and check arguments for the text "<placeholder". The trace names the file in any failure, since
// one test covers the whole directory.
TEST(CaseFiles, EveryFileReadsAndEveryPlaceholderHasAValue) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(PQV_CASE_DIR)) {
        if (entry.path().extension() != ".txt") continue;
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        cases::ScriptedCase scripted;
        std::string why;
        // Asserted, because the loops below read what ReadCase has put into scripted.
        ASSERT_TRUE(cases::ReadCase(entry.path().string(), PQV_CASE_DIR "/pages", scripted, why)) << why;
        for (const cases::Exchange& exchange : scripted.exchanges) {
            EXPECT_EQ(exchange.path.find("<placeholder"), std::string::npos) << exchange.path;
            EXPECT_FALSE(exchange.body.empty()) << exchange.path;
        }
        for (const std::string& line : scripted.script) EXPECT_EQ(line.find("<placeholder"), std::string::npos) << line;
        for (const cases::Check& check : scripted.checks)
            for (const std::string& argument : check.arguments)
                EXPECT_EQ(argument.find("<placeholder"), std::string::npos) << "line " << check.line << ": " << argument;
        EXPECT_FALSE(scripted.script.empty());
    }
    // With an empty directory the loop has no turn and nothing above could fail, so at least one
    // file must have been read.
    EXPECT_GT(files, 0);
}

TEST(CaseFiles, PlaceholdersNestAndGiveTheSampleBoardsTexts) {
    std::string post = cases::ExpandPlaceholders("{row cats 1 0 post}");
    ASSERT_FALSE(post.empty());
    EXPECT_EQ(post.find_first_not_of("0123456789"), std::string::npos) << post;
    EXPECT_EQ(cases::ExpandPlaceholders("no={row cats 1 0 post}&x"), "no=" + post + "&x");
    // The inner row placeholder gives a post number that the outer one takes as its argument, so
    // the nested form must equal the form with that number written in.
    EXPECT_EQ(cases::ExpandPlaceholders("{post-text cats {row cats 1 0 post}}"),
              cases::ExpandPlaceholders("{post-text cats " + post + "}"));
    EXPECT_NE(cases::ExpandPlaceholders("{row cats 1 99 title}").find("no stored row"), std::string::npos);
}

}  // namespace
