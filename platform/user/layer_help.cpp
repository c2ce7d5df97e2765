// The layer's environment, for the help (layer_help.h).
#include "platform/user/layer_help.h"

// Returns one fixed text and reads no variable itself, so a change in what the layer reads, such
// as how ShellExecuteW splits BROWSER, has to be repeated here by hand.
std::string LayerEnvironmentHelp() {
    // The %s is text for the reader, so print the result as data, not as a printf format. Padding
    // is by hand: http_proxy has 10 characters, so 14 blanks fill its column of 24, and
    // continuation lines start with 26.
    return "  http_proxy              the proxy for plain requests (not HTTP_PROXY)\n"
           "  https_proxy             the proxy for TLS ones (a board that moved to https)\n"
           "  all_proxy               the proxy for either when the one above is not set\n"
           "  no_proxy                hosts reached without a proxy (each but the first\n"
           "                          also in capitals)\n"
           "  BROWSER                 the browsers Ctrl+O tries, parted by ':' (%s: the\n"
           "                          address); else xdg-open\n"
           "  PQV_CONNECT_AHEAD       0: no connection opened to the host (or the proxy)\n"
           "                          ahead of a load while the screens wait for a key\n";
}
