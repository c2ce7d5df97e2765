// The terminal front end's part of the program's help.
#include "front/terminal/terminal_help.h"

#include "front/terminal/terminal_keys.h"

std::string TerminalHelpText() {
    return "\n"
           "Keys:\n" +
           KeyHelpText() +
           "\n"
           "Environment:\n"
           "  http_proxy              the proxy for plain requests (not HTTP_PROXY)\n"
           "  https_proxy             the proxy for TLS ones (a board that moved to https)\n"
           "  all_proxy               the proxy for either when the one above is not set\n"
           "  no_proxy                hosts reached without a proxy (each but the first\n"
           "                          also in capitals)\n"
           "  BROWSER                 the browsers Ctrl+O tries, parted by ':' (%s: the\n"
           "                          address); else xdg-open\n"
           "  NO_COLOR                no colours: reverse video and bold only\n"
           "  PQV_CONNECT_AHEAD       0: no connection opened to the host (or the proxy)\n"
           "                          ahead of a load while the screens wait for a key\n"
           "  PQV_AMBIGUOUS_WIDTH     1 or 2: cells the terminal gives characters such as\n"
           "                          \xe2\x94\x81 and \xe2\x96\xb7 (measured at start otherwise)\n"
           "\n"
           "The screens are in the locale's encoding: UTF-8, or another such as\n"
           "ko_KR.EUC-KR (what it lacks shows as \"?\"); the C locale gets C.UTF-8.\n";
}
