// The page fetch: one GET to the board host, its body read into the caller's
// page with a mark of progress after every read, then converted to code page 949.
#include "board/fetch.h"

#include <wininet.h>

#include <atomic>
#include <cstring>

#include "board/board_state.h"
#include "board/convert.h"
#include "board/desktop.h"

// The board host's name comes from the build (CMake cache variable BOARD_HOST),
// its one source.
#if !defined(PQV_BOARD_HOST)
#error "PQV_BOARD_HOST is set by the build"
#endif

const WCHAR boardHost[] = TEXT(PQV_BOARD_HOST);

// Whether the board host is reached over TLS from the first request: the build
// says (CMake option BOARD_TLS). Without it a plain request that the host
// redirects to https on the same name is followed there.
#if !defined(PQV_BOARD_TLS)
#error "PQV_BOARD_TLS is set by the build"
#endif

namespace {

// Of page, of one read and of progress text, each followed by a NUL.
constexpr DWORD kMostBytes = kBufferSize - 1;

// Every load comes from the host, never from a cache. On the desktop RELOAD
// passes only the system's own cache by; PRAGMA_NOCACHE asks proxies too, as
// RELOAD alone does on the handheld and on Linux.
constexpr DWORD kRequestFlags =
    (kDesktopWindows ? INTERNET_FLAG_RELOAD | INTERNET_FLAG_PRAGMA_NOCACHE : INTERNET_FLAG_RELOAD) |
    (PQV_BOARD_TLS ? INTERNET_FLAG_SECURE : 0);
constexpr INTERNET_PORT kBoardPort = PQV_BOARD_TLS ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_INVALID_PORT_NUMBER;

// Why the last fetch that failed failed.
FetchFailure lastFailure = {0, 0};

const char kTextDownloading[] = "\xB4\xD9\xBF\xEE\xB7\xCE\xB5\xE5 \xC1\xDF ";  // "다운로드 중 "
const char kTextMark[] = "\xA2\xB9";                                          // "▷"
const char kTextFailed[] = "\xB4\xD9\xBF\xEE\xB7\xCE\xB5\xE5 \xBD\xC7\xC6\xD0";     // "다운로드 실패"

// Shows text, the progress text, where the profile's screen shows it.
void ShowProgress(const FetchProfile& profile, const char* text, WCHAR* wide) {
    if (profile.showProgress != nullptr) profile.showProgress(text, wide);
}

// Appends text to the length bytes at target, as far as it fits within
// kMostBytes and a NUL; returns the new length.
std::size_t AppendBounded(char* target, std::size_t length, const char* text, std::size_t count) {
    std::size_t room = kMostBytes - length;
    if (count > room) count = room;
    std::memcpy(target + length, text, count);
    target[length + count] = 0;
    return length + count;
}

}  // namespace

void AnnounceBoardHost() {
    HINTERNET internet = InternetOpenW(TEXT("HTTPTEST"), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (internet == nullptr) return;
    HINTERNET connection =
        InternetConnectW(internet, boardHost, kBoardPort, TEXT(""), TEXT(""), INTERNET_SERVICE_HTTP, 0, 0);
    if (connection != nullptr) InternetCloseHandle(connection);
    InternetCloseHandle(internet);
}

bool BuildPageAddress(const char* path, WCHAR* address, DWORD size) {
    // The address's path begins at the root, where the request's may leave its '/' out.
    char rooted[kBufferSize];
    rooted[0] = '/';
    std::strncpy(rooted + 1, path, kBufferSize - 2);
    rooted[kBufferSize - 1] = 0;
    WCHAR widePath[kBufferSize];
    URL_COMPONENTSW parts = {};
    parts.dwStructSize = sizeof parts;
    parts.nScheme = PQV_BOARD_TLS ? INTERNET_SCHEME_HTTPS : INTERNET_SCHEME_HTTP;
    parts.lpszHostName = const_cast<LPWSTR>(boardHost);  // read, never written
    parts.nPort = kBoardPort;
    parts.lpszUrlPath = const_cast<LPWSTR>(WidenText(rooted, widePath));
    DWORD length = size;
    if (InternetCreateUrlW(&parts, ICU_ESCAPE, address, &length)) return true;
    if (size > 0) address[0] = 0;
    return false;
}

namespace {

// Whether the fetch under way was given up, while one runs (null otherwise).
std::atomic<bool>* runningGaveUp = nullptr;

// The three calls that wait on the network.
enum NetworkCallKind { kSend, kAvailable, kRead };

// The WinINet call of kind on request: the send, the query of what is there
// (into *count) or the read of at most wanted bytes (into bytes, *count read).
BOOL MakeOne(int kind, HINTERNET request, DWORD wanted, DWORD* count, char* bytes) {
    switch (kind) {
    case kSend: return HttpSendRequestW(request, nullptr, 0, nullptr, 0);
    case kAvailable: return InternetQueryDataAvailable(request, count, 0, 0);
    case kRead: return InternetReadFile(request, bytes, wanted, count);
    }
    return FALSE;
}

// Runs one call: here, or on the desktop beside the screen, whose WinINet holds
// the calling thread through it (board/desktop.h). FALSE, with the error
// ERROR_INTERNET_OPERATION_CANCELLED, once the load was given up there.
BOOL Call(int kind, HINTERNET request, DWORD wanted, DWORD* count, char* bytes) {
    if constexpr (kDesktopWindows)
        return CallBesideTheScreen(MakeOne, kind, request, wanted, count, bytes, runningGaveUp);
    else
        return MakeOne(kind, request, wanted, count, bytes);
}

// The fetch itself (FetchPage).
FetchResult TransferPage(const FetchProfile& profile, const char* path, char* page) {
    char chunk[kBufferSize];
    char progress[kBufferSize];
    WCHAR wide[kBufferSize];

    std::memset(page, 0, kBufferSize);
    if (profile.openingText != nullptr) {
        std::strcpy(progress, profile.openingText);
        ShowProgress(profile, progress, wide);
    }

    HINTERNET internet =
        InternetOpenW(profile.agentName, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (internet == nullptr) return kFetchNotConnected;
    // The desktop's WinINet sets no time-out of its own: the Linux layer's.
    if constexpr (kDesktopWindows) BoundDesktopTransfer(internet);
    HINTERNET connection = InternetConnectW(internet, boardHost, kBoardPort,
                                            TEXT(""), TEXT(""), INTERNET_SERVICE_HTTP, 0, 0);
    if (connection == nullptr) {
        InternetCloseHandle(internet);
        return kFetchNotConnected;
    }
    if (profile.onConnected != nullptr) profile.onConnected();

    DWORD flags = kRequestFlags;
    if constexpr (kDesktopWindows) flags = DesktopRequestFlags(flags);  // the desktop follows redirects itself
    HINTERNET request = HttpOpenRequestW(connection, TEXT("GET"), WidenText(path, wide), nullptr, nullptr, nullptr,
                                         flags, 0);
    if constexpr (kDesktopWindows) {
        if (request != nullptr) PrepareDesktopRequest(request);
    }

    std::strcpy(progress, kTextDownloading);
    std::size_t progressLength = std::strlen(progress);
    if (profile.announceBeforeSend) ShowProgress(profile, progress, wide);

    // Its result is the desktop's to weigh (DesktopTransferFailure); elsewhere a
    // send that failed fails the reads after it.
    BOOL sent = Call(kSend, request, 0, nullptr, nullptr);
    if constexpr (kDesktopWindows) {
        sent = FollowDesktopRedirects(internet, &connection, &request, kRequestFlags, sent, [](HINTERNET next) {
            return Call(kSend, next, 0, nullptr, nullptr);
        });
    }
    const DWORD sendError = sent ? 0 : GetLastError();

    std::size_t pageLength = 0;
    std::size_t bodyLength = 0;  // bytes read, NULs and all
    const std::size_t markLength = std::strlen(kTextMark);
    bool failed = false;
    DWORD got = 0;
    for (;;) {
        DWORD available = 0;
        DWORD wanted = kMostBytes;  // when the query fails, the read tells what there is
        if (Call(kAvailable, request, 0, &available, nullptr))
            wanted = available < kMostBytes ? available : kMostBytes;
        got = 0;
        // A failed read gives no bytes and ends the body as its end does.
        if (!Call(kRead, request, wanted, &got, chunk)) {
            failed = true;
            lastFailure.error = GetLastError();
        }
        if (got > wanted) got = wanted;
        bodyLength += got;
        chunk[got] = 0;
        pageLength = AppendBounded(page, pageLength, chunk, std::strlen(chunk));

        // The progress text stops growing once another mark would not fit.
        if (progressLength + markLength <= kMostBytes)
            progressLength = AppendBounded(progress, progressLength, kTextMark, markLength);
        ShowProgress(profile, progress, wide);

        // After 64999 bytes of body the page is full, or holds all that those
        // bytes gave up to their NULs: reading on could only stall the load.
        if (got == 0 || bodyLength >= kMostBytes) break;
    }
    if constexpr (kDesktopWindows) {
        // The desktop's WinINet ends a transfer that failed as if its body had ended.
        const DWORD error = failed ? 0 : DesktopTransferFailure(request, sent, sendError, bodyLength, got == 0);
        if (error != 0) {
            failed = true;
            lastFailure.error = error;
        }
    }

    std::strcpy(progress, failed ? kTextFailed : profile.closingText);
    ShowProgress(profile, progress, wide);

    Utf8ToNarrowInPlace(page);

    if (request != nullptr) InternetCloseHandle(request);
    InternetCloseHandle(connection);
    InternetCloseHandle(internet);
    if (!failed) return kFetchComplete;
    lastFailure.bodyBytes = bodyLength;
    return bodyLength > 0 ? kFetchFailed : kFetchFailedBeforeBody;
}

}  // namespace

// FetchPage (fetch.h): the request, the reads with their progress marks, the conversion.
FetchResult FetchPage(const FetchProfile& profile, const char* path, char* page) {
    std::atomic<bool> gaveUp{false};
    std::atomic<bool>* outer = runningGaveUp;
    runningGaveUp = &gaveUp;
    if constexpr (kDesktopWindows) ShowLoadBesideTheScreen(true);
    FetchResult result = TransferPage(profile, path, page);
    if constexpr (kDesktopWindows) ShowLoadBesideTheScreen(false);
    runningGaveUp = outer;
    return result;
}

bool GiveUpRunningFetch() {
    if (runningGaveUp == nullptr) return false;
    runningGaveUp->store(true);
    return true;
}

FetchFailure LastFetchFailure() { return lastFailure; }
