// The process entry of the terminal program: the command line, a UTF-8 locale,
// the program's resources, then WinMain under the terminal front end, given the
// board ID to open as its command line; its result is the exit status.
#include <windows.h>

#include <cstdio>

#include "platform/front/terminal/command_line.h"
#include "platform/front/terminal/terminal.h"
#include "platform/front/terminal/terminal_locale.h"
#include "platform/sys/program_memory.h"
#include "platform/user/resources.h"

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
    return RunTerminalProgram(WinMain, answer.board.c_str());
}
