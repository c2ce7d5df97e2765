// WinMain's command line, made from a process's arguments.
#include "programs/command_line.h"

#include "common/utf8.h"

// Converts each argument after argv[0] to UTF-16 and appends it in quotes, so an empty one still
// shows, as "".
bool CommandLineOfArguments(int argc, const char* const* argv, std::u16string* line) {
    line->clear();
    for (int i = 1; i < argc; ++i) {
        std::u16string argument;
        if (!nls::Utf16FromUtf8(argv[i], &argument)) return false;
        if (i > 1) *line += u' ';
        *line += u'"';
        for (char16_t unit : argument) {
            // The unit itself follows, so a"b ends up as "a""b".
            if (unit == u'"') *line += u'"';
            *line += unit;
        }
        *line += u'"';
    }
    return true;
}
