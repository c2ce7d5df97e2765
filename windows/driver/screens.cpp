/*
 * Finds another process's top-level windows by the controls they contain, and reads texts and list
 * rows from them by message. The three lookups share one enumeration through Collect and differ in
 * whether hidden windows count and in what they return. Text and RowText go through Ask, so a
 * stuck program costs a bounded wait per message instead of blocking the driver for good.
 */
#include "windows/driver/screens.h"

#include <cstdio>
#include <vector>

#include "ui/resources/resource.h"
#include "windows/driver/wide_text.h"

namespace {

constexpr UINT kAnswerTimeout = 5000;  // milliseconds a control has to answer one message
constexpr DWORD kPollInterval = 20;

struct Search {
    DWORD processId;
    int controlId;
    bool visibleOnly;
    std::vector<HWND> found;
};

// Returns TRUE even for windows it passes over, since FALSE would end the enumeration. GetDlgItem
// looks at direct children only, so a control nested in another one does not count.
BOOL CALLBACK Collect(HWND window, LPARAM lParam) {
    Search& search = *reinterpret_cast<Search*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.processId) return TRUE;
    if (search.visibleOnly && !IsWindowVisible(window)) return TRUE;
    if (GetDlgItem(window, search.controlId) != nullptr) search.found.push_back(window);
    return TRUE;
}

std::vector<HWND> Screens(DWORD processId, int controlId, bool visibleOnly) {
    Search search{processId, controlId, visibleOnly, {}};
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

HWND FindScreen(DWORD processId, int controlId) {
    std::vector<HWND> found = Screens(processId, controlId, true);
    return found.empty() ? nullptr : found.front();
}

HWND FindAnyScreen(DWORD processId, int controlId) {
    std::vector<HWND> found = Screens(processId, controlId, false);
    return found.empty() ? nullptr : found.front();
}

int CountScreens(DWORD processId, int controlId) {
    return static_cast<int>(Screens(processId, controlId, false).size());
}

// SMTO_ABORTIFHUNG gives up early on a window the system holds to be hung. The -1 equals LB_ERR,
// so callers treat a refused list box request and a missing answer alike.
LRESULT Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kAnswerTimeout, &answer)) return -1;
    return static_cast<LRESULT>(answer);
}

std::wstring Text(HWND window) {
    LRESULT length = Ask(window, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0) return {};
    // One place more for the terminating null, which WM_GETTEXT counts in the size it is given but
    // not in its result: "Open" has length 4, buffer 5, result 4. The result sets the final size.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    LRESULT got = Ask(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

// A missing control and an empty one both give an empty string.
std::wstring ControlText(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    return control != nullptr ? Text(control) : std::wstring();
}

std::wstring RowText(HWND listBox, int row) {
    // LB_GETTEXT is told no buffer size, so the length must be asked first. A row out of range
    // gives LB_ERR here and so an empty string.
    LRESULT length = Ask(listBox, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
    if (length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    LRESULT got = Ask(listBox, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

bool WaitUntil(const std::function<bool()>& condition, DWORD milliseconds) {
    // The condition is tested before the clock, so it runs at least once even with 0 milliseconds.
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    for (;;) {
        if (condition()) return true;
        if (GetTickCount64() >= deadline) return false;
        Sleep(kPollInterval);
    }
}

namespace {

BOOL CALLBACK CollectAll(HWND window, LPARAM lParam) {
    auto& search = *reinterpret_cast<std::pair<DWORD, std::vector<HWND>>*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search.first) search.second.push_back(window);
    return TRUE;
}

}  // namespace

std::string DescribeScreens(DWORD processId) {
    std::pair<DWORD, std::vector<HWND>> search{processId, {}};
    EnumWindows(CollectAll, reinterpret_cast<LPARAM>(&search));
    std::string out;
    for (HWND window : search.second) {
        wchar_t className[64] = {};
        GetClassNameW(window, className, 64);
        char line[160];
        // snprintf cuts the line at 159 characters; the caption has no set length and is appended
        // to the string instead.
        std::snprintf(line, sizeof line, "  window %p owner %p class %s %s %s", static_cast<void*>(window),
                      static_cast<void*>(GetWindow(window, GW_OWNER)), Utf8(className).c_str(),
                      IsWindowVisible(window) ? "visible" : "hidden", IsWindowEnabled(window) ? "enabled" : "disabled");
        out += line;
        for (int id : {IDC_BOARD_ID, IDC_LIST_ROWS, IDC_POST_TEXT})
            if (GetDlgItem(window, id) != nullptr) out += " has " + std::to_string(id);
        out += " caption \"" + Utf8(Text(window)) + "\"\n";
    }
    return out;
}
