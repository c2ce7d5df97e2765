// The start screen: WM_INITDIALOG, its command table, WM_DESTROY; OpenBoard and
// the board ID it stores.
#include "ui/start_screen.h"

#include <cstring>
#include <string>

#include "board/board_state.h"
#include "board/convert.h"
#include "ui/list_screen.h"
#include "ui/resources/resource.h"
#include "ui/screens.h"

namespace {

// Records the screen, builds its soft-key bar and subclasses board ID box IDC_BOARD_ID.
// With a board ID from the command line, puts it in the box and posts the left
// soft key's command, which opens the board once the screen runs.
void InitStartScreen(HWND dialog) {
    screens.startWindow = dialog;
    screens.startMenuBar = CreateScreenMenuBar(dialog, IDM_START);
    screens.startEditProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        GetDlgItem(dialog, IDC_BOARD_ID), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StartEditSubclassProc)));
    if (screens.openingBoard[0] == 0) return;
    SetDlgItemTextW(dialog, IDC_BOARD_ID, screens.openingBoard);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDM_OPEN_BOARD, 0), 0);
}

// The start screen's commands: the start button on BN_CLICKED only, the soft keys
// and IDOK / IDCANCEL on any notification. Every other command is ignored.
void StartScreenCommand(HWND dialog, int command, int notification) {
    switch (command) {
    case IDC_START_BUTTON:
        if (notification == BN_CLICKED) OpenBoard(dialog);
        break;
    case IDM_OPEN_BOARD:
        OpenBoard(dialog);
        break;
    case IDM_LEAVE:
    case IDOK:
    case IDCANCEL:
        CloseScreen(dialog);
        break;
    }
}

// Destroys the screen's own bar and ends the program's message loop with exit value 0.
void CloseStartScreen() {
    DestroyScreenMenuBar(screens.startMenuBar);
    PostQuitMessage(0);
}

}  // namespace

INT_PTR CALLBACK StartDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        InitStartScreen(dialog);
        return FALSE;  // no initial focus from the dialog manager
    case WM_COMMAND:
        StartScreenCommand(dialog, LOWORD(wParam), HIWORD(wParam));
        return FALSE;
    case WM_DESTROY:
        CloseStartScreen();
        return FALSE;
    }
    return FALSE;
}

LRESULT CALLBACK StartEditSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && wParam == VK_RETURN) {
        OpenBoard(screens.startWindow);
        if (!kBoardIdBoxTakesEnter) return 0;
    }
    LRESULT result = CallWindowProcW(screens.startEditProc, window, message, wParam, lParam);
    return message == WM_GETDLGCODE ? WantEnterKey(result, lParam) : result;
}

void OpenBoard(HWND owner) {
    WCHAR wide[kBoardIdReadCount];
    wide[0] = 0;
    GetDlgItemTextW(screens.startWindow, IDC_BOARD_ID, wide, kBoardIdReadCount);
    StoreTypedBoardId(wide);
    RunDialog(IDD_LIST, owner, ListDialogProc);
}

void TakeOpeningBoard(const WCHAR* boardId) {
    int kept = 0;
    while (boardId != nullptr && boardId[kept] != 0 && kept < kBoardIdReadCount - 1) {
        screens.openingBoard[kept] = boardId[kept];
        ++kept;
    }
    screens.openingBoard[kept] = 0;
}

void StoreTypedBoardId(const WCHAR* typed) {
    WCHAR read[kBoardIdReadCount];
    int length = 0;
    while (typed[length] != 0 && length < kBoardIdReadCount - 1) {
        read[length] = typed[length];
        ++length;
    }
    read[length] = 0;
    char narrow[2 * kBoardIdReadCount + 1];
    narrow[0] = 0;
    WideToNarrow(narrow, read);
    StoreBoardId(narrow);
}

void StoreBoardId(const char* narrow) {
    int length = FitToCharacters(narrow, static_cast<int>(std::strlen(narrow)), kBoardIdSize - 1);
    std::memcpy(board.boardId, narrow, static_cast<std::size_t>(length));
    board.boardId[length] = 0;
}
