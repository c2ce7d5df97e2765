// The process entry of the terminal program: the command line, a UTF-8 locale,
// the program's resources, then WinMain under the terminal front end; its result
// is the exit status.
#include <windows.h>

#include <clocale>
#include <cstdio>
#include <cstring>

#include "platform/front/terminal/command_line.h"
#include "platform/front/terminal/terminal.h"
#include "platform/sys/program_memory.h"
#include "platform/sys/sys.h"
#include "platform/user/resources.h"

namespace {

bool IsUtf8(const char* codeset) {
    return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// The user's locale when it is UTF-8, else C.UTF-8 for the character type
// (said on standard error); false when there is no UTF-8 locale at all.
bool TakeUtf8Locale() {
    sys.setlocale(LC_ALL, "");
    if (IsUtf8(sys.localeCodeset())) return true;
    if (sys.setlocale(LC_CTYPE, "C.UTF-8") != nullptr && IsUtf8(sys.localeCodeset())) {
        std::fprintf(stderr, "pocket-quenvale: the locale is not UTF-8; using C.UTF-8 for characters\n");
        return true;
    }
    std::fprintf(stderr, "pocket-quenvale: needs a UTF-8 locale, and neither the one set nor C.UTF-8 is\n");
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    SetProgramHeap();
    CommandLineAnswer answer = AnswerCommandLine(argc, argv);
    if (!answer.run) {
        std::fputs(answer.output.c_str(), stdout);
        std::fputs(answer.errors.c_str(), stderr);
        return answer.status;
    }
    if (!TakeUtf8Locale()) return 1;
    SetResourceTable(programResources);
    return RunTerminalProgram(WinMain);
}
