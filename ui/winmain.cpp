// The program's entry procedure.
#include <windows.h>

#include <aygshell.h>

#include "board/fetch.h"
#include "ui/dump.h"
#include "ui/program_entry.h"
#include "ui/program_options.h"
#include "ui/resources/resource.h"
#include "ui/screens.h"
#include "ui/start_screen.h"

// Keeps the instance and reads the command line's options. For the reader: keeps
// the board ID they give, names the board host to the HTTP layer, prepares the
// shell's extra controls and runs the start screen until it closes, and returns
// 0, the exit code. A dump runs instead and
// gives its status; the help, the version and a refusal give theirs.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    screens.instance = instance;
    ProgramOptions options = ReadProgramOptions(commandLine);
    if (options.task == ProgramTask::Answered) return options.status;
    if (options.task == ProgramTask::Dump) return RunDump(options.dumpWords, options.dumpCount);
    TakeOpeningBoard(options.board);
    AnnounceBoardHost();
    SHInitExtraControls();
    RunDialog(IDD_START, nullptr, StartDialogProc);
    return 0;
}
