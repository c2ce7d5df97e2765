// The browser key's failure on the desktop (board/desktop.h): a message box,
// as Windows programs tell that a link could not be opened.
#include <windows.h>

#include <cwchar>

#include "board/desktop.h"

namespace {

enum {
    kMessageCount = 2200,  // the text and the address (a longer one is cut)
};

// "The browser could not be started.", the address below it.
constexpr const wchar_t* kNoBrowser =
    L"\uBE0C\uB77C\uC6B0\uC800\uB97C \uC2DC\uC791\uD558\uC9C0 \uBABB\uD588\uC2B5\uB2C8\uB2E4.";  // 브라우저를 시작하지 못했습니다.
constexpr const wchar_t* kProgramTitle = L"Pocket Quenvale";

}  // namespace

void SayNoBrowserStarted(HWND owner, const WCHAR* address) {
    wchar_t text[kMessageCount];
    std::swprintf(text, kMessageCount, L"%ls\r\n\r\n%ls", kNoBrowser, address);
    MessageBoxW(owner, text, kProgramTitle, MB_OK | MB_ICONWARNING);
}
