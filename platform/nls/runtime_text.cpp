// The runtime's mbstowcs and wcstombs for wide text: code page 949 and UTF-16.
#include <cstring>

#include <wcrt.h>

#include "common/convert_core.h"

// A null destination counts the units the whole text needs (count is then ignored).
std::size_t mbstowcs(WCHAR* destination, const char* source, std::size_t count) {
    if (!source) return 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(source);
    const nls::Converted result =
        nls::Cp949ToUtf16(bytes, std::strlen(source), destination, destination ? count : 0);
    if (destination && result.length < count) destination[result.length] = 0;
    return result.length;
}

// A null destination counts the bytes the whole text needs (count is then ignored).
std::size_t wcstombs(char* destination, const WCHAR* source, std::size_t count) {
    if (!source) return 0;
    std::size_t length = 0;
    while (source[length] != 0) ++length;
    auto* bytes = reinterpret_cast<unsigned char*>(destination);
    const nls::Converted result =
        nls::Utf16ToCp949(source, length, bytes, destination ? count : 0, nls::kQuestionMark, nullptr);
    if (destination && result.length < count) destination[result.length] = 0;
    return result.length;
}
