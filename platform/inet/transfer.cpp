// Receiving a response: waiting for its bytes, with time-outs, and reading them.
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/inet/connect_ahead.h"
#include "platform/inet/inet_handles.h"
#include "platform/inet/inet_limits.h"
#include "platform/inet/network_watch.h"
#include "platform/user/front_end.h"

namespace {

// Why curl's transfer failed, as the layer's callers are told (GetLastError);
// any other result is an answer the layer could not take (refused codings,
// redirects, bad framing).
struct TransferError {
    CURLcode result;
    DWORD error;
};
constexpr TransferError kTransferErrors[] = {
    {CURLE_COULDNT_RESOLVE_HOST, ERROR_INTERNET_NAME_NOT_RESOLVED},
    {CURLE_COULDNT_RESOLVE_PROXY, ERROR_INTERNET_NAME_NOT_RESOLVED},
    {CURLE_COULDNT_CONNECT, ERROR_INTERNET_CANNOT_CONNECT},
    {CURLE_OPERATION_TIMEDOUT, ERROR_INTERNET_TIMEOUT},
    {CURLE_PEER_FAILED_VERIFICATION, ERROR_INTERNET_SEC_CERT_ERRORS},
    {CURLE_SSL_CONNECT_ERROR, ERROR_INTERNET_SEC_CERT_ERRORS},
    {CURLE_SSL_CERTPROBLEM, ERROR_INTERNET_SEC_CERT_ERRORS},
    {CURLE_SSL_CACERT_BADFILE, ERROR_INTERNET_SEC_CERT_ERRORS},
    {CURLE_RECV_ERROR, ERROR_INTERNET_CONNECTION_RESET},
    {CURLE_SEND_ERROR, ERROR_INTERNET_CONNECTION_RESET},
    {CURLE_PARTIAL_FILE, ERROR_INTERNET_CONNECTION_ABORTED},
    {CURLE_GOT_NOTHING, ERROR_INTERNET_CONNECTION_ABORTED},
};

// Where the system said why a connection could not be made, its code: a refusal
// and the two kinds of missing route.
struct ConnectError {
    long systemError;
    DWORD error;
};
constexpr ConnectError kConnectErrors[] = {
    {ECONNREFUSED, ERROR_CONNECTION_REFUSED},
    {ENETUNREACH, ERROR_NETWORK_UNREACHABLE},
    {EHOSTUNREACH, ERROR_HOST_UNREACHABLE},
};

// The caller's code for a transfer of easy that ended with result.
DWORD ErrorOfTransfer(const InetRequest& request, CURLcode result) {
    CURL* easy = request.easy;
    // Over TLS, the one scheme a redirect may lead to is https (request.cpp).
    if (result == CURLE_UNSUPPORTED_PROTOCOL && request.secure) return ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR;
    if (result == CURLE_COULDNT_CONNECT) {
        long systemError = 0;
        if (curlCalls.easyGetinfoLong(easy, CURLINFO_OS_ERRNO, &systemError) == CURLE_OK)
            for (const ConnectError& known : kConnectErrors)
                if (known.systemError == systemError) return known.error;
    }
    for (const TransferError& known : kTransferErrors)
        if (known.result == result) return known.error;
    return ERROR_HTTP_INVALID_SERVER_RESPONSE;
}

// Whether a transfer that failed with error waits for a path instead: the
// system found no route to the host (or proxy) before a byte came, a reader is
// at the screen, the network is watched, and a connection could still be
// waited for (network_watch.h).
bool AwaitsAPath(const InetRequest& request, DWORD error) {
    if (error != ERROR_NETWORK_UNREACHABLE && error != ERROR_HOST_UNREACHABLE) return false;
    if (!ReaderAtTheScreen() || NetworkWatchDescriptor() < 0 || request.head.blocks > 0) return false;
    return sys.nowMilliseconds() < request.sentAt + ConnectTimeoutMs();
}

// Whether a transfer that ended with result is sent once more, and if so
// sends it: its connection was one opened ahead, which died or was closed by
// its host before a byte of the answer came (as curl does for a kept one).
// Nothing of the answer came, so nothing is read twice.
bool SendAgain(InetRequest& request, CURLcode result) {
    if (result != CURLE_SEND_ERROR && result != CURLE_RECV_ERROR && result != CURLE_GOT_NOTHING) return false;
    if (!request.connection.openedAhead || request.sentAgain) return false;
    if (request.head.blocks > 0 || request.head.inBlock || request.Buffered() > 0 || request.downloaded > 0)
        return false;
    long headBytes = 0;
    if (curlCalls.easyGetinfoLong(request.easy, CURLINFO_HEADER_SIZE, &headBytes) != CURLE_OK || headBytes != 0)
        return false;
    request.sentAgain = true;
    request.connection.openedAhead = false;
    curlCalls.multiRemoveHandle(request.multi, request.easy);
    request.attached = false;
    request.head = AnswerHead{};
    request.lastActivity = sys.nowMilliseconds();
    if (curlCalls.multiAddHandle(request.multi, request.easy) != CURLM_OK) {
        FailTransfer(request, ERROR_INTERNET_CANNOT_CONNECT);
        return true;
    }
    request.attached = true;
    return true;
}

// The transfer's own end, when curl reports it; with no route yet, its wait
// for a path (off its multi handle, to be added again as the path comes).
void CollectEnd(InetRequest& request) {
    int left = 0;
    while (CURLMsg* message = curlCalls.multiInfoRead(request.multi, &left)) {
        if (message->msg != CURLMSG_DONE || message->easy_handle != request.easy) continue;
        const DWORD error = message->data.result == CURLE_OK ? 0 : ErrorOfTransfer(request, message->data.result);
        if (AwaitsAPath(request, error)) {
            // Off its multi handle, and out of the share handle, which a change
            // of the network may then make anew.
            curlCalls.multiRemoveHandle(request.multi, request.easy);
            curlCalls.easySetoptPointer(request.easy, CURLOPT_SHARE, nullptr);
            request.attached = false;
            request.awaitingPath = true;
            request.error = error;
            FrontEndTransferNote({TransferNote::Kind::waitingForRoute, error, request.bodyReceived});
            return;
        }
        if (SendAgain(request, message->data.result)) return;
        request.over = true;
        request.failed = error != 0;
        if (request.failed) {
            request.error = error;
            FrontEndTransferNote({TransferNote::Kind::failed, error, request.bodyReceived});
        }
    }
}

// A transfer waiting for a path: waits at most kLookEveryMs for the network to
// change, then sends the request again, on the new path with nothing kept from
// the old one. Once a connection is no longer worth waiting for, it ends with
// its error of no route.
void AwaitPath(InetRequest& request) {
    const std::uint64_t now = sys.nowMilliseconds();
    const std::uint64_t giveUpAt = request.sentAt + ConnectTimeoutMs();
    if (now >= giveUpAt) {
        request.awaitingPath = false;
        FailTransfer(request, request.error);
        return;
    }
    curl_waitfd watch{NetworkWatchDescriptor(), CURL_WAIT_POLLIN, 0};
    const int wait = static_cast<int>(std::min(kLookEveryMs, giveUpAt - now));
    if (curlCalls.multiPoll(request.multi, &watch, 1, wait, nullptr) != CURLM_OK) {
        request.awaitingPath = false;
        FailTransfer(request, ERROR_INTERNET_CONNECTION_ABORTED);
        return;
    }
    if (!ForgetKeptConnectionsAfterAChange()) return;
    request.awaitingPath = false;
    request.lastActivity = sys.nowMilliseconds();
    if (ShareKeptConnections(request.easy) != CURLE_OK ||
        curlCalls.multiAddHandle(request.multi, request.easy) != CURLM_OK) {
        FailTransfer(request, ERROR_INTERNET_CANNOT_CONNECT);
        return;
    }
    request.attached = true;
    FrontEndTransferNote({TransferNote::Kind::routeBack, 0, request.bodyReceived});
}

bool HasBytes(const InetRequest& request) { return request.Buffered() > 0; }

InetRequest* RequestOf(HINTERNET handle) {
    return static_cast<InetRequest*>(FindInetHandle(handle, InetKind::request));
}

// A coded body's kept bytes inflated into the buffer's room; one that turned
// out none in its coding ends the transfer there, as an answer the layer
// could not take.
void TakeCodedBody(InetRequest& request) {
    InflateKeptBody(request);
    if (request.badCoding && !request.failed) FailTransfer(request, ERROR_HTTP_INVALID_SERVER_RESPONSE);
}

// Lets curl go on once the reader has made room for its largest write: in the
// buffer, or, for a coded body, among its kept bytes.
void ResumeWhenRoom(InetRequest& request) {
    if (!request.paused || request.over) return;
    TakeCodedBody(request);
    const std::size_t room = request.inflater != nullptr ? request.inflater->Room()
                                                         : InetRequest::kBufferBytes - request.Buffered();
    if (request.over || room < CURL_MAX_WRITE_SIZE) return;
    request.paused = false;
    request.lastActivity = sys.nowMilliseconds();
    if (curlCalls.easyPause(request.easy, CURLPAUSE_CONT) != CURLE_OK)
        FailTransfer(request, ERROR_INTERNET_CONNECTION_ABORTED);
}

}  // namespace

static_assert(InetRequest::kBufferBytes >= 2 * CURL_MAX_WRITE_SIZE,
              "the buffer must take a write of curl's while it still holds unread bytes");

BOOL Succeeded(bool succeeded, const InetRequest& request) {
    if (succeeded) return TRUE;
    SetLastError(request.error);
    return FALSE;
}

void FailTransfer(InetRequest& request, DWORD error) {
    if (request.attached) {
        // Closed as it comes off; should curl refuse the option, it closes a
        // connection taken off before its transfer's end all the same.
        curlCalls.easySetoptLong(request.easy, CURLOPT_FORBID_REUSE, 1L);
        curlCalls.multiRemoveHandle(request.multi, request.easy);
    }
    request.attached = false;
    request.over = request.failed = true;
    request.error = error;
    FrontEndTransferNote({TransferNote::Kind::failed, error, request.bodyReceived});
}

void GiveUpTransfer(InetRequest& request, DWORD error) {
    FailTransfer(request, error);
    request.begin = request.end = 0;
}

bool AwaitConnectionAhead(InetRequest& request) {
    const std::uint64_t giveUpAt = request.sentAt + ConnectTimeoutMs();
    bool waited = false;
    for (AheadProgress ahead = ConnectingAhead(); ahead.underWay; ahead = ConnectingAhead()) {
        waited = true;
        if (FrontEndTransferWait()) {
            GiveUpConnectingAhead();
            GiveUpTransfer(request, ERROR_INTERNET_OPERATION_CANCELLED);
            return false;
        }
        const std::uint64_t now = sys.nowMilliseconds();
        if (now >= giveUpAt) {
            GiveUpConnectingAhead();
            GiveUpTransfer(request, ERROR_INTERNET_TIMEOUT);
            return false;
        }
        // The socket as it connects; a look-up gives nothing to wait on.
        curl_waitfd connecting{ahead.descriptor, CURL_WAIT_POLLOUT, 0};
        const std::uint64_t most = ahead.descriptor >= 0 ? kLookEveryMs : kLookSoonMs;
        const int wait = static_cast<int>(std::min(most, giveUpAt - now));
        if (curlCalls.multiPoll(request.multi, ahead.descriptor >= 0 ? &connecting : nullptr,
                                ahead.descriptor >= 0 ? 1u : 0u, wait, nullptr) != CURLM_OK) {
            GiveUpConnectingAhead();
            FailTransfer(request, ERROR_INTERNET_CONNECTION_ABORTED);
            return false;
        }
    }
    if (!waited) return true;
    const std::uint64_t now = sys.nowMilliseconds();
    const long left = now < giveUpAt ? static_cast<long>(giveUpAt - now) : 1L;
    curlCalls.easySetoptLong(request.easy, CURLOPT_CONNECTTIMEOUT_MS, left);
    return true;
}

void PumpTransfer(InetRequest& request, bool (*ready)(const InetRequest&)) {
    // What a coded body keeps goes into the room the reader has made (after
    // the transfer's end too); each round then inflates what it received.
    TakeCodedBody(request);
    while (!request.over) {
        std::uint64_t now = sys.nowMilliseconds();
        // The front end's step during the wait: it may read its user's input,
        // and says whether the user gave the load up.
        if (FrontEndTransferWait()) {
            GiveUpTransfer(request, ERROR_INTERNET_OPERATION_CANCELLED);
            return;
        }
        if (now >= request.sentAt + ResponseTimeoutMs()) {
            GiveUpTransfer(request, ERROR_INTERNET_TIMEOUT);
            return;
        }
        if (ready(request)) return;
        if (request.awaitingPath) {
            AwaitPath(request);
            continue;
        }
        int running = 0;
        if (curlCalls.multiPerform(request.multi, &running) != CURLM_OK) {
            FailTransfer(request, ERROR_INTERNET_CONNECTION_ABORTED);
            return;
        }
        CollectEnd(request);
        TakeCodedBody(request);
        if (request.over || ready(request)) return;
        if (request.awaitingPath) continue;
        now = sys.nowMilliseconds();
        std::uint64_t deadline = std::min(request.lastActivity + SilenceTimeoutMs(),
                                          request.sentAt + ResponseTimeoutMs());
        if (now >= deadline) {
            GiveUpTransfer(request, ERROR_INTERNET_TIMEOUT);
            return;
        }
        int wait = static_cast<int>(std::min(kLookEveryMs, deadline - now));
        if (curlCalls.multiPoll(request.multi, nullptr, 0, wait, nullptr) != CURLM_OK) {
            FailTransfer(request, ERROR_INTERNET_CONNECTION_ABORTED);
            return;
        }
    }
}

// Waits until body bytes can be read or the body has ended and gives their
// number: 0 at the end. FALSE, with 0, when the transfer failed or timed out,
// when the user gave up, or when the request was never sent; GetLastError then
// says why (ERROR_INTERNET_*).
BOOL InternetQueryDataAvailable(HINTERNET handle, LPDWORD bytesAvailable, DWORD, DWORD_PTR) {
    if (bytesAvailable != nullptr) *bytesAvailable = 0;
    InetRequest* request = RequestOf(handle);
    if (request == nullptr || bytesAvailable == nullptr || !request->started) return FALSE;
    PumpTransfer(*request, HasBytes);
    *bytesAvailable = static_cast<DWORD>(request->Buffered());
    return Succeeded(request->Buffered() > 0 || !request->failed, *request);
}

// Reads at most bytesToRead body bytes into buffer, waiting for the first of
// them as InternetQueryDataAvailable does. *bytesRead is 0 at the end of the
// body, and also when the read fails (then FALSE).
BOOL InternetReadFile(HINTERNET handle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead) {
    if (bytesRead != nullptr) *bytesRead = 0;
    InetRequest* request = RequestOf(handle);
    if (request == nullptr || bytesRead == nullptr || !request->started) return FALSE;
    if (bytesToRead == 0) return TRUE;
    if (buffer == nullptr) return FALSE;
    PumpTransfer(*request, HasBytes);
    std::size_t taken = std::min<std::size_t>(bytesToRead, request->Buffered());
    std::memcpy(buffer, request->buffer.get() + request->begin, taken);
    request->begin += taken;
    if (request->begin == request->end) request->begin = request->end = 0;
    *bytesRead = static_cast<DWORD>(taken);
    ResumeWhenRoom(*request);
    return Succeeded(taken > 0 || !request->failed, *request);
}
