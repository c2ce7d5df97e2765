// Conversions between the tests' texts: UTF-8 (the wire, the sample board's
// models), code page 949 (what the readers see) and UTF-16 (what controls show),
// through the program's own conversions.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "board/convert.h"
#include "board/board_state.h"

namespace textforms {

// A body as the fetch leaves it: its first 64999 bytes, converted to code page 949.
inline std::string FetchedForm(const std::string& utf8) {
    std::vector<char> page(kBufferSize, '\0');
    utf8.copy(page.data(), kBufferSize - 1);
    Utf8ToNarrowInPlace(page.data());
    return std::string(page.data());
}

inline std::u16string WideOfUtf8(const std::string& utf8) {
    if (utf8.empty()) return u"";
    int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::u16string wide(static_cast<std::size_t>(units), u'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), units);
    return wide;
}

inline std::u16string WideOfNarrow(const std::string& ansi) {
    std::vector<WCHAR> wide(ansi.size() + 1, 0);
    NarrowToWide(wide.data(), ansi.c_str());
    return std::u16string(wide.data());
}

inline std::string Utf8OfWide(const std::u16string& wide) {
    if (wide.empty()) return "";
    int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                    nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), bytes,
                        nullptr, nullptr);
    return utf8;
}

// Code page 949 text as UTF-8, for the wire.
inline std::string Utf8OfNarrow(const std::string& narrow) { return Utf8OfWide(WideOfNarrow(narrow)); }

// UTF-8 text in code page 949.
inline std::string NarrowOfUtf8(const std::string& utf8) { return FetchedForm(utf8); }

}  // namespace textforms
