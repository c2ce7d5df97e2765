// The HTTP layer's own view of its handles. Only platform/inet includes this.
#pragma once

#include <wininet.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/inet/answer_head.h"
#include "platform/inet/body_inflation.h"
#include "platform/inet/connection_watch.h"
#include "platform/sys/curl_calls.h"
#include "platform/sys/sys.h"

enum class InetKind { internet, connection, request };

struct InetHandle {
    explicit InetHandle(InetKind handleKind) : kind(handleKind) {}
    virtual ~InetHandle() = default;
    InetKind kind;
};

// An Internet handle: the user agent every request under it sends.
struct InetSession : InetHandle {
    InetSession() : InetHandle(InetKind::internet) {}
    std::string agent;  // UTF-8, without control characters
};

// A connection handle: only a host and port; nothing is sent until a request is.
struct InetConnection : InetHandle {
    InetConnection() : InetHandle(InetKind::connection) {}
    std::string agent;
    std::string host;
    unsigned port = INTERNET_INVALID_PORT_NUMBER;  // the scheme's default
};

// A request handle: one curl transfer on a multi handle of its own (its
// connection may be one an earlier request kept: KeptConnections), and the
// bounded buffer between curl's write callback and InternetReadFile.
struct InetRequest : InetHandle {
    InetRequest() : InetHandle(InetKind::request) {}
    ~InetRequest() override;

    // 64 KiB: room for several of curl's largest writes (CURL_MAX_WRITE_SIZE).
    static constexpr std::size_t kBufferBytes = 65536;

    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    curl_slist* headers = nullptr;
    bool started = false;   // sent by HttpSendRequestW
    bool attached = false;  // on its multi handle
    bool over = false;      // the transfer ended, or was ended
    bool failed = false;    // ... by an error, a time-out or the user
    DWORD error = 0;        // why it failed: an ERROR_INTERNET_* code (wininet.h)
    bool paused = false;    // curl holds body bytes until the buffer has room
    bool awaitingPath = false;  // off its multi handle: no route yet (network_watch.h)
    bool secure = false;    // over TLS: redirects only to https
    bool sentAgain = false; // sent once more after its connection opened ahead failed
    ConnectionUse connection;  // what the watch says of the transfer's connection
    AnswerHead head;        // the answer's head so far (one block per redirect)
    std::uint64_t sentAt = 0;
    std::uint64_t lastActivity = 0;  // when a byte of the response last arrived
    curl_off_t downloaded = 0;       // body bytes as curl last counted them
    std::uint64_t bodyReceived = 0;  // body bytes taken into the buffer (inflated), in all

    std::unique_ptr<char[]> buffer{new char[kBufferBytes]};
    std::size_t begin = 0;  // unread bytes are [begin, end)
    std::size_t end = 0;
    // A body in a content coding: its bytes as they came, inflated into the
    // buffer as it has room (body_inflation.h); null for one taken as it comes.
    std::unique_ptr<BodyInflater> inflater;
    bool badCoding = false;  // the body was no body in its coding: it ends there, failed

    std::size_t Buffered() const { return end - begin; }
};

// Inflates what a coded body keeps into the buffer's free room (none for a
// body taken as it comes). On a body that is none in its coding, marks
// badCoding: the caller ends the transfer (outside curl's callbacks).
void InflateKeptBody(InetRequest& request);

// Keeps handle as a live handle and returns it as an HINTERNET.
HINTERNET RegisterInetHandle(InetHandle* handle);
// The live handle of that kind behind an HINTERNET, or null.
InetHandle* FindInetHandle(HINTERNET handle, InetKind kind);
// Forgets and deletes a live handle of any kind; false when it is not one.
bool ReleaseInetHandle(HINTERNET handle);

// The share handle through which every request's transfer keeps its connection,
// once its answer has ended, for the next request to the same host (or proxy),
// and the names it resolved: curl closes a kept connection that the host closed
// meanwhile, or that stayed unused for kUnusedConnectionMs (inet_limits.h), and
// keeps at most kKeptConnections (inet_limits.h). A request sent on a kept
// connection that turns out dead before a byte of its answer comes is sent
// once more, on a new connection: curl does that itself, and the kernel finds
// out a silent death within a second or two (connection_watch.h). Null when curl
// could not make the handle: then every request keeps its connection to itself.
// Made on first use; it ends as the program does.
CURLSH* KeptConnections();
// Closes the kept connections and forgets the names; the next request makes
// the share handle anew. Nothing while a request handle still uses it.
void ForgetKeptConnections();

// After a change of the network (network_watch.h) the kept connections may lead
// nowhere: forgets them, as above, and says whether the network changed.
bool ForgetKeptConnectionsAfterAChange();

// Makes easy keep its connection in the share handle, and take one from it;
// CURLE_OK too when there is no share handle.
CURLcode ShareKeptConnections(CURL* easy);

// Runs a sent request's transfer until ready(request) holds or the transfer is
// over, a coded body inflated into the buffer's room as it goes. It ends the
// transfer as a failure at the time-outs (the whole response, or silence while
// it waits) or when the user gives up (the front end's
// transferWait, platform/user/front_end.h), asked every kLookEveryMs.
void PumpTransfer(InetRequest& request, bool (*ready)(const InetRequest&));

// Before a request's transfer starts: while a connection ahead is still being
// looked up or connecting (connect_ahead.h), waits for it, so that the transfer
// takes it once connected rather than open another beside it; the user can
// give the wait up, and the connect time-out, from the send, bounds it (the
// transfer's own connect then has what is left of it). False, with the
// transfer failed, when the user gave up or the time ran out.
bool AwaitConnectionAhead(InetRequest& request);

// Ends a transfer as failed, for error (ERROR_INTERNET_*): takes it off its multi handle, which stops it and
// closes its connection rather than keep it (CURLOPT_FORBID_REUSE): the rest of
// the answer would still be on the way. What it had buffered can still be read.
void FailTransfer(InetRequest& request, DWORD error);
// What a call on request answers: TRUE when it succeeded, else FALSE, with the
// request's error as the thread's last error (GetLastError).
BOOL Succeeded(bool succeeded, const InetRequest& request);
// Ends a transfer as failed, for error, and drops its unread bytes: a time-out
// or the user giving up fails the read at once.
void GiveUpTransfer(InetRequest& request, DWORD error);
