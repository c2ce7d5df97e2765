#include "windows/driver/program.h"

#include <iphlpapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <vector>

namespace {

constexpr DWORD kFirstScreenTimeout = 30000;  // the first start of a fresh Wine prefix is slow
constexpr ULONGLONG kBusyTimeout = 30000;     // the longest a load may hold the program's thread
constexpr UINT kOneTry = 100;                 // milliseconds of one round trip's wait
constexpr DWORD kHandOver = 15;               // milliseconds for a posted message to be taken
constexpr ULONGLONG kAtOnce = 10;             // a round trip this short finds the thread idle

// #32770 is the system's window class for dialogs, message boxes included. Returning TRUE keeps
// the enumeration going to the last window.
BOOL CALLBACK CollectDialog(HWND window, LPARAM context) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (lstrcmpW(name, L"#32770") == 0) reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
    return TRUE;
}

}  // namespace

void SetProxyFromEnvironment() {
    wchar_t value[256] = {};
    DWORD length = GetEnvironmentVariableW(L"http_proxy", value, 256);
    // Zero means unset or empty. For a value that does not fit, the call returns the size it
    // needs, so an overlong proxy is ignored instead of being cut short.
    if (length == 0 || length >= 256) return;
    std::wstring proxy = value;
    if (proxy.rfind(L"http://", 0) == 0) proxy.erase(0, 7);
    while (!proxy.empty() && proxy.back() == L'/') proxy.pop_back();
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", 0,
                        nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    DWORD enable = 1;
    RegSetValueExW(key, L"ProxyEnable", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&enable), sizeof enable);
    // The size is in bytes and includes the terminator: HOST:8080 has 9 characters, which makes 20
    // bytes.
    RegSetValueExW(key, L"ProxyServer", 0, REG_SZ, reinterpret_cast<const BYTE*>(proxy.c_str()),
                   static_cast<DWORD>((proxy.size() + 1) * sizeof(wchar_t)));
    const wchar_t none[] = L"";
    RegSetValueExW(key, L"ProxyOverride", 0, REG_SZ, reinterpret_cast<const BYTE*>(none), sizeof none);
    RegCloseKey(key);
}

ProgramUnderTest::~ProgramUnderTest() {
    if (process_.hThread != nullptr) CloseHandle(process_.hThread);
    if (process_.hProcess != nullptr) CloseHandle(process_.hProcess);
}

bool ProgramUnderTest::Start(const std::wstring& program) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    // CreateProcessW may write into its command line, hence the mutable string; the quotes keep a
    // path with spaces together as one argument.
    std::wstring commandLine = L"\"" + program + L"\"";
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process_))
        return false;
    threadId_ = process_.dwThreadId;
    const ULONGLONG deadline = GetTickCount64() + kFirstScreenTimeout;
    // A dialog exists before it is shown, so both are awaited. A program that exits early ends the
    // wait at once instead of using up the timeout.
    while (TopScreen() == nullptr || !IsWindowVisible(TopScreen())) {
        if (!Running() || GetTickCount64() >= deadline) return false;
        Sleep(20);
    }
    Settle();
    return true;
}

bool ProgramUnderTest::Running() const {
    // A zero wait only polls: a process handle is signalled once the process ends, so a timeout
    // means it is still alive.
    return process_.hProcess != nullptr && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

HWND ProgramUnderTest::TopScreen() const {
    std::vector<HWND> dialogs;
    EnumThreadWindows(threadId_, CollectDialog, reinterpret_cast<LPARAM>(&dialogs));
    for (HWND dialog : dialogs) {
        // A dialog opened over another is owned by it, so the top one owns no other dialog. If
        // start owns list and list owns post, only post passes.
        bool owns = std::any_of(dialogs.begin(), dialogs.end(),
                                [&](HWND other) { return GetWindow(other, GW_OWNER) == dialog; });
        if (!owns) return dialog;
    }
    return nullptr;
}

HWND ProgramUnderTest::Focus() const {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(threadId_, &info)) return nullptr;
    return info.hwndFocus;
}

void ProgramUnderTest::Settle() const {
    const ULONGLONG deadline = GetTickCount64() + kBusyTimeout;
    for (;;) {
        // Windows delivers sent messages ahead of posted ones, so WM_NULL could be answered before
        // a key posted just earlier is taken. The pause lets the thread pick that up first.
        Sleep(kHandOver);
        HWND window = TopScreen();
        if (window == nullptr) {
            // The last screen has gone: the program is on its way out.
            if (Running()) WaitForSingleObject(process_.hProcess, 5000);
            return;
        }
        // Short tries: Wine holds a message sent to a window that its thread
        // destroys meanwhile for seconds before it fails.
        const ULONGLONG sent = GetTickCount64();
        DWORD_PTR answer = 0;
        if (SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kOneTry, &answer)) {
            // A slow answer shows that the thread was busy, so another round follows: 3 ms
            // returns, 60 ms goes round again.
            if (GetTickCount64() - sent <= kAtOnce) return;
        } else if (GetTickCount64() >= deadline) {
            return;  // held longer than any load: give up asking
        }
    }
}

bool ProgramUnderTest::Count(Holdings* now) const {
    if (!Running()) return false;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    now->threads = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == process_.dwProcessId) ++now->threads;
    CloseHandle(snapshot);
    ULONG size = 0;
    if (GetExtendedTcpTable(nullptr, &size, FALSE, AF_INET, TCP_TABLE_OWNER_PID_CONNECTIONS, 0) !=
        ERROR_INSUFFICIENT_BUFFER)
        return false;
    std::vector<unsigned char> table(size + 16 * sizeof(MIB_TCPROW_OWNER_PID));
    size = static_cast<ULONG>(table.size());
    if (GetExtendedTcpTable(table.data(), &size, FALSE, AF_INET, TCP_TABLE_OWNER_PID_CONNECTIONS, 0) != NO_ERROR)
        return false;
    const auto* rows = reinterpret_cast<const MIB_TCPTABLE_OWNER_PID*>(table.data());
    now->connections = 0;
    for (DWORD i = 0; i < rows->dwNumEntries; ++i)
        if (rows->table[i].dwOwningPid == process_.dwProcessId) ++now->connections;
    return true;
}

int ProgramUnderTest::AwaitExit(DWORD milliseconds) const {
    // -1 covers both a program that was never started and one still running when the wait ends.
    if (process_.hProcess == nullptr || WaitForSingleObject(process_.hProcess, milliseconds) != WAIT_OBJECT_0)
        return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return static_cast<int>(code);
}

void ProgramUnderTest::End(UINT exitCode) {
    if (!Running()) return;
    TerminateProcess(process_.hProcess, exitCode);
    // TerminateProcess returns before the process is really gone, so this waits up to 5 seconds
    // for it.
    WaitForSingleObject(process_.hProcess, 5000);
}
