// The one network access of the program: one page from the board host, with progress.
#pragma once

#include <windows.h>

#include <cstddef>

// The board host, which serves list.php at its root over plain HTTP: a setting,
// fixed when the program is built.
extern const WCHAR boardHost[];

// The address of path on the board host, as a browser opens it (the scheme, the
// host and the path escaped as the request sends it): into address, of size
// characters. False, with address empty, when it does not fit.
bool BuildPageAddress(const char* path, WCHAR* address, DWORD size);

// Names the board host to the HTTP layer before the first fetch, as a
// connection handle opened and closed again: no request, and on the desktop
// no traffic; the Linux layer may connect there ahead while the user types.
void AnnounceBoardHost();

// What differs between one screen's requests and another's.
struct FetchProfile {
    const WCHAR* agentName;          // sent as the user agent
    // Shows the progress text (narrow), through wide (room for its wide form),
    // where the screen shows it; null: no progress is shown (a fetch without a screen).
    void (*showProgress)(const char* text, WCHAR* wide);
    const char* openingText;         // shown before the Internet handle is opened, or null
    bool announceBeforeSend;         // show the start-of-download text before sending
    const char* closingText;         // shown when the reading has ended, unless it failed
    void (*onConnected)();           // run once the connection exists, or null
};

// How a fetch ended.
enum FetchResult {
    kFetchNotConnected,  // no Internet handle or no connection: the page is empty
    kFetchComplete,      // the body read to its end, or to the 64999 bytes the page keeps
    kFetchFailed,        // the HTTP layer ended the body with an error (a reset, a time-out,
                         // a request it could not send): the page holds what arrived before
    kFetchFailedBeforeBody,  // the same, before any byte of the body: the page is empty
};

// Whether the HTTP layer ended the fetch's body with an error.
inline bool FetchFailed(FetchResult result) {
    return result == kFetchFailed || result == kFetchFailedBeforeBody;
}

// Whether the fetch gave no byte of a body: no connection, or a failure first.
inline bool FetchedNothing(FetchResult result) {
    return result == kFetchNotConnected || result == kFetchFailedBeforeBody;
}

// Downloads path from the board host into page (kBufferSize bytes), showing the
// profile's progress texts through its procedure: the opening text (if any), "다운로드 중 "
// before sending (when announceBeforeSend) and with one "▷" more after each
// read, and the closing text when reading has ended ("다운로드 실패" in its place
// when a read failed: the layer ended the body with an error, or never had one).
// Each read's bytes are kept up to their first NUL, and the page keeps at most
// 64999 bytes and a NUL: once 64999 bytes of body have been read, the reading
// ends as at the end of the body. The response's status is not looked at: an
// error page is the page. Returns kFetchNotConnected, with page empty, when the
// Internet handle or the connection could not be made; otherwise kFetchComplete,
// or kFetchFailed (kFetchFailedBeforeBody when no byte of the body came), with
// what arrived converted to code page 949. Every handle is closed.
FetchResult FetchPage(const FetchProfile& profile, const char* path, char* page);

// Gives up the fetch under way, when one is, as the HTTP layer's failure would
// end it ("다운로드 실패", what arrived kept): true then. Only the desktop's
// screens can be asked anything while a fetch runs (a close of the screen).
bool GiveUpRunningFetch();

// Why the last fetch that ended as kFetchFailed or kFetchFailedBeforeBody
// failed: the HTTP layer's word for it (GetLastError after the read that
// failed: ERROR_INTERNET_*, 0 when it said nothing) and the bytes of the body
// that had come.
struct FetchFailure {
    DWORD error;
    std::size_t bodyBytes;
};
FetchFailure LastFetchFailure();
