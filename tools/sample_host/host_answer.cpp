/*
 * Works out the whole answer to one request as plain data, so no socket is touched here. Answer
 * first reduces the target to a local path, then takes the first case that fits: a redirect, a 404
 * page, or a page from the sample board. Delivery settings are adjusted by board kind after that.
 * Compression comes next, and the cut-off point last, because it is counted in the bytes that
 * really go out.
 */
#include "tools/sample_host/host_answer.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <climits>

#include "tools/sample_board/sample_board.h"

namespace sample {

namespace {

// The cast matters: tolower is undefined for negative values, which bytes above 127 are where char
// is signed.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A page or post number: decimal digits that fit an int, else nothing.
std::optional<int> Number(const std::optional<std::string>& text) {
    // Ten digits cannot overflow the long long below; longer texts are refused even if they are
    // only leading zeros.
    if (!text || text->empty() || text->size() > 10) return std::nullopt;
    long long value = 0;
    for (char c : *text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // 2147483648 has ten digits and so gets this far, but does not fit an int.
    if (value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

std::string LocalPath(std::string_view path, std::string_view boardHost) {
    if (Lower(path.substr(0, 7)) != "http://") return std::string(path);
    std::string_view rest = path.substr(7);
    std::size_t slash = rest.find('/');
    std::string_view host = rest.substr(0, slash);
    if (host.size() > 3 && host.substr(host.size() - 3) == ":80") host.remove_suffix(3);
    if (Lower(host) != Lower(boardHost)) return "";
    return slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
}

bool AcceptsGzip(std::string_view acceptEncoding) {
    while (!acceptEncoding.empty()) {
        std::size_t comma = acceptEncoding.find(',');
        std::string_view item = acceptEncoding.substr(0, comma);
        acceptEncoding = comma == std::string_view::npos ? std::string_view() : acceptEncoding.substr(comma + 1);
        std::size_t semicolon = item.find(';');
        std::string name = Lower(Trim(item.substr(0, semicolon)));
        if (name != "gzip" && name != "x-gzip" && name != "*") continue;
        if (semicolon == std::string_view::npos) return true;
        std::string parameter = Lower(Trim(item.substr(semicolon + 1)));
        if (parameter.rfind("q=", 0) != 0) return true;
        std::string quality = parameter.substr(2);
        // "0" and "0.000" hold nothing but zeros and dots and refuse the coding; "0.5" has another
        // digit and accepts it.
        bool zero = !quality.empty() && quality.find_first_not_of("0.") == std::string::npos;
        if (!zero) return true;
    }
    return false;
}

std::string Gzip(std::string_view bytes) {
    z_stream stream{};
    // 15 window bits, plus 16 for the gzip wrapper.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return "";
    // The bound leaves room for a single deflate call to finish. Even empty input packs to some
    // bytes, so an empty result can only mean failure, and Answer then sends the body unpacked.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : "";
}

HostAnswer Answer(const HostOptions& options, const HostRequest& request) {
    HostAnswer answer;
    answer.latencyMs = options.latencyMs;
    answer.tricklePerSecond = options.tricklePerSecond;
    std::string path = LocalPath(request.path, options.boardHost);
    // Tested before the path, so a configured redirect answers every request.
    if (!options.redirectTo.empty()) {
        answer.status = 302;
        answer.location = options.redirectTo;
        answer.body = "<a href=\"" + options.redirectTo + "\">moved</a>";
    } else if (path != "/list.php") {
        answer.status = 404;
        answer.body = NotFoundPage();
    } else {
        std::string id = request.id.value_or("");
        BoardKind kind = KindOf(id);
        // The mere presence of "no" selects a post; a malformed number gives the error page with
        // status 200.
        if (request.no) {
            std::optional<int> number = Number(request.no);
            answer.body = number ? PostPage(id, *number, options.staticHost) : ErrorPage();
        } else {
            int page = Number(request.page).value_or(1);
            answer.body = ListPage(id, std::max(page, 1), options.staticHost);
        }
        if (kind == BoardKind::Slow) {
            answer.latencyMs = std::max(answer.latencyMs, options.slowLatencyMs);
            // 0 means full speed, so a plain minimum would wrongly keep it. With a slow limit of
            // 8192, 0 becomes 8192 and 4096 stays.
            if (answer.tricklePerSecond == 0 || answer.tricklePerSecond > options.slowTricklePerSecond) {
                answer.tricklePerSecond = options.slowTricklePerSecond;
            }
        } else if (kind == BoardKind::Status404) {
            answer.status = 404;
        }
    }
    if (options.gzip && AcceptsGzip(request.acceptEncoding)) {
        std::string packed = Gzip(answer.body);
        if (!packed.empty()) {
            answer.body = std::move(packed);
            answer.gzipped = true;
        }
    }
    // Half of the final body, packed or not: 1001 bytes are cut after 500.
    if (path == "/list.php" && KindOf(request.id.value_or("")) == BoardKind::Broken) {
        answer.dropAfter = answer.body.size() / 2;
    }
    return answer;
}

}  // namespace sample
