// The browser key: the page's address handed to the shell.
#include "ui/browser_key.h"

#include "board/board_state.h"
#include "board/buffer_size.h"
#include "board/desktop.h"
#include "board/fetch.h"

namespace {

enum {
    kOpenKey = 'O',         // with Control
    kOpenCharacter = 0x0F,  // what Ctrl+O types
};

// Opens the board host's page at path in the user's browser. When none starts
// (ShellExecuteW's result 32 or less), the desktop says so in a message box of
// its own, as a Windows program does; elsewhere nothing is shown.
void OpenInBrowser(HWND owner, const char* path) {
    WCHAR address[kBufferSize];
    if (!BuildPageAddress(path, address, kBufferSize)) return;
    HINSTANCE started = ShellExecuteW(owner, TEXT("open"), address, nullptr, nullptr, SW_SHOWNORMAL);
    if (reinterpret_cast<INT_PTR>(started) > 32) return;
    if constexpr (kDesktopWindows) SayNoBrowserStarted(owner, address);
}

}  // namespace

bool TakeBrowserKey(HWND owner, UINT message, WPARAM wParam, void (*buildPath)()) {
    if (message == WM_CHAR && wParam == kOpenCharacter) return true;
    if (message != WM_KEYDOWN || wParam != kOpenKey || GetKeyState(VK_CONTROL) >= 0) return false;
    buildPath();
    OpenInBrowser(owner, board.requestPath);
    return true;
}
