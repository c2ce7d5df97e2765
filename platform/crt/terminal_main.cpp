// The process entry of the terminal program: the command line, the locale,
// the program's resources, then WinMain under the terminal front end, given the
// board ID to open as its command line (for --dump: WinMain with no front end and
// no terminal, which prints and draws nothing); its result is the exit status.
#include <windows.h>

#include <cstdio>

#include "platform/front/terminal/command_line.h"
#include "platform/front/terminal/terminal.h"
#include "platform/front/terminal/terminal_locale.h"
#include "platform/memory/program_memory.h"
#include "platform/user/resources.h"
#include "platform/user/window_system.h"

int main(int argc, char** argv) {
    SetProgramHeap();
    CommandLineAnswer answer = AnswerCommandLine(argc, argv);
    if (!answer.run) {
        std::fputs(answer.output.c_str(), stdout);
        std::fputs(answer.errors.c_str(), stderr);
        return answer.status;
    }
    SetResourceTable(programResources);
    if (answer.dump) return WinMain(ProgramInstance(), nullptr, answer.commandLine.data(), SW_HIDE);
    if (!TakeTerminalLocale()) return 1;
    return RunTerminalProgram(WinMain, answer.commandLine.c_str());
}
