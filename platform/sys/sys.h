// Every call the platform layer makes outside itself, in one table, so a test
// can swap an entry to make an allocation or a transfer fail, or the clock jump.
// The program itself never changes the table.
#pragma once

#include <cstddef>
#include <cstdint>

#include <curl/curl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <cwchar>

#include "platform/front/terminal/curses_calls.h"

struct SysCalls {
    // Memory for the layer's own temporaries (the BSTR allocator).
    void* (*allocate)(std::size_t bytes);
    void (*release)(void* block);
    // The C library's allocator settings (mallopt), set once as a program starts,
    // and its hand-back of the heap's free pages (malloc_trim); the bounds of the
    // calling thread's stack (pthread_getattr_np: false when unknown) and madvise,
    // which hands unused stack pages back.
    int (*mallopt)(int parameter, int value);
    int (*mallocTrim)(std::size_t keep);
    bool (*stackBounds)(std::uintptr_t* low, std::uintptr_t* high);
    int (*madvise)(void* start, std::size_t length, int advice);

    // A monotonic clock, in milliseconds.
    std::uint64_t (*nowMilliseconds)();

    // --- HTTP layer (platform/inet): libcurl's easy and multi interfaces, one entry
    // for each curl function the layer calls, with curl's own signature; the
    // variadic curl_easy_setopt has one entry for each kind of value it is given.
    CURLcode (*curlGlobalInit)(long flags);
    CURL* (*curlEasyInit)();
    void (*curlEasyCleanup)(CURL* easy);
    CURLcode (*curlEasySetoptLong)(CURL* easy, CURLoption option, long value);
    CURLcode (*curlEasySetoptText)(CURL* easy, CURLoption option, const char* text);
    CURLcode (*curlEasySetoptPointer)(CURL* easy, CURLoption option, void* pointer);
    CURLcode (*curlEasySetoptWrite)(CURL* easy, CURLoption option, curl_write_callback callback);
    CURLcode (*curlEasySetoptProgress)(CURL* easy, CURLoption option,
                                       curl_xferinfo_callback callback);
    CURLcode (*curlEasyPause)(CURL* easy, int bitmask);
    curl_slist* (*curlSlistAppend)(curl_slist* list, const char* text);
    void (*curlSlistFreeAll)(curl_slist* list);
    CURLM* (*curlMultiInit)();
    CURLMcode (*curlMultiCleanup)(CURLM* multi);
    CURLMcode (*curlMultiAddHandle)(CURLM* multi, CURL* easy);
    CURLMcode (*curlMultiRemoveHandle)(CURLM* multi, CURL* easy);
    CURLMcode (*curlMultiPerform)(CURLM* multi, int* runningHandles);
    CURLMcode (*curlMultiPoll)(CURLM* multi, curl_waitfd extraFds[], unsigned int extraCount,
                               int timeoutMilliseconds, int* readyCount);
    CURLMsg* (*curlMultiInfoRead)(CURLM* multi, int* messagesLeft);
    // Asked at least every 100 ms while a transfer is awaited: true when the user
    // has given up on it (the terminal's interrupt key); the awaited read then fails.
    bool (*abandonTransfer)();
    // --- end HTTP layer

    // --- code page services (platform/nls): whether the CPU (and the system) can
    // run the AVX2 conversion loops, asked at each conversion; a test answers
    // false to run the baseline loops.
    bool (*cpuHasAvx2)();
    // --- end code page services

    // --- terminal front end (platform/front/terminal): curses, through the small
    // procedures of curses_calls.h, and the terminal's descriptors, modes,
    // signals and locale. The C library's own signatures where it has them.
    bool (*cursesStart)();
    void (*cursesSetModes)(int escapeDelayMs);
    void (*cursesKeepProgramModes)();
    void (*cursesEnd)();
    void (*cursesSize)(int* rows, int* columns);
    void (*cursesResize)(int rows, int columns);
    bool (*cursesStartColours)();
    void (*cursesErase)();
    void (*cursesPutCell)(int row, int column, const wchar_t* characters, unsigned look);
    void (*cursesPlaceCursor)(int row, int column, bool visible);
    void (*cursesShow)(bool everything);
    void (*cursesRead)(CursesInput* input);
    int (*cursesRestoreBytes)(char* out, int size);
    int (*poll)(struct pollfd* descriptors, nfds_t count, int timeoutMs);
    ssize_t (*read)(int descriptor, void* buffer, std::size_t bytes);
    ssize_t (*write)(int descriptor, const void* buffer, std::size_t bytes);
    int (*isatty)(int descriptor);
    int (*tcgetattr)(int descriptor, struct termios* modes);
    int (*tcsetattr)(int descriptor, int when, const struct termios* modes);
    int (*windowSize)(int descriptor, struct winsize* size);  // ioctl TIOCGWINSZ
    int (*sigaction)(int signal, const struct sigaction* action, struct sigaction* previous);
    int (*pipe)(int descriptors[2]);  // both ends non-blocking and close-on-exec
    int (*wcwidth)(wchar_t character);
    const char* (*getenv)(const char* name);
    char* (*setlocale)(int category, const char* locale);
    const char* (*localeCodeset)();  // nl_langinfo(CODESET)
    // --- end terminal front end
};

extern SysCalls sys;

// The table as the program starts with it; tests restore it after swapping entries.
extern const SysCalls defaultSysCalls;
