// The proxy curl will use for a request, read from the environment by curl's
// own rules (proxy_route.h), so that what the layer opens ahead of a request
// goes exactly where the request will.
#include "platform/inet/proxy_route.h"

#include <arpa/inet.h>

#include <cctype>
#include <string_view>

#include "platform/sys/sys.h"

namespace {

// The first of the variables that is set and not empty, or null.
const char* FirstSet(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const char* value = sys.environmentValue(name);
        if (value != nullptr && *value != 0) return value;
    }
    return nullptr;
}

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Whether host (out of its brackets) is an IPv4 or IPv6 address.
bool IsNumericAddress(std::string_view host) {
    unsigned char bytes[16];
    const std::string text(host);
    return inet_pton(AF_INET, text.c_str(), bytes) == 1 || inet_pton(AF_INET6, text.c_str(), bytes) == 1;
}

enum class Match { no, yes, unsure };

// Whether one no_proxy entry names host.
Match EntryNames(std::string_view entry, std::string_view host, bool numeric) {
    if (numeric) {
        // An address is matched whole, or by a range, which the layer does not weigh.
        if (entry.find('/') != std::string_view::npos) return Match::unsure;
        return SameLetters(entry, host) ? Match::yes : Match::no;
    }
    if (!entry.empty() && entry.back() == '.') entry.remove_suffix(1);
    if (!entry.empty() && entry.front() == '.') entry.remove_prefix(1);
    if (entry.empty()) return Match::no;
    if (entry.size() == host.size()) return SameLetters(entry, host) ? Match::yes : Match::no;
    if (entry.size() < host.size() && host[host.size() - entry.size() - 1] == '.' &&
        SameLetters(entry, host.substr(host.size() - entry.size())))
        return Match::yes;
    return Match::no;
}

// Whether no_proxy names host.
Match Unproxied(const std::string& server) {
    const char* setting = FirstSet({"no_proxy", "NO_PROXY"});
    if (setting == nullptr) return Match::no;
    std::string_view list = setting;
    if (list == "*") return Match::yes;
    std::string_view host = server;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    const bool numeric = IsNumericAddress(host);
    if (!numeric && !host.empty() && host.back() == '.') host.remove_suffix(1);
    Match found = Match::no;
    std::size_t at = 0;
    while (at < list.size()) {
        while (at < list.size() && (IsBlank(list[at]) || list[at] == ',')) ++at;
        std::size_t end = at;
        while (end < list.size() && !IsBlank(list[end]) && list[end] != ',') ++end;
        if (end > at) {
            Match match = EntryNames(list.substr(at, end - at), host, numeric);
            if (match == Match::yes) return Match::yes;
            if (match == Match::unsure) found = Match::unsure;
        }
        at = end;
    }
    return found;
}

// A proxy's scheme and the port curl takes when the proxy names none.
struct ProxyScheme {
    std::string_view name;
    std::string_view port;
};
constexpr ProxyScheme kProxySchemes[] = {
    {"http", "1080"},   {"https", "443"},   {"socks4", "1080"},
    {"socks4a", "1080"}, {"socks5", "1080"}, {"socks5h", "1080"},
};

bool IsPort(std::string_view digits) {
    if (digits.empty() || digits.size() > 5) return false;
    unsigned value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value > 0 && value <= 65535;
}

// The proxy's host and port out of its address ([scheme://][user[:password]@]host[:port][/...]);
// not known when its scheme or port is not one curl would take.
ConnectionRoute ProxyRoute(std::string_view text) {
    ConnectionRoute route;
    std::string_view port = "1080";  // curl's, for a proxy without a scheme: http
    if (std::size_t scheme = text.find("://"); scheme != std::string_view::npos) {
        const ProxyScheme* known = nullptr;
        for (const ProxyScheme& candidate : kProxySchemes)
            if (SameLetters(candidate.name, text.substr(0, scheme))) known = &candidate;
        if (known == nullptr) return route;
        port = known->port;
        text.remove_prefix(scheme + 3);
    }
    text = text.substr(0, text.find_first_of("/?#"));
    if (std::size_t user = text.rfind('@'); user != std::string_view::npos) text.remove_prefix(user + 1);
    std::string_view name = text;
    if (!text.empty() && text.front() == '[') {
        std::size_t close = text.find(']');
        if (close == std::string_view::npos) return route;
        name = text.substr(1, close - 1);
        std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return route;
            port = rest.substr(1);
        }
    } else if (std::size_t colon = text.rfind(':'); colon != std::string_view::npos) {
        name = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    if (name.empty() || !IsPort(port)) return route;
    route.known = true;
    route.host = std::string(name);
    route.port = std::string(port);
    return route;
}

}  // namespace

ConnectionRoute RouteOf(bool secure, const std::string& host, unsigned port) {
    ConnectionRoute direct{true, host, std::to_string(port != 0 ? port : secure ? 443 : 80)};
    // curl leaves HTTP_PROXY in capitals alone: a CGI program's environment may
    // hold a header of that name.
    const char* proxy = secure ? FirstSet({"https_proxy", "HTTPS_PROXY"}) : FirstSet({"http_proxy"});
    if (proxy == nullptr) proxy = FirstSet({"all_proxy", "ALL_PROXY"});
    if (proxy == nullptr) return direct;
    switch (Unproxied(host)) {
        case Match::yes:
            return direct;
        case Match::unsure:
            return ConnectionRoute{};
        case Match::no:
            break;
    }
    return ProxyRoute(proxy);
}
