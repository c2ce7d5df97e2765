// What the sample board host answers to one request, worked out apart from the
// network: status, body, and how it is to be delivered.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "tools/sample_host/host_options.h"

namespace sample {

struct HostRequest {
    std::string path;                       // as the request line gave it: "/list.php" or absolute
    std::optional<std::string> id, page, no;  // the query's parameters, decoded
    std::string acceptEncoding;             // the Accept-Encoding header, if any
};

struct HostAnswer {
    int status = 200;
    std::string body;                       // as it goes out (gzipped when gzipped)
    bool gzipped = false;
    int latencyMs = 0;                      // wait before the answer
    long tricklePerSecond = 0;              // 0: full speed
    std::size_t dropAfter = std::string::npos;  // body bytes sent before the connection is dropped
    std::string location;                   // a redirect's target, or empty
};

HostAnswer Answer(const HostOptions& options, const HostRequest& request);

// The path part of a request target with the absolute form's scheme and host
// taken off; empty when an absolute target names another host than boardHost.
std::string LocalPath(std::string_view path, std::string_view boardHost);

// True when an Accept-Encoding value takes gzip (or anything) at a quality above 0.
bool AcceptsGzip(std::string_view acceptEncoding);

// The bytes in the gzip format.
std::string Gzip(std::string_view bytes);

}  // namespace sample
