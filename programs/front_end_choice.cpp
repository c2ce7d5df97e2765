// The reader's front end, by its arguments and TERM (front_end_choice.h).
#include "programs/front_end_choice.h"

#include <cstring>

// Makes one pass over the arguments, taking out --lines and keeping the rest, then looks at TERM
// only when --lines was not given.
FrontEndChoice ChooseFrontEnd(int argc, const char* const* argv, const char* term) {
    FrontEndChoice choice;
    bool options = true;
    for (int i = 0; i < argc; ++i) {
        // The "--" itself is still kept below, and a --lines after it passes through as an
        // ordinary argument.
        if (i > 0 && options && std::strcmp(argv[i], "--") == 0) options = false;
        if (i > 0 && options && std::strcmp(argv[i], "--lines") == 0) {
            choice.lines = true;
            continue;
        }
        // Only the pointer is stored, so argv must outlive the returned choice.
        choice.arguments.push_back(argv[i]);
    }
    if (choice.lines) return choice;
    if (term == nullptr || *term == 0) {
        choice.lines = true;
        choice.note = "pocket-quenvale: TERM is not set; the screens are read out in lines (--lines)";
    } else if (std::strcmp(term, "dumb") == 0) {
        choice.lines = true;
        choice.note = "pocket-quenvale: TERM=dumb cannot move its cursor; the screens are read out in lines (--lines)";
    }
    return choice;
}
