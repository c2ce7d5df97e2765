#include "windows/driver/report.h"

#include <cstdio>
#include <cstdlib>

#include "windows/driver/screens.h"

namespace {

int passed = 0;
HANDLE programUnderTest = nullptr;
DWORD programId = 0;
bool screenshots = false;

}  // namespace

void Say(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Without the flush, Screenshot could wait for an answer to a line still in the buffer.
    std::fflush(stdout);
}

void Passed(const std::string& what) {
    ++passed;
    Say("ok: " + what);
}

int PassedCount() { return passed; }

void Fail(const std::string& why) {
    Say("FAIL: " + why);
    // Description and picture come first, since the windows go with the process.
    if (programId != 0) Say("the program's windows:\n" + DescribeScreens(programId));
    Screenshot("failure");
    if (programUnderTest != nullptr) TerminateProcess(programUnderTest, 99);
    std::exit(1);
}

void SetProgramUnderTest(HANDLE process, DWORD processId) {
    programUnderTest = process;
    programId = processId;
}

void AskForScreenshots() { screenshots = true; }

void Screenshot(const char* name) {
    if (!screenshots) return;
    Say(std::string("shot ") + name);
    char answer[64];
    // End of input turns screenshots off, so later calls return at once.
    if (std::fgets(answer, sizeof answer, stdin) == nullptr) screenshots = false;
}
