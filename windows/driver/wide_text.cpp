// The driver's wide texts as UTF-8.
#include "windows/driver/wide_text.h"

#include <windows.h>

std::string Utf8(const std::wstring& text) {
    // WideCharToMultiByte fails on a length of 0, so empty text returns here.
    if (text.empty()) return {};
    // This first call only measures; with the length given, no closing NUL is counted: two Hangul
    // syllables make 6 bytes.
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                   nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}
