#include "ui/winmain.h"

#include <aygshell.h>

#include "board/board_state.h"
#include "ui/dialog_run.h"
#include "ui/resources/resource.h"
#include "ui/start_screen.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    board.instance = instance;
    SHInitExtraControls();
    RunDialog(IDD_START, nullptr, StartDialogProc);
    return 0;
}
