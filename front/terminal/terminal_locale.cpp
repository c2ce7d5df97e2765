#include "front/terminal/terminal_locale.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "front/terminal/terminal_calls.h"
#include "platform/sys/sys.h"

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

// The locale the environment names for characters, as the C library reads it:
// LC_ALL, else LC_CTYPE, else LANG (the first one set and not empty); "" when none.
const char* NamedLocale() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = sys.environmentValue(name);
        if (value != nullptr && *value != 0) return value;
    }
    return "";
}

}  // namespace

bool TakeTerminalLocale() {
    if (terminalCalls.setlocale(LC_ALL, "") == nullptr) {
        // The environment names a locale this system does not have: said as such.
        const char* named = NamedLocale();
        if (terminalCalls.setlocale(LC_CTYPE, "C.UTF-8") != nullptr && IsUtf8(terminalCalls.localeCodeset())) {
            std::fprintf(stderr, "pocket-quenvale: the locale %s is not installed; using C.UTF-8 for characters\n",
                         named);
            return true;
        }
        std::fprintf(stderr, "pocket-quenvale: the locale %s is not installed, and C.UTF-8 is not there\n", named);
        return false;
    }
    if (!IsPlainAscii(terminalCalls.localeCodeset())) return true;
    if (terminalCalls.setlocale(LC_CTYPE, "C.UTF-8") != nullptr && IsUtf8(terminalCalls.localeCodeset())) {
        std::fprintf(stderr, "pocket-quenvale: the locale names no encoding; using C.UTF-8 for characters\n");
        return true;
    }
    std::fprintf(stderr, "pocket-quenvale: the locale names no encoding, and C.UTF-8 is not there\n");
    return false;
}

bool LocaleIsUtf8() { return IsUtf8(terminalCalls.localeCodeset()); }
