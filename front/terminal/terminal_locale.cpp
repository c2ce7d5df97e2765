#include "front/terminal/terminal_locale.h"

#include <clocale>
#include <cstdio>
#include <cstring>

#include "front/terminal/terminal_calls.h"

namespace {

bool IsUtf8(const char* codeset) {
    return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// The C locale's encoding, as the C library names it: plain ASCII, which no
// terminal of a user who reads Korean is set to.
bool IsPlainAscii(const char* codeset) {
    return codeset == nullptr || std::strcmp(codeset, "ANSI_X3.4-1968") == 0 ||
           std::strcmp(codeset, "US-ASCII") == 0 || std::strcmp(codeset, "ASCII") == 0;
}

}  // namespace

bool TakeTerminalLocale() {
    terminalCalls.setlocale(LC_ALL, "");
    if (!IsPlainAscii(terminalCalls.localeCodeset())) return true;
    if (terminalCalls.setlocale(LC_CTYPE, "C.UTF-8") != nullptr && IsUtf8(terminalCalls.localeCodeset())) {
        std::fprintf(stderr, "pocket-quenvale: the locale names no encoding; using C.UTF-8 for characters\n");
        return true;
    }
    std::fprintf(stderr, "pocket-quenvale: the locale names no encoding, and C.UTF-8 is not there\n");
    return false;
}

bool LocaleIsUtf8() { return IsUtf8(terminalCalls.localeCodeset()); }
