// The terminal front end's part of the program's help.
#include "front/terminal/terminal_help.h"

#include "front/terminal/terminal_keys.h"
#include "platform/user/layer_help.h"

// Joins fixed literals with two generated parts, the key list from KeyHelpText and the environment
// lines from LayerEnvironmentHelp, so a new row in the key table shows up here by itself. The
// literals carry their own line breaks, since nothing here wraps text.
std::string TerminalHelpText() {
    // Neighbouring literals merge before any + applies, so each + has a std::string on one side.
    return "\n"
           "Keys:\n" +
           KeyHelpText() +
           "\n"
           "Environment:\n" +
           LayerEnvironmentHelp() +
           "  NO_COLOR                no colours: reverse video and bold only\n"
           "  PQV_AMBIGUOUS_WIDTH     1 or 2: cells the terminal gives characters such as\n"
           "                          \xe2\x94\x81 and \xe2\x96\xb7 (measured at start otherwise)\n"
           "\n"
           "The screens are in the locale's encoding: UTF-8, or another such as\n"
           "ko_KR.EUC-KR (what it lacks shows as \"?\"); the C locale gets C.UTF-8.\n"
           "\n"
           "With --lines, or where TERM is dumb or not set, the screens are read out in\n"
           "plain lines instead, a command a line (--lines --help lists the commands).\n";
}
