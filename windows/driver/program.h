// The program under test as the script mode sees it from outside its process:
// started, its screens found, its thread asked whether it takes messages, ended.
#pragma once

#include <windows.h>

#include <string>

// Points WinINet's preconfigured proxy (the user's Internet settings, which the
// program's INTERNET_OPEN_TYPE_PRECONFIG reads) at the http_proxy of the
// environment, "http://HOST:PORT"; nothing without one.
void SetProxyFromEnvironment();

class ProgramUnderTest {
  public:
    ~ProgramUnderTest();

    // Starts program (no arguments) and waits until its first screen exists;
    // false when it could not be started or showed no screen in time.
    bool Start(const std::wstring& program);

    bool Running() const;
    DWORD ThreadId() const { return threadId_; }

    // The top screen: the program's dialog window that owns no other of its
    // dialog windows; null when none is open.
    HWND TopScreen() const;

    // The control that has the keyboard focus in the program's thread, or null.
    HWND Focus() const;

    // Returns once the program's thread has taken what was posted to it and is
    // back in a message loop (a round trip of WM_NULL that comes back at once),
    // or the program has ended.
    void Settle() const;

    // What the program holds now: its threads and its TCP connections (in any
    // state but listening and closed); false when they could not be counted.
    struct Holdings {
        DWORD threads = 0;
        DWORD connections = 0;
    };
    bool Count(Holdings* now) const;

    // Waits until the program ends (at most milliseconds); its exit code, or -1.
    int AwaitExit(DWORD milliseconds) const;

    // Ends the program with exitCode.
    void End(UINT exitCode);

  private:
    PROCESS_INFORMATION process_ = {};
    DWORD threadId_ = 0;
};
