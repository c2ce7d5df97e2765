// Wide text into a file or a pipe on the desktop (board/desktop.h).
#include <windows.h>

#include <vector>

#include "board/desktop.h"

// On aConsole nothing has been written and the text is still the caller's to output; length counts
// UTF-16 units, so no terminator is needed.
DesktopWrite WriteWideOutsideAConsole(HANDLE out, const WCHAR* text, DWORD length) {
    DWORD mode = 0;
    if (GetConsoleMode(out, &mode)) return DesktopWrite::aConsole;
    // WideCharToMultiByte fails on a zero length, which would turn an empty text into failed.
    if (length == 0) return DesktopWrite::written;
    // Sizing pass: two Hangul syllables, 2 units, give 6 bytes.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return DesktopWrite::failed;
    std::vector<char> utf8(static_cast<std::size_t>(bytes));
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), utf8.data(), bytes, nullptr, nullptr);
    DWORD written = 0;
    // A short write also counts as failed, though part of the text is then already out.
    if (!WriteFile(out, utf8.data(), static_cast<DWORD>(bytes), &written, nullptr) ||
        written != static_cast<DWORD>(bytes))
        return DesktopWrite::failed;
    return DesktopWrite::written;
}
