// The list screen: WM_INITDIALOG, the load timer, its command table, WM_DESTROY;
// the highlighted row's fields; OpenSelectedPost.
#include "ui/list_screen.h"

#include "board/board_state.h"
#include "board/convert.h"
#include "board/fetch.h"
#include "scrape/list_reader.h"
#include "ui/dialog_run.h"
#include "ui/enter_key.h"
#include "ui/post_screen.h"
#include "ui/resources/resource.h"
#include "ui/soft_key_bar.h"

namespace {

enum {
    kLoadDelay = 100,  // milliseconds from opening to the first load
};

// Records the screen, starts the one-shot load timer, builds the soft-key bar and
// subclasses list box 1007.
void InitListScreen(HWND dialog) {
    board.listWindow = dialog;
    SetTimer(dialog, IDT_LIST_LOAD, kLoadDelay, nullptr);
    board.listMenuBar = CreateSoftKeyBar(dialog, IDM_LIST);
    board.listBoxProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        GetDlgItem(dialog, IDC_LIST_ROWS), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListBoxSubclassProc)));
}

// The first load: once, when the timer fires.
void LoadFirstPage(HWND dialog) {
    KillTimer(dialog, IDT_LIST_LOAD);
    LoadListPage();
}

void GoToFirstPage() {
    board.pageNumber = kFirstPage;
    LoadListPage();
}

void GoToNextPage() {
    if (board.pageNumber >= kLastPage) return;
    ++board.pageNumber;
    LoadListPage();
}

void GoToPreviousPage() {
    if (board.pageNumber <= kFirstPage) return;
    --board.pageNumber;
    LoadListPage();
}

// The highlighted row of list box 1007 of screen window, or -1 when there is none.
int HighlightedRow(HWND window) {
    return static_cast<int>(SendMessageW(GetDlgItem(window, IDC_LIST_ROWS), LB_GETCURSEL, 0, 0));
}

// Whether row is a row of the tables that the last load filled.
bool IsStoredRow(int row) { return row >= 0 && row < board.rowCount; }

// LBN_SELCHANGE: selectedRow takes the selection; a highlighted row shows its
// number (unsigned) in field 1008 and its author in field 1009, through author.
void ShowHighlightedRow(HWND dialog, WCHAR* author) {
    int row = HighlightedRow(dialog);
    board.selectedRow = row;
    if (!IsStoredRow(row)) return;
    SetDlgItemInt(dialog, IDC_ROW_NUMBER, static_cast<UINT>(board.rowNumbers[row]), FALSE);
    author[0] = 0;
    AnsiToWide(author, board.rowAuthors[row]);
    SetDlgItemTextW(dialog, IDC_ROW_AUTHOR, author);
}

// List box 1007's notifications: a selection change and a double tap; others are ignored.
void ListBoxNotification(HWND dialog, int notification, WCHAR* author) {
    if (notification == LBN_SELCHANGE) ShowHighlightedRow(dialog, author);
    if (notification == LBN_DBLCLK) OpenSelectedPost(dialog);
}

// The list screen's commands: buttons on BN_CLICKED only, menu and soft-key
// commands and IDOK / IDCANCEL on any notification. Every other command is ignored.
void ListScreenCommand(HWND dialog, int command, int notification, WCHAR* author) {
    bool clicked = notification == BN_CLICKED;
    switch (command) {
    case IDM_LEAVE:
        EndDialog(dialog, 0);
        break;
    case IDM_FIRST_PAGE:
        GoToFirstPage();
        break;
    case IDC_FIRST_PAGE_BUTTON:
        if (clicked) GoToFirstPage();
        break;
    case IDM_REFRESH:
        LoadListPage();
        break;
    case IDC_REFRESH_BUTTON:
        if (clicked) LoadListPage();
        break;
    case IDM_NEXT_PAGE:
        GoToNextPage();
        break;
    case IDC_NEXT_PAGE:
        if (clicked) GoToNextPage();
        break;
    case IDC_PREVIOUS_PAGE:
        if (clicked) GoToPreviousPage();
        break;
    case IDC_LIST_ROWS:
        ListBoxNotification(dialog, notification, author);
        break;
    case IDOK:
    case IDCANCEL:
        DestroyWindow(dialog);
        break;
    }
}

}  // namespace

INT_PTR CALLBACK ListDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    WCHAR author[kPageSize];  // a highlighted row's author, for field 1009
    switch (message) {
    case WM_INITDIALOG:
        InitListScreen(dialog);
        return TRUE;  // the dialog manager focuses the list box
    case WM_TIMER:
        LoadFirstPage(dialog);
        return FALSE;
    case WM_COMMAND:
        ListScreenCommand(dialog, LOWORD(wParam), HIWORD(wParam), author);
        return FALSE;
    case WM_DESTROY:
        DestroySoftKeyBar(board.listMenuBar);
        return FALSE;
    }
    return FALSE;
}

LRESULT CALLBACK ListBoxSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && wParam == VK_RETURN) OpenSelectedPost(board.listWindow);
    LRESULT result = CallWindowProcW(board.listBoxProc, window, message, wParam, lParam);
    return message == WM_GETDLGCODE ? WantEnterKey(result, lParam) : result;
}

void OpenSelectedPost(HWND owner) {
    int row = HighlightedRow(board.listWindow);
    board.selectedRow = row;
    if (!IsStoredRow(row)) return;
    RunDialog(IDD_POST, owner, PostDialogProc);
}
