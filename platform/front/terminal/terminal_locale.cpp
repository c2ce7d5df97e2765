/*
 * Settles the process's character encoding: the codeset in force after setlocale decides, and the
 * fallback replaces LC_CTYPE alone, leaving the other categories as the first call set them.
 */
#include "platform/front/terminal/terminal_locale.h"

#include <clocale>
#include <cstdio>
#include <cstring>

#include "platform/sys/terminal_calls.h"

namespace {

bool IsUtf8(const char* codeset) {
    return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

}  // namespace

bool TakeUtf8Locale() {
    // A failure here changes nothing, and the codeset check still decides.
    terminalCalls.setlocale(LC_ALL, "");
    if (IsUtf8(terminalCalls.localeCodeset())) return true;
    if (terminalCalls.setlocale(LC_CTYPE, "C.UTF-8") != nullptr && IsUtf8(terminalCalls.localeCodeset())) {
        std::fprintf(stderr, "pocket-quenvale: the locale is not UTF-8; using C.UTF-8 for characters\n");
        return true;
    }
    std::fprintf(stderr, "pocket-quenvale: needs a UTF-8 locale, and neither the one set nor C.UTF-8 is\n");
    return false;
}
