// The post screen: WM_INITDIALOG, the load timer, its command table, WM_DESTROY.
#include "ui/post_screen.h"

#include "board/board_state.h"
#include "scrape/post_reader.h"
#include "ui/resources/resource.h"
#include "ui/soft_key_bar.h"

namespace {

enum {
    kLoadDelay = 100,  // milliseconds from opening to the load
};

// Records the screen, starts the one-shot load timer and builds the soft-key bar.
void InitPostScreen(HWND dialog) {
    board.postWindow = dialog;
    SetTimer(dialog, IDT_POST_LOAD, kLoadDelay, nullptr);
    board.postMenuBar = CreateSoftKeyBar(dialog, IDM_POST);
}

// The load: once, when the timer fires.
void LoadOpenedPost(HWND dialog) {
    KillTimer(dialog, IDT_POST_LOAD);
    LoadPost();
}

// The post screen's commands: the hidden back button on BN_CLICKED only, the soft
// keys and IDOK / IDCANCEL on any notification. Every other command is ignored.
void PostScreenCommand(HWND dialog, int command, int notification) {
    switch (command) {
    case IDC_BACK_BUTTON:
        if (notification == BN_CLICKED) EndDialog(dialog, 0);
        break;
    case IDM_LEAVE:
        EndDialog(dialog, 0);
        break;
    case IDM_REFRESH:
        LoadPost();
        break;
    case IDOK:
    case IDCANCEL:
        DestroyWindow(dialog);
        break;
    }
}

}  // namespace

INT_PTR CALLBACK PostDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        InitPostScreen(dialog);
        return FALSE;  // the text box gets the focus from LoadPost
    case WM_TIMER:
        LoadOpenedPost(dialog);
        return FALSE;
    case WM_COMMAND:
        PostScreenCommand(dialog, LOWORD(wParam), HIWORD(wParam));
        return FALSE;
    case WM_DESTROY:
        DestroySoftKeyBar(board.postMenuBar);
        return FALSE;
    }
    return FALSE;
}
