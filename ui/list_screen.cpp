// The list screen: WM_INITDIALOG, the load timer, its command table, WM_DESTROY;
// the load of a list page and how the screen shows it; the highlighted row's
// fields; OpenSelectedPost.
#include "ui/list_screen.h"

#include <cstring>

#include "board/board_state.h"
#include "board/convert.h"
#include "scrape/list_reader.h"
#include "ui/browser_key.h"
#include "ui/narrow_text.h"
#include "ui/page_keys.h"
#include "ui/post_screen.h"
#include "ui/resources/resource.h"
#include "ui/screens.h"

namespace {

enum {
    kLoadDelay = 100,  // milliseconds from opening to the first load
};

const char kTextOpening[] = "\xB4\xD9\xBF\xEE\xB7\xCE\xB5\xE5 \xC1\xDF..... ";  // "다운로드 중..... "
const char kTextDone[] = "\xBF\xCF\xB7\xE1";                                   // "완료"
// "갤러리를 읽어들이지 못했습니다" (the board could not be read): the title line of a
// page without a title.
const char kTextFailure[] =
    "\xB0\xB6\xB7\xAF\xB8\xAE\xB8\xA6 \xC0\xD0\xBE\xEE\xB5\xE9\xC0\xCC\xC1\xF6 "
    "\xB8\xF8\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9";

// The list fetch's step once connected: starts the row tables over and empties the
// list: rowCount 0, static IDC_PAGE_NUMBER shows pageNumber, list box IDC_LIST_ROWS emptied (its
// selection goes with its entries).
void ClearListScreen() {
    board.rowCount = 0;
    SetDlgItemInt(screens.listWindow, IDC_PAGE_NUMBER, static_cast<UINT>(board.pageNumber), FALSE);
    SendMessageW(GetDlgItem(screens.listWindow, IDC_LIST_ROWS), LB_RESETCONTENT, 0, 0);
}

// Shows a progress text of the list's load in static IDC_LIST_STATUS.
void ShowListProgress(const char* text, WCHAR* wide) {
    SetNarrowText(GetDlgItem(screens.listWindow, IDC_LIST_STATUS), text, wide);
}

// Reads page and shows what it holds. Apart from LoadListPage, so that the list
// read and its wide text take the stack only once the fetch has returned.
[[gnu::noinline]] void ReadAndShowListPage(const char* page) {
    ListPage list;
    ReadListPage(page, &list);
    ShowListPage(list);
}

// Records the screen, starts the one-shot load timer, builds the soft-key bar and
// subclasses list box IDC_LIST_ROWS.
void InitListScreen(HWND dialog) {
    screens.listWindow = dialog;
    SetTimer(dialog, IDT_LIST_LOAD, kLoadDelay, nullptr);
    screens.listMenuBar = CreateScreenMenuBar(dialog, IDM_LIST);
    screens.listBoxProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        GetDlgItem(dialog, IDC_LIST_ROWS), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListBoxSubclassProc)));
}

// The screen's first load, of page pageNumber: once, when the timer fires.
void LoadWhenTimerFires(HWND dialog) {
    KillTimer(dialog, IDT_LIST_LOAD);
    LoadListPage();
}

void GoToFirstPage() {
    board.pageNumber = kFirstPage;
    LoadListPage();
}

// A page beyond pages 1 to 10 is asked for: nothing changes, and the user is
// told that the key could do nothing there.
void SayNoSuchPage() { MessageBeep(MB_OK); }

void GoToNextPage() {
    if (board.pageNumber >= kLastPage) return SayNoSuchPage();
    ++board.pageNumber;
    LoadListPage();
}

void GoToPreviousPage() {
    if (board.pageNumber <= kFirstPage) return SayNoSuchPage();
    --board.pageNumber;
    LoadListPage();
}

// The highlighted row of list box IDC_LIST_ROWS of screen window, or -1 when there is none.
int HighlightedRow(HWND window) {
    return static_cast<int>(SendMessageW(GetDlgItem(window, IDC_LIST_ROWS), LB_GETCURSEL, 0, 0));
}

// Whether row is a row of the tables that the last load filled.
bool IsStoredRow(int row) { return row >= 0 && row < board.rowCount; }

// LBN_SELCHANGE: selectedRow takes the selection; a highlighted row shows its
// number (unsigned) in field IDC_ROW_NUMBER and its author in field IDC_ROW_AUTHOR, through author.
void ShowHighlightedRow(HWND dialog, WCHAR* author) {
    int row = HighlightedRow(dialog);
    board.selectedRow = row;
    if (!IsStoredRow(row)) return;
    SetDlgItemInt(dialog, IDC_ROW_NUMBER, static_cast<UINT>(board.rowNumbers[row]), FALSE);
    SetNarrowText(GetDlgItem(dialog, IDC_ROW_AUTHOR), board.rowAuthors[row], author);
}

// List box IDC_LIST_ROWS's notifications: a selection change and a double tap; others are ignored.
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
        // A close that reaches the screen during a load gives the load up; the
        // screen stays. (The desktop holds its close box's until the load has
        // given up and ended, and the screen then closes: board/desktop.h.)
        if (!GiveUpRunningFetch()) CloseScreen(dialog);
        break;
    }
}

}  // namespace

const FetchProfile ListFetchProfile = {
    .agentName = TEXT("HTTPTEST"),
    .showProgress = ShowListProgress,
    .openingText = kTextOpening,
    .announceBeforeSend = true,
    .closingText = kTextDone,
    .onConnected = ClearListScreen,
};

void ShowListPage(const ListPage& list) {
    WCHAR wide[kBufferSize];
    HWND listWindow = screens.listWindow;
    if (list.title == nullptr) {
        SetNarrowText(GetDlgItem(listWindow, IDC_LIST_TITLE), kTextFailure, wide);
        return;
    }
    WidenText(list.title, wide);
    SetWindowTextW(listWindow, wide);
    SetWindowTextW(GetDlgItem(listWindow, IDC_LIST_TITLE), wide);

    HWND listBox = GetDlgItem(listWindow, IDC_LIST_ROWS);
    for (int i = 0; i < list.rowCount; ++i) {
        // The tables have room for 50 rows; a load that started at row 0 never
        // comes near, and nothing is ever written past them.
        if (board.rowCount < 0 || board.rowCount >= kRowSlots) return;
        const ListRow& read = list.rows[i];
        int row = board.rowCount;
        board.rowNumbers[row] = read.number;
        board.rowPostNumbers[row] = read.postNumber;
        std::memcpy(board.rowAuthors[row], read.author, std::strlen(read.author) + 1);
        SendMessageW(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WidenText(read.title, wide)));
        board.rowCount = row + 1;
    }
}

void LoadListPage() {
    char page[kBufferSize];
    BuildListPath();
    if (FetchPage(ListFetchProfile, board.requestPath, page) == kFetchNotConnected) return;
    ReadAndShowListPage(page);
}

INT_PTR CALLBACK ListDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    WCHAR author[kBufferSize];  // a highlighted row's author, for field IDC_ROW_AUTHOR
    switch (message) {
    case WM_INITDIALOG:
        InitListScreen(dialog);
        return TRUE;  // the dialog manager focuses the list box
    case WM_TIMER:
        LoadWhenTimerFires(dialog);
        return FALSE;
    case WM_COMMAND:
        ListScreenCommand(dialog, LOWORD(wParam), HIWORD(wParam), author);
        return FALSE;
    case WM_DESTROY:
        DestroyScreenMenuBar(screens.listMenuBar);
        return FALSE;
    }
    return FALSE;
}

LRESULT CALLBACK ListBoxSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && wParam == VK_RETURN) OpenSelectedPost(screens.listWindow);
    if (TakeBrowserKey(screens.listWindow, message, wParam, BuildListPath)) return 0;
    if (TakePageKey(screens.listWindow, message, wParam)) return 0;
    LRESULT result = CallWindowProcW(screens.listBoxProc, window, message, wParam, lParam);
    return message == WM_GETDLGCODE ? WantEnterKey(result, lParam) : result;
}

void OpenSelectedPost(HWND owner) {
    int row = HighlightedRow(screens.listWindow);
    board.selectedRow = row;
    if (!IsStoredRow(row)) return;
    RunDialog(IDD_POST, owner, PostDialogProc);
}
