// The one switch for desktop-only behaviour: true when the program is built for
// desktop Windows, whose system services, dialog manager and controls differ
// from the handheld's where a note beside each use says so; false on the
// handheld and on Linux.
#pragma once

#include <windows.h>
#include <wininet.h>

#include <atomic>

#if defined(_WIN32) && !defined(_WIN32_WCE)
#define PQV_DESKTOP_WINDOWS 1
#else
#define PQV_DESKTOP_WINDOWS 0
#endif
// The switch for code; PQV_DESKTOP_WINDOWS for the preprocessor, where a
// name differs (ui/program_entry.h).
constexpr bool kDesktopWindows = PQV_DESKTOP_WINDOWS != 0;

// Desktop builds only (windows/network_calls.cpp, windows/beside_the_screen.cpp;
// FetchPage calls them there and nowhere else). The desktop's WinINet holds the
// calling thread through every call that waits on the network, where the
// handheld's and the Linux layer keep the screen alive themselves.
// CallBesideTheScreen makes call(kind, request, wanted, count, bytes), one of
// the fetch's calls that wait on the network, on a thread of its own with
// buffers of its own (wanted at most kBufferSize - 1 bytes), the screen's
// thread meanwhile handling its windows (windows/beside_the_screen.h says
// how), and gives its result, count and bytes; FALSE with
// ERROR_INTERNET_OPERATION_CANCELLED as soon as *gaveUp is set (by Escape or a
// close), or with ERROR_INTERNET_TIMEOUT past the load's bound, the call then
// ending on its own and freeing what it holds. ShowLoadBesideTheScreen puts
// the hint " Esc 중지" in the active screen's title bar for the whole load,
// and takes it away.
using NetworkCallProc = BOOL (*)(int kind, HINTERNET request, DWORD wanted, DWORD* count, char* bytes);
BOOL CallBesideTheScreen(NetworkCallProc call, int kind, HINTERNET request, DWORD wanted, DWORD* count, char* bytes,
                         std::atomic<bool>* gaveUp);
void ShowLoadBesideTheScreen(bool shown);

// Desktop builds only (windows/transfer_bounds.cpp): the desktop's WinINet sets
// no time-out of its own. BoundDesktopTransfer gives a handle (the Internet
// handle, and the request's) the Linux layer's connect and silence time-outs.
void BoundDesktopTransfer(HINTERNET internet);
// A request as the desktop opens it (here too): its time-outs
// (BoundDesktopTransfer: Wine's WinINet takes them from the request's handle,
// not from the Internet handle's) and gzip asked for (AskForGzip).
void PrepareDesktopRequest(HINTERNET request);

// Desktop builds only (windows/redirects.cpp): Wine's WinINet follows redirects
// without end. DesktopRequestFlags gives a request's flags WinINet's own
// following turned off; FollowDesktopRedirects then follows them itself, as the
// Linux layer does (at most 10, the next failing the load; over TLS only to
// https), each request through internet, sent by send (beside the screen), the
// connection and request it leaves in place of the ones given, which it
// closes. Its result is the last send's, or FALSE with the reason as the
// thread's last error.
DWORD DesktopRequestFlags(DWORD flags);
BOOL FollowDesktopRedirects(HINTERNET internet, HINTERNET* connection, HINTERNET* request, DWORD flags, BOOL sent,
                            BOOL (*send)(HINTERNET request));

// Desktop builds only (windows/content_coding.cpp): AskForGzip has a request ask
// for a gzip body, which WinINet inflates, as the Linux layer asks; CodingOfAnswer
// says in what coding the answer came: none, gzip, or one the layer refuses
// (more than one, or one not asked for).
enum class DesktopCoding { identity, gzip, refused };
void AskForGzip(HINTERNET request);
DesktopCoding CodingOfAnswer(HINTERNET request);

// Desktop builds only (windows/transfer_end.cpp): whether a transfer whose reads
// all succeeded failed all the same, as the desktop's WinINet reports a failed
// send, a reset before the answer's head and a body cut short as a clean end:
// 0 when it did not, else why (ERROR_INTERNET_*). sent and sendError: the
// send's result and its error; bodyBytes: the body read; bodyEnded: a read gave
// nothing (the page did not fill first).
DWORD DesktopTransferFailure(HINTERNET request, BOOL sent, DWORD sendError, unsigned long long bodyBytes,
                             bool bodyEnded);

// Desktop builds only (windows/no_browser.cpp): the shell started no browser
// for address (the browser key); a message box over owner says so and names it.
void SayNoBrowserStarted(HWND owner, const WCHAR* address);

// Desktop builds only (windows/console_text.cpp): the desktop's WriteConsoleW
// fails on a handle that is no console. WriteWideOutsideAConsole writes length
// units of text to out when out is a file or a pipe, as UTF-8 (written, or
// failed); when out is a console it writes nothing and says so (aConsole).
enum class DesktopWrite { aConsole, written, failed };
DesktopWrite WriteWideOutsideAConsole(HANDLE out, const WCHAR* text, DWORD length);
