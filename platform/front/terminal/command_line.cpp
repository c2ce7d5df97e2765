// The terminal program's command line.
#include "platform/front/terminal/command_line.h"

#include <cstring>

#include "platform/front/terminal/terminal_keys.h"
#include "platform/nls/utf8.h"

// The version comes from the build (CMake's project version), its one source.
#ifndef PQV_VERSION
#error "PQV_VERSION is set by the build"
#endif

// The key list is spliced in from KeyHelpText, so the keys are described in one place only. The
// usage lines are repeated in AnswerCommandLine's error text and have to be changed together with
// these.
std::string HelpText() {
    return "Usage: pocket-quenvale [BOARD | --help | --version]\n"
           "       pocket-quenvale --dump BOARD [--page N | --post NUMBER] [--json]\n"
           "\n"
           "A reader for the Quenvale board site, in this terminal: type a board ID, browse\n"
           "list pages 1 to 10, and open a post as plain text. With BOARD, the reader starts\n"
           "with it in the board ID box and opens its list at once. With --dump, it prints\n"
           "list page N (1 to 10, default 1) of BOARD, or the post NUMBER, as UTF-8 text\n"
           "without a terminal: the list's caption, then POST<TAB>NUMBER<TAB>AUTHOR<TAB>TITLE\n"
           "a row (POST the post's own number, which --post takes; NUMBER the one the list\n"
           "shows), or the post's text; --json prints one JSON object instead. Status:\n"
           "  0  the page came whole and was read\n"
           "  1  the output could not be written\n"
           "  2  bad arguments\n"
           "  3  no connection, or the transfer failed before the page's end (what came\n"
           "     is printed)\n"
           "  4  the page holds no list (the list screen's failure message) or no post\n"
           "Each but 0 says what happened in one line on standard error.\n"
           "\n"
           "Keys:\n" +
           KeyHelpText() +
           "\n"
           "Environment:\n"
           "  http_proxy, no_proxy    how the board host is reached\n"
           "  NO_COLOR                no colours: reverse video and bold only\n"
           "  PQV_AMBIGUOUS_WIDTH     1 or 2: cells the terminal gives characters such as\n"
           "                          \xe2\x94\x81 and \xe2\x96\xb7 (measured at start otherwise)\n"
           "\n"
           "The screens are in the locale's encoding: UTF-8, or another such as\n"
           "ko_KR.EUC-KR (what it lacks shows as \"?\"); the C locale gets C.UTF-8.\n";
}

// The answer starts as run false and status 0, so the help and version branches only fill output,
// while each refusal must set status 2 itself. The order matters: --dump is taken before the board
// ID is looked for, because it accepts further arguments.
CommandLineAnswer AnswerCommandLine(int argc, const char* const* argv) {
    CommandLineAnswer answer;
    // This also covers an argc of 0, and keeps argv[1] from being read when there is no argument.
    if (argc <= 1) {
        answer.run = true;
        return answer;
    }
    const char* first = argv[1];
    // The option counts only when it stands alone: "--help abc" has argc 3, passes every branch
    // and is refused, with --help named as the unexpected argument.
    if (argc == 2 && (std::strcmp(first, "--help") == 0 || std::strcmp(first, "-h") == 0)) {
        answer.output = HelpText();
        return answer;
    }
    if (argc == 2 && (std::strcmp(first, "--version") == 0 || std::strcmp(first, "-V") == 0)) {
        // The literals are joined at compile time, so PQV_VERSION must be defined as a quoted
        // string.
        answer.output = "pocket-quenvale " PQV_VERSION "\n";
        return answer;
    }
    if (std::strcmp(first, "--dump") == 0) {
        // The help asked for among the dump's options, before a "--".
        for (int i = 2; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
            // "--dump abc -h" prints the help, but "--dump -- -h" passes -h on as an argument.
            if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
                answer.output = HelpText();
                return answer;
            }
        }
        answer.commandLine = u"--dump";
        for (int i = 2; i < argc; ++i) {
            std::u16string argument;
            if (!nls::Utf16FromUtf8(argv[i], &argument)) {
                // run is still false here, so the partly built command line is never used.
                answer.status = 2;
                answer.errors = "pocket-quenvale: an argument is not UTF-8\n";
                return answer;
            }
            // Each argument gets its own quotes, so spaces inside it do not split it and an empty
            // one still counts: a"b becomes "a""b", and an empty argument becomes "".
            answer.commandLine += u" \"";
            for (char16_t unit : argument) {
                if (unit == u'"') answer.commandLine += u'"';
                answer.commandLine += unit;
            }
            answer.commandLine += u'"';
        }
        answer.run = true;
        answer.dump = true;
        return answer;
    }
    // BOARD, or "--" BOARD for one that begins with '-'.
    const int boardAt = std::strcmp(first, "--") == 0 ? 2 : 1;
    // After "--" anything is a board ID, so "-- -abc" opens -abc while "-abc" alone is refused. An
    // empty first argument does not begin with '-' and so counts as a board ID.
    const bool boardFirst = boardAt == 2 || first[0] != '-';
    // Exactly one argument may stand at boardAt. A lone "--" has argc 2 where 3 is needed, so
    // argv[2] is not read and the refusal below answers.
    if (boardFirst && argc == boardAt + 1) {
        std::u16string board;
        if (!nls::Utf16FromUtf8(argv[boardAt], &board)) {
            answer.status = 2;
            answer.errors = "pocket-quenvale: the board ID is not UTF-8\n";
            return answer;
        }
        answer.run = true;
        answer.commandLine = u"\"" + board + u"\"";
        return answer;
    }
    // The first argument that does not fit.
    const char* unexpected = boardFirst && argc > boardAt + 1 ? argv[boardAt + 1] : first;
    answer.status = 2;
    // "abc def" names def, the one after the board ID; "--foo abc" names --foo; a lone "--" names
    // itself.
    answer.errors = std::string("pocket-quenvale: unexpected argument '") + unexpected +
                    "'\nUsage: pocket-quenvale [BOARD | --help | --version]\n"
                    "       pocket-quenvale --dump BOARD [--page N | --post NUMBER] [--json]\n";
    return answer;
}
