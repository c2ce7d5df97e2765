// Where a request's connection goes, as curl decides it from the environment:
// the proxy that the scheme's variable names (http_proxy for http, https_proxy
// or HTTPS_PROXY for https, else all_proxy or ALL_PROXY; an empty one counts as
// unset), unless no_proxy (or NO_PROXY) names the server; else the server
// itself. no_proxy is "*" alone for every server, or names separated by commas
// and blanks, each matching the server's name, or a name it ends in after a dot,
// whatever their case, a leading and a trailing dot left out; a name with a
// port matches nothing. Only platform/inet includes this.
#pragma once

#include <string>

struct ConnectionRoute {
    // False when the layer cannot tell where curl will go (a proxy of a scheme
    // it does not know, an address range in no_proxy): nothing may be opened
    // there ahead of curl.
    bool known = false;
    std::string host;  // the proxy's name or address, or the server's
    std::string port;  // its port, as digits
};

// The route of a request to host at port (0: the scheme's default), over TLS
// when secure, by the environment now (sys.environmentValue).
ConnectionRoute RouteOf(bool secure, const std::string& host, unsigned port);
