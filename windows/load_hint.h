// What a screen's title bar carries after its caption while a load runs on the
// desktop: how to give the load up, in the words of the terminal's bottom line.
// The test driver reads it too, to know a load is under way.
#pragma once

#include <windows.h>

#include <cwchar>

inline constexpr wchar_t kLoadHint[] = L"  \u2014 Esc \uC911\uC9C0";  // "  — Esc 중지"

// Whether caption is a screen's while a load runs.
inline bool CaptionSaysLoading(const wchar_t* caption) {
    const std::size_t length = std::wcslen(caption), hint = std::wcslen(kLoadHint);
    return length >= hint && std::wcscmp(caption + length - hint, kLoadHint) == 0;
}

// The program's (windows/beside_the_screen.cpp): while a load runs on screen,
// its caption is cut to leave the hint whole at the title bar's width now (a
// screen made larger or smaller calls it again).
void RefitLoadHint(HWND screen);
