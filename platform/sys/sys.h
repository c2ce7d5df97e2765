// The outside calls every part of the platform layer may make: memory, the
// clock, the CPU and the stack, sockets, the standard descriptors, the
// environment and the programs it starts, in one table, so that a test can swap an entry
// to make an allocation fail or the clock jump, and restore defaultSysCalls
// afterwards. The program itself never changes the table. The HTTP layer's
// calls (libcurl) and the terminal front end's (curses, the terminal's
// descriptors, signals and locale) have tables of their own beside this one,
// which only those parts include.
#pragma once

#include <cstddef>
#include <cstdint>

struct sigaction;

// What readRouteWatch says when messages were lost.
constexpr long kRouteMessagesLost = -2;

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

    // Whether the CPU (and the system) can run the code page services' AVX2
    // conversion loops, asked at each conversion; a test answers false to run
    // the baseline loops.
    bool (*cpuHasAvx2)();

    // A TCP connection's socket: its round trip over the path with nothing
    // queued, the least the kernel has measured (TCP_INFO's tcpi_min_rtt, or
    // its smoothed tcpi_rtt where it keeps no least; false when it says neither),
    // and setsockopt of one int-valued option at a level (SOL_SOCKET,
    // IPPROTO_TCP): 0, or -1 when refused.
    bool (*tcpRoundTripMicroseconds)(int socket, std::uint32_t* microseconds);
    int (*setSocketOption)(int socket, int level, int option, int value);
    // The local port a socket is bound to (getsockname; -1 when unknown), and
    // close(2) of a socket the HTTP layer took over from libcurl.
    int (*socketLocalPort)(int socket);
    int (*closeSocket)(int socket);

    // Writes count bytes to descriptor (1: standard output, 2: standard error):
    // the bytes written, or -1 with errno as write(2) left it (EPIPE: a pipe
    // whose reader has gone), on until all are written or it fails.
    long (*writeBytes)(int descriptor, const void* bytes, std::size_t count);

    // Whether descriptor is open (fcntl F_GETFD), and open(2) of /dev/null for
    // reading only, on the lowest free descriptor: it, or -1.
    bool (*descriptorIsOpen)(int descriptor);
    int (*openNullDevice)();

    // A netlink route socket that hears the kernel's messages of groups
    // (RTMGRP_*), read without waiting: its descriptor, or -1. It asks for
    // the addresses there are now: their messages come first, as a dump's
    // (NLM_F_MULTI). The next message(s) into buffer: the bytes, 0 when none
    // waits, -1 on an error, kRouteMessagesLost when the kernel's queue
    // overflowed: messages were lost, and the addresses there are now have
    // been asked for again (they come as a dump's, before later messages).
    int (*openRouteWatch)(unsigned groups);
    long (*readRouteWatch)(int socket, void* buffer, std::size_t size);

    // Connections made ahead of a request: the addresses of host (a name or a
    // numeric address) for port, looked up without waiting (a handle, or -1),
    // and the first found (its length, with it; 0 while still looking; -1 when there is
    // none, or for a handle given up: the handle is then gone; a negative
    // length gives it up); a TCP socket that starts connecting to address
    // without waiting (its descriptor, or -1); a socket's state (0 still
    // connecting, 1 connected with nothing to read, -1 failed, closed by its
    // peer or holding bytes); the peer a socket is connected to (its length,
    // 0 when unknown); and socket(2) for curl's own connections.
    int (*startResolve)(const char* host, const char* port);
    int (*resolved)(int handle, void* address, int length);
    int (*startConnect)(const void* address, int length);
    int (*socketState)(int socket);
    int (*peerAddress)(int socket, void* address, int length);
    int (*openSocket)(int family, int type, int protocol);

    // Reads at most count bytes from descriptor (read(2), again when a signal
    // broke in): the bytes read, 0 at its end, -1 when it failed.
    long (*readBytes)(int descriptor, void* bytes, std::size_t count);

    // The environment's value of name, or null (getenv).
    const char* (*environmentValue)(const char* name);
    // Starts arguments[0] (looked up on PATH; arguments end with a null) with
    // no shell, every signal at its default and no descriptor of ours beyond
    // the standard three: the terminal's when withTerminal, else /dev/null's.
    // The process's id, or -1 when it could not start.
    int (*startProgram)(const char* const* arguments, bool withTerminal);
    // How process (one startProgram started) ended: its exit status (128 + the
    // signal's number when a signal ended it), or -1 while it still runs
    // (without wait; with wait, its end is waited for first). It is then gone.
    int (*programEnded)(int process, bool wait);

    // Waits until one of count descriptors (a negative one stands for none)
    // has bytes to read, has ended or failed, at most timeoutMs (-1: no
    // limit): the first such one's index, or -1 when the time passed first.
    // (A front end waits on its input so, with what the layer waits on.)
    int (*awaitOneReadable)(const int* descriptors, int count, int timeoutMs);

    // For a front end of plain lines (the terminal's has calls of its own):
    // whether descriptor is a terminal (isatty); handler for signal, which
    // interrupts no call it breaks in on (SA_RESTART), with the action it
    // replaces kept in *previous, or previous put back (handler null): 0, or
    // -1; and a pipe whose ends are closed on exec and never block: 0, or -1.
    bool (*isTerminal)(int descriptor);
    int (*handleSignal)(int signal, void (*handler)(int), struct sigaction* previous);
    int (*makeWakePipe)(int ends[2]);
};

extern SysCalls sys;

// The table as the program starts with it; tests restore it after swapping entries.
extern const SysCalls defaultSysCalls;
