// The browser key: the page's address handed to the shell.
#include "ui/browser_key.h"

#include "board/board_state.h"
#include "board/buffer_size.h"
#include "board/fetch.h"

namespace {

enum {
    kOpenKey = 'O',         // with Control
    kOpenCharacter = 0x0F,  // what Ctrl+O types
};

// Opens the board host's page at path in the user's browser; nothing happens
// when no browser starts.
void OpenInBrowser(HWND owner, const char* path) {
    WCHAR address[kBufferSize];
    if (!BuildPageAddress(path, address, kBufferSize)) return;
    ShellExecuteW(owner, TEXT("open"), address, nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

bool TakeBrowserKey(HWND owner, UINT message, WPARAM wParam, void (*buildPath)()) {
    if (message == WM_CHAR && wParam == kOpenCharacter) return true;
    if (message != WM_KEYDOWN || wParam != kOpenKey || GetKeyState(VK_CONTROL) >= 0) return false;
    buildPath();
    OpenInBrowser(owner, board.requestPath);
    return true;
}
