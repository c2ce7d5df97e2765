// The post screen: WM_INITDIALOG, the load timer, its command table, WM_DESTROY;
// the load of the post and how the screen shows it.
#include "ui/post_screen.h"

#include "board/board_state.h"
#include "board/convert.h"
#include "scrape/post_reader.h"
#include "ui/browser_key.h"
#include "ui/narrow_text.h"
#include "ui/resources/resource.h"
#include "ui/screens.h"

namespace {

enum {
    kLoadDelay = 100,  // milliseconds from opening to the load
};

const char kTextProcessing[] = "\xC3\xB3\xB8\xAE\xC1\xDF.....";  // "처리중....."

// Shows the post text of page in text box IDC_POST_TEXT in place of whatever it held and
// gives that box the focus. After a failed transfer that left no post to read,
// the box keeps the fetch's failure text. Apart from LoadPost, so that the post
// text and its wide form take the stack only once the fetch has returned.
[[gnu::noinline]] void ReadAndShowPost(const char* page, FetchResult fetched) {
    char postText[kBufferSize];
    WCHAR wide[kBufferSize];
    int length = ReadPost(page, postText);
    HWND textBox = GetDlgItem(screens.postWindow, IDC_POST_TEXT);
    if (length > 0 || !FetchFailed(fetched))
        SetNarrowText(textBox, postText, wide);  // an empty post text empties the box
    SetFocus(textBox);
}

// The request path of the post the screen shows: the highlighted row's.
void BuildShownPostPath() { BuildPostPath(board.rowPostNumbers[board.selectedRow]); }

// Shows a progress text of the post's load in text box IDC_POST_TEXT.
void ShowPostProgress(const char* text, WCHAR* wide) {
    SetNarrowText(GetDlgItem(screens.postWindow, IDC_POST_TEXT), text, wide);
}

// Text box IDC_POST_TEXT's keys: the browser key, then the box's own.
LRESULT CALLBACK PostTextSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (TakeBrowserKey(screens.postWindow, message, wParam, BuildShownPostPath)) return 0;
    return CallWindowProcW(screens.postTextProc, window, message, wParam, lParam);
}

// Records the screen, starts the one-shot load timer, builds the soft-key bar and
// subclasses text box IDC_POST_TEXT.
void InitPostScreen(HWND dialog) {
    screens.postWindow = dialog;
    SetTimer(dialog, IDT_POST_LOAD, kLoadDelay, nullptr);
    screens.postMenuBar = CreateScreenMenuBar(dialog, IDM_POST);
    screens.postTextProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        GetDlgItem(dialog, IDC_POST_TEXT), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PostTextSubclassProc)));
}

// The screen's load: once, when the timer fires.
void LoadWhenTimerFires(HWND dialog) {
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
        // A close that reaches the screen during a load gives the load up; the
        // screen stays. (The desktop holds its close box's until the load has
        // given up and ended, and the screen then closes: board/desktop.h.)
        if (!GiveUpRunningFetch()) CloseScreen(dialog);
        break;
    }
}

}  // namespace

const FetchProfile PostFetchProfile = {
    .agentName = TEXT("HTTPTEST2"),
    .showProgress = ShowPostProgress,
    .openingText = nullptr,
    .announceBeforeSend = false,
    .closingText = kTextProcessing,
    .onConnected = nullptr,
};

void LoadPost() {
    char page[kBufferSize];
    BuildShownPostPath();
    FetchResult fetched = FetchPage(PostFetchProfile, board.requestPath, page);
    if (fetched == kFetchNotConnected) return;
    ReadAndShowPost(page, fetched);
}

INT_PTR CALLBACK PostDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        InitPostScreen(dialog);
        return FALSE;  // the text box gets the focus from LoadPost
    case WM_TIMER:
        LoadWhenTimerFires(dialog);
        return FALSE;
    case WM_COMMAND:
        PostScreenCommand(dialog, LOWORD(wParam), HIWORD(wParam));
        return FALSE;
    case WM_DESTROY:
        DestroyScreenMenuBar(screens.postMenuBar);
        return FALSE;
    }
    return FALSE;
}
