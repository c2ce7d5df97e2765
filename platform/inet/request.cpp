// HTTP requests: a GET on a curl easy handle of its own, and its sending.
#include <cstring>

#include "common/utf8.h"
#include "platform/inet/address.h"
#include "platform/inet/answer_head.h"
#include "platform/inet/connect_ahead.h"
#include "platform/inet/connection_watch.h"
#include "platform/inet/inet_handles.h"
#include "platform/inet/inet_limits.h"
#include "platform/inet/inet_test_hooks.h"
#include "platform/memory/program_memory.h"

namespace {

// How much curl takes from the socket at a time: as much as the buffer holds.
// A paused transfer keeps one such piece at most, as it came: a coded body is
// inflated by the layer itself, as its reader makes room (body_inflation.h).
constexpr long kReceiveBytes = static_cast<long>(InetRequest::kBufferBytes);

// The URL of path on the connection's host.
std::string RequestUrl(const InetConnection& connection, const std::string& path, bool secure) {
    return AddressOf(secure, connection.host, connection.port, path);
}

bool IsGet(LPCWSTR verb) { return verb == nullptr || nls::Utf8FromUtf16(verb) == "GET"; }

// Makes room at the buffer's end for bytes more, moving what is unread to its
// start when that makes the room: whether it has it.
bool MakeRoom(InetRequest& request, std::size_t bytes) {
    if (InetRequest::kBufferBytes - request.end < bytes && request.begin != 0) {
        std::memmove(request.buffer.get(), request.buffer.get() + request.begin, request.Buffered());
        request.end -= request.begin;
        request.begin = 0;
    }
    return InetRequest::kBufferBytes - request.end >= bytes;
}

// curl's write callback: body bytes into the buffer, or, for a coded body,
// kept as they came and inflated as far as the buffer has room; a pause while
// it has no room for them (curl keeps them and offers them again once
// resumed). A coded body that turns out none ends the transfer (curl's write
// error, which the layer reads as an answer it could not take).
std::size_t ReceiveBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& request = *static_cast<InetRequest*>(user);
    std::size_t bytes = size * count;
    request.lastActivity = sys.nowMilliseconds();
    if (request.head.coding != ContentCoding::identity && request.inflater == nullptr) {
        request.inflater = BodyInflater::For(request.head.coding);
        if (request.inflater == nullptr) return 0;  // not the bytes given: a write error
    }
    if (request.inflater != nullptr) {
        InflateKeptBody(request);
        if (request.badCoding) return 0;  // not the bytes given: a write error
        if (request.inflater->Room() < bytes) {
            request.paused = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        request.inflater->Take(data, bytes);
        InflateKeptBody(request);
        return request.badCoding ? 0 : bytes;
    }
    if (!MakeRoom(request, bytes)) {
        request.paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    std::memcpy(request.buffer.get() + request.end, data, bytes);
    request.end += bytes;
    request.bodyReceived += bytes;
    return bytes;
}

// curl's header callback: the answer's head line by line (answer_head.h); a
// line it refuses ends the transfer, as a failure.
std::size_t ReceiveHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& request = *static_cast<InetRequest*>(user);
    std::size_t bytes = size * count;
    request.lastActivity = sys.nowMilliseconds();
    return TakeHeadLine(request.head, data, bytes) ? bytes : 0;
}

// curl's progress callback: body bytes that arrived, even while a compressed
// body has not inflated to anything yet, are a sign of life.
int WatchProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t) {
    auto& request = *static_cast<InetRequest*>(user);
    if (downloaded != request.downloaded) {
        request.downloaded = downloaded;
        request.lastActivity = sys.nowMilliseconds();
    }
    return 0;
}

// Sets up the easy handle for a GET of url; false when curl refused an option.
bool PrepareTransfer(InetRequest& request, const InetConnection& connection, const std::string& url,
                     DWORD flags) {
    if (flags & INTERNET_FLAG_RELOAD) {
        for (const char* header : {"Cache-Control: no-cache", "Pragma: no-cache"}) {
            curl_slist* grown = curlCalls.slistAppend(request.headers, header);
            if (grown == nullptr) return false;
            request.headers = grown;
        }
    }
    CURL* easy = request.easy;
    void* self = &request;
    CURLcode results[] = {
        curlCalls.easySetoptText(easy, CURLOPT_URL, url.c_str()),
        curlCalls.easySetoptText(easy, CURLOPT_PROTOCOLS_STR, "http,https"),
        // Once over TLS, a redirect may not lead to a page read in the clear.
        curlCalls.easySetoptText(easy, CURLOPT_REDIR_PROTOCOLS_STR, request.secure ? "https" : "http,https"),
        // TLS only with the host's certificate verified, against the system's store.
        curlCalls.easySetoptLong(easy, CURLOPT_SSL_VERIFYPEER, 1L),
        curlCalls.easySetoptLong(easy, CURLOPT_SSL_VERIFYHOST, 2L),
        curlCalls.easySetoptLong(easy, CURLOPT_PROXY_SSL_VERIFYPEER, 1L),
        curlCalls.easySetoptLong(easy, CURLOPT_PROXY_SSL_VERIFYHOST, 2L),
        // A proxy's answer to CONNECT is no answer of the host's.
        curlCalls.easySetoptLong(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L),
        curlCalls.easySetoptLong(easy, CURLOPT_HTTPGET, 1L),
        curlCalls.easySetoptLong(easy, CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1}),
        curlCalls.easySetoptText(easy, CURLOPT_USERAGENT, connection.agent.c_str()),
        curlCalls.easySetoptPointer(easy, CURLOPT_HTTPHEADER, request.headers),
        curlCalls.easySetoptText(easy, CURLOPT_ACCEPT_ENCODING, "gzip"),
        // Asked for, but handed over as it came: the layer inflates it (body_inflation.h).
        curlCalls.easySetoptLong(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L),
        curlCalls.easySetoptLong(easy, CURLOPT_FOLLOWLOCATION, 1L),
        curlCalls.easySetoptLong(easy, CURLOPT_MAXREDIRS, kMostRedirects),
        curlCalls.easySetoptLong(easy, CURLOPT_CONNECTTIMEOUT_MS,
                               static_cast<long>(ConnectTimeoutMs())),
        curlCalls.easySetoptLong(easy, CURLOPT_MAXAGE_CONN, static_cast<long>(kUnusedConnectionMs / 1000)),
        curlCalls.easySetoptLong(easy, CURLOPT_NOSIGNAL, 1L),
        curlCalls.easySetoptLong(easy, CURLOPT_BUFFERSIZE, kReceiveBytes),
        curlCalls.easySetoptWrite(easy, CURLOPT_WRITEFUNCTION, ReceiveBody),
        curlCalls.easySetoptPointer(easy, CURLOPT_WRITEDATA, self),
        curlCalls.easySetoptWrite(easy, CURLOPT_HEADERFUNCTION, ReceiveHeader),
        curlCalls.easySetoptPointer(easy, CURLOPT_HEADERDATA, self),
        curlCalls.easySetoptProgress(easy, CURLOPT_XFERINFOFUNCTION, WatchProgress),
        curlCalls.easySetoptPointer(easy, CURLOPT_XFERINFODATA, self),
        curlCalls.easySetoptLong(easy, CURLOPT_NOPROGRESS, 0L),
        WatchConnections(request.connection),
    };
    for (CURLcode result : results)
        if (result != CURLE_OK) return false;
    if (inetTestHooks.certificateAuthorities != nullptr &&
        curlCalls.easySetoptText(easy, CURLOPT_CAINFO, inetTestHooks.certificateAuthorities) != CURLE_OK)
        return false;
    ForgetKeptConnectionsAfterAChange();
    return ShareKeptConnections(easy) == CURLE_OK;
}

bool HasAnswer(const InetRequest& request) {
    return request.head.blocks > 0 || request.Buffered() > 0;
}

}  // namespace

void InflateKeptBody(InetRequest& request) {
    if (request.inflater == nullptr || request.badCoding || !request.inflater->Keeps()) return;
    MakeRoom(request, InetRequest::kBufferBytes - request.Buffered());
    std::size_t written = 0;
    if (!request.inflater->Inflate(request.buffer.get() + request.end, InetRequest::kBufferBytes - request.end,
                                   &written))
        request.badCoding = true;
    request.end += written;
    request.bodyReceived += written;
}

InetRequest::~InetRequest() {
    // A transfer cut short leaves its connection in the middle of an answer;
    // one that ended well may have kept it, which now waits without probes.
    if (attached && !over) curlCalls.easySetoptLong(easy, CURLOPT_FORBID_REUSE, 1L);
    if (attached && over && !failed) RestConnection(easy);
    if (attached) curlCalls.multiRemoveHandle(multi, easy);
    if (easy != nullptr) curlCalls.easyCleanup(easy);
    if (multi != nullptr) curlCalls.multiCleanup(multi);
    if (headers != nullptr) curlCalls.slistFreeAll(headers);
    NoteLoadSlack();
}

// Opens a GET request for "/" + objectName on the connection's host; with
// INTERNET_FLAG_RELOAD it asks every cache on the way for a fresh copy, with
// INTERNET_FLAG_SECURE it goes over TLS (the host's certificate verified; a
// certificate that fails fails the transfer). It is
// sent on a connection an earlier request kept, when one to the same host (or
// proxy) is still open (KeptConnections), or on one opened ahead (connect_ahead.h).
// Redirects are followed (at most 10; over TLS, only to https) and a gzip body
// is inflated. Only GET is
// supported; a referrer, accept types and a protocol version are not sent.
// Null when the request could not be made.
HINTERNET HttpOpenRequestW(HINTERNET connection, LPCWSTR verb, LPCWSTR objectName, LPCWSTR, LPCWSTR,
                           LPCWSTR*, DWORD flags, DWORD_PTR) {
    auto* host = static_cast<InetConnection*>(FindInetHandle(connection, InetKind::connection));
    if (host == nullptr || !IsGet(verb)) return nullptr;
    auto request = std::make_unique<InetRequest>();
    request->easy = curlCalls.easyInit();
    request->multi = curlCalls.multiInit();
    request->connection.easy = request->easy;
    if (request->easy == nullptr || request->multi == nullptr) return nullptr;
    if (curlCalls.multiSetoptLong(request->multi, CURLMOPT_MAXCONNECTS, kKeptConnections) != CURLM_OK)
        return nullptr;
    const bool secure = (flags & INTERNET_FLAG_SECURE) != 0;
    request->secure = secure;
    if (!PrepareTransfer(*request, *host, RequestUrl(*host, nls::Utf8FromUtf16(objectName), secure), flags))
        return nullptr;
    NoteServer(host->host, host->port, secure);
    return RegisterInetHandle(request.release());
}

// Sends the request and waits for the first header block of the answer, or
// for the transfer to fail (an unreachable host, a time-out, the user giving
// up: FALSE, and GetLastError says why). A connection ahead still on its way
// is waited for and taken, within the connect time-out. With a reader at the screen, no route
// to the host waits for the network to change (network_watch.h). Extra headers
// and a request body are not supported.
BOOL HttpSendRequestW(HINTERNET handle, LPCWSTR headers, DWORD headersLength, LPVOID optional,
                      DWORD optionalLength) {
    auto* request = static_cast<InetRequest*>(FindInetHandle(handle, InetKind::request));
    if (request == nullptr || request->started) return FALSE;
    if ((headers != nullptr && headersLength != 0) || (optional != nullptr && optionalLength != 0))
        return FALSE;
    request->sentAt = request->lastActivity = sys.nowMilliseconds();
    NoteLoadSent();
    if (!AwaitConnectionAhead(*request)) return Succeeded(false, *request);
    if (curlCalls.multiAddHandle(request->multi, request->easy) != CURLM_OK) {
        request->over = request->failed = true;
        request->error = ERROR_INTERNET_CANNOT_CONNECT;
        return Succeeded(false, *request);
    }
    request->started = request->attached = true;
    PumpTransfer(*request, HasAnswer);
    return Succeeded(HasAnswer(*request) || !request->failed, *request);
}
