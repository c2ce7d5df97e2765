// The process entry of the terminal program: the program's resources, then
// WinMain under the terminal front end, or the line reader (front_end_choice.h),
// given the arguments as its command line (the program reads its options from
// it, and the terminal front end takes the terminal only when a screen is
// first shown); its result is the exit status. Before
// anything, closed standard descriptors are opened on /dev/null and SIGPIPE is
// ignored: a closed output is an error the program reports, not its end.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "front/lines/lines.h"
#include "front/terminal/terminal.h"
#include "front/terminal/terminal_signals.h"
#include "platform/memory/program_memory.h"
#include "platform/user/layer_calls.h"
#include "platform/user/resources.h"
#include "programs/command_line.h"
#include "programs/front_end_choice.h"
#include "programs/standard_descriptors.h"

int main(int argc, char** argv) {
    OpenClosedStandardDescriptors();
    IgnoreBrokenPipes();
    SetProgramHeap();
    const FrontEndChoice choice = ChooseFrontEnd(argc, argv, std::getenv("TERM"));
    std::u16string commandLine;
    if (!CommandLineOfArguments(static_cast<int>(choice.arguments.size()), choice.arguments.data(), &commandLine)) {
        const char* name = argc > 0 && argv[0] != nullptr ? std::strrchr(argv[0], '/') : nullptr;
        name = name != nullptr ? name + 1 : argc > 0 && argv[0] != nullptr ? argv[0] : "";
        std::fprintf(stderr, "%s: an argument is not UTF-8\n", name);
        return 2;
    }
    SetResourceTable(programResources);
    if (choice.lines) return RunLinesProgram(WinMain, commandLine.c_str(), choice.note);
    return RunTerminalProgram(WinMain, commandLine.c_str());
}
