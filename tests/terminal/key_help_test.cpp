// The keys as a user is told of them: the terminal's part of the help prints the
// key table's rows, and README and the manual page name every key of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front/terminal/terminal_help.h"
#include "front/terminal/terminal_keys.h"
#include "tests/support/file_text.h"

namespace {

// The names of a row's keys: its list split at ", ", " or " and " to ".
std::vector<std::string> NamesOf(const std::string& keys) {
    std::vector<std::string> names{keys};
    for (const std::string separator : {", ", " or ", " to "}) {
        std::vector<std::string> split;
        for (const std::string& name : names) {
            std::size_t start = 0, at = 0;
            while ((at = name.find(separator, start)) != std::string::npos) {
                split.push_back(name.substr(start, at - start));
                start = at + separator.size();
            }
            split.push_back(name.substr(start));
        }
        names = split;
    }
    return names;
}

TEST(KeyHelpTest, TheHelpListsEveryRowOfTheKeyTable) {
    const std::string help = TerminalHelpText();
    for (int i = 0; i < kKeyHelpCount; ++i) {
        EXPECT_NE(help.find("  " + std::string(kKeyHelp[i].keys)), std::string::npos) << kKeyHelp[i].keys;
        std::string firstLine = kKeyHelp[i].does;
        firstLine = firstLine.substr(0, firstLine.find('\n'));
        EXPECT_NE(help.find(firstLine), std::string::npos) << firstLine;
    }
}

TEST(KeyHelpTest, ReadmeAndTheManualPageNameEveryKey) {
    const std::string readme = FileText(PQV_SOURCE_DIR "/README.md");
    const std::string manual = FileText(PQV_SOURCE_DIR "/doc/pocket-quenvale.1.in");
    ASSERT_FALSE(readme.empty());
    ASSERT_FALSE(manual.empty());
    for (int i = 0; i < kKeyHelpCount; ++i) {
        for (const std::string& name : NamesOf(kKeyHelp[i].keys)) {
            // README's key table writes a key in backticks, the mouse as a word of its own.
            bool inReadme = readme.find("`" + name + "`") != std::string::npos ||
                            readme.find("| " + name + " |") != std::string::npos;
            EXPECT_TRUE(inReadme) << "README.md's key table does not name " << name;
            EXPECT_NE(manual.find(name), std::string::npos) << "the manual page does not name " << name;
        }
    }
}

}  // namespace
