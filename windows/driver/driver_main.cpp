// pqv-windows-driver --script PROGRAM: the headless program's script against
// PROGRAM (windows/driver/script_mode.h).
// pqv-windows-driver PROGRAM EXPECTATIONS BOARD [--shots] [--ansi-code-page=N] [--board-on-command-line]:
// runs the program's main
// path on desktop Windows (under Wine in the tests) as a user would, from another
// process: types BOARD on the start screen and presses Enter, checks the list
// screen's rows, caption, page number and status line against EXPECTATIONS (from
// quenvale-sample-expect), highlights a row and checks its number and author,
// opens it with Enter and checks the post text, refreshes, makes the post larger
// and minimizes and restores the program, goes back, turns to the
// next page, leaves the list and ends the program with "종료", which must exit 0.
// Keys go in as posted WM_CHAR / WM_KEYDOWN (typing into the post too), soft-key and button commands as
// WM_COMMAND; texts are read back with WM_GETTEXT and LB_GETTEXT. Exit status 0
// when every check held, 1 on the first that did not. --shots: the screenshot
// handshake (report.h); --ansi-code-page=N: the system's ANSI code page must be N;
// --board-on-command-line: the program is started as "PROGRAM BOARD", and the list
// must open with no key pressed.
// In both, http_proxy in the environment ("http://HOST:PORT") becomes the user's
// Internet settings' proxy before the program starts, which its WinINet takes.
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <map>
#include <string>

#include "ui/resources/resource.h"
#include "windows/driver/expectations.h"
#include "windows/driver/program.h"
#include "windows/driver/report.h"
#include "windows/driver/screens.h"
#include "windows/driver/script_mode.h"
#include "windows/driver/wide_text.h"

namespace {

constexpr DWORD kScreenTimeout = 30000;  // the first start of a fresh Wine prefix is slow
constexpr DWORD kLoadTimeout = 20000;
constexpr DWORD kExitTimeout = 15000;

const std::wstring kDone = L"\uC644\uB8CC";                  // "완료"
const std::wstring kAuthorLine = L"\uC774\uB984 : ";         // "이름 : "
const std::wstring kTypedText = L"typed over by the user";

std::string Quoted(const std::wstring& text) { return "\"" + Utf8(text) + "\""; }

void Expect(bool held, const std::string& what, const std::string& otherwise) {
    if (!held) Fail(what + ": " + otherwise);
    Passed(what);
}

void ExpectText(const std::wstring& actual, const std::wstring& expected, const std::string& what) {
    Expect(actual == expected, what + " reads " + Quoted(expected), "it reads " + Quoted(actual));
}

void PostKey(HWND window, UINT key) {
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(window, WM_KEYDOWN, key, scan | 1);
    PostMessageW(window, WM_KEYUP, key, scan | 1 | (LPARAM{3} << 30));
}

void PostCommand(HWND dialog, int command, int notification = 0, HWND from = nullptr) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(command, notification), reinterpret_cast<LPARAM>(from));
}

HWND WaitForScreen(DWORD processId, int controlId, const char* name) {
    HWND screen = nullptr;
    bool found = WaitUntil([&] { return (screen = FindScreen(processId, controlId)) != nullptr; }, kScreenTimeout);
    Expect(found, std::string("the ") + name + " screen is shown", "it never appeared");
    return screen;
}

int RowCount(HWND list) { return static_cast<int>(Ask(GetDlgItem(list, IDC_LIST_ROWS), LB_GETCOUNT, 0, 0)); }

// Whether list box IDC_LIST_ROWS holds exactly the titles of page.
bool ListShows(HWND list, const ExpectedPage& page) {
    HWND rows = GetDlgItem(list, IDC_LIST_ROWS);
    if (RowCount(list) != static_cast<int>(page.rows.size())) return false;
    for (std::size_t i = 0; i < page.rows.size(); ++i)
        if (RowText(rows, static_cast<int>(i)) != page.rows[i].title) return false;
    return true;
}

// Waits for page pageNumber to be loaded and shown whole, then checks all of it.
void ExpectListPage(HWND list, int pageNumber, const ExpectedPage& page) {
    const std::wstring number = std::to_wstring(pageNumber);
    const std::string name = "page " + std::to_string(pageNumber);
    bool loaded = WaitUntil(
        [&] {
            return ControlText(list, IDC_PAGE_NUMBER) == number && ControlText(list, IDC_LIST_STATUS) == kDone &&
                   ListShows(list, page);
        },
        kLoadTimeout);
    if (!loaded) {
        HWND rows = GetDlgItem(list, IDC_LIST_ROWS);
        Fail(name + " never showed whole: page number " + Quoted(ControlText(list, IDC_PAGE_NUMBER)) + ", status " +
             Quoted(ControlText(list, IDC_LIST_STATUS)) + ", " + std::to_string(RowCount(list)) + " rows of " +
             std::to_string(page.rows.size()) + ", first " + Quoted(RowText(rows, 0)) + " (expected " +
             Quoted(page.rows.empty() ? L"" : page.rows[0].title) + ")");
    }
    Passed(name + ": " + std::to_string(page.rows.size()) + " rows with their titles, page number " +
           Utf8(number) + ", status " + Quoted(kDone));
    ExpectText(Text(list), page.title, name + ": the caption");
    ExpectText(ControlText(list, IDC_LIST_TITLE), page.title, name + ": the title line " + std::to_string(IDC_LIST_TITLE));
}

// What the main path has met so far: the program, its screens and the row it
// opened, as one step leaves them for the next.
struct MainPath {
    std::wstring board;
    bool boardOnCommandLine = false;
    std::map<int, ExpectedPage> pages;
    PROCESS_INFORMATION process = {};
    DWORD id = 0;
    HWND start = nullptr, box = nullptr, list = nullptr, rows = nullptr, post = nullptr, text = nullptr;
    int row = -1;
};

// The start screen: type the board ID, then Enter in the box; or, with the
// board ID on the command line, nothing: the box holds it and its list opens
// (before the start screen is first shown, which comes when the list closes).
// The list screen opens once, with page 1.
void OpenTheBoard(MainPath& path) {
    if (!path.boardOnCommandLine) {
        path.start = WaitForScreen(path.id, IDC_BOARD_ID, "start");
        path.box = GetDlgItem(path.start, IDC_BOARD_ID);
        ExpectText(Text(path.box), L"", "the board ID box");
        Screenshot("start");
        for (wchar_t c : path.board) PostMessageW(path.box, WM_CHAR, c, 1);
        Expect(WaitUntil([&] { return Text(path.box) == path.board; }, kLoadTimeout),
               "typing " + Quoted(path.board) + " fills box " + std::to_string(IDC_BOARD_ID), "it reads " + Quoted(Text(path.box)));
        PostKey(path.box, VK_RETURN);
    }
    path.list = WaitForScreen(path.id, IDC_LIST_ROWS, "list");
    if (path.boardOnCommandLine) {
        path.start = FindAnyScreen(path.id, IDC_BOARD_ID);
        Expect(path.start != nullptr, "the start screen is there under the list", "it is not");
        path.box = GetDlgItem(path.start, IDC_BOARD_ID);
        ExpectText(Text(path.box), path.board, "with the board ID on the command line, box " + std::to_string(IDC_BOARD_ID));
    }
    ExpectListPage(path.list, 1, path.pages[1]);
    Expect(CountScreens(path.id, IDC_LIST_ROWS) == 1, "Enter opened one list screen",
           std::to_string(CountScreens(path.id, IDC_LIST_ROWS)) + " are open");
    Expect(!IsWindowEnabled(path.start), "the start screen is disabled under the list", "it is enabled");
}

// Down highlights a row: its number and author in fields IDC_ROW_NUMBER and IDC_ROW_AUTHOR.
void HighlightARow(MainPath& path) {
    path.rows = GetDlgItem(path.list, IDC_LIST_ROWS);
    PostKey(path.rows, VK_DOWN);
    const std::vector<ExpectedRow>& rows = path.pages[1].rows;
    bool highlighted = WaitUntil(
        [&] {
            path.row = static_cast<int>(Ask(path.rows, LB_GETCURSEL, 0, 0));
            return path.row >= 0 && path.row < static_cast<int>(rows.size()) &&
                   ControlText(path.list, IDC_ROW_AUTHOR) == rows[path.row].author;
        },
        kLoadTimeout);
    Expect(highlighted, "the Down key highlights a row",
           "selection " + std::to_string(path.row) + ", author field " +
               Quoted(ControlText(path.list, IDC_ROW_AUTHOR)));
    const ExpectedRow& expected = rows[path.row];
    const std::string name = "row " + std::to_string(path.row);
    ExpectText(ControlText(path.list, IDC_ROW_NUMBER), expected.number, name + ": field " + std::to_string(IDC_ROW_NUMBER));
    ExpectText(ControlText(path.list, IDC_ROW_AUTHOR), expected.author, name + ": field " + std::to_string(IDC_ROW_AUTHOR));
    Screenshot("list");
}

// Enter in the list box opens the row's post.
void OpenThePost(MainPath& path) {
    const ExpectedRow& expected = path.pages[1].rows[path.row];
    PostKey(path.rows, VK_RETURN);
    path.post = WaitForScreen(path.id, IDC_POST_TEXT, "post");
    path.text = GetDlgItem(path.post, IDC_POST_TEXT);
    Expect(WaitUntil([&] { return Text(path.text) == expected.post; }, kLoadTimeout),
           "the post text is the row's post", "it reads " + Quoted(Text(path.text).substr(0, 200)));
    Expect(Text(path.text).rfind(kAuthorLine + expected.author, 0) == 0,
           "the post text starts with " + Quoted(kAuthorLine + expected.author), "it does not");
    Expect(!IsWindowEnabled(path.list), "the list screen is disabled under the post", "it is enabled");
    Screenshot("post");
}

// Typing into the box, one key message a character as the keyboard gives them;
// refresh then replaces the whole text, typed text included.
void TypeAndRefresh(MainPath& path) {
    const ExpectedRow& expected = path.pages[1].rows[path.row];
    for (wchar_t c : kTypedText) PostMessageW(path.text, WM_CHAR, c, 1);
    Expect(WaitUntil([&] { return Text(path.text).find(kTypedText) != std::wstring::npos; }, kLoadTimeout),
           "typing puts " + Quoted(kTypedText) + " into the post text box",
           "it reads " + Quoted(Text(path.text).substr(0, 200)));
    PostCommand(path.post, IDM_REFRESH);
    Expect(WaitUntil([&] { return Text(path.text) == expected.post; }, kLoadTimeout),
           "refresh (32778) loads the post again", "it reads " + Quoted(Text(path.text).substr(0, 200)));
}

LONG Width(const RECT& rect) { return rect.right - rect.left; }
LONG Height(const RECT& rect) { return rect.bottom - rect.top; }
RECT WindowRect(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

// The screens as Windows windows: a sizing frame and a minimize box; the post
// made larger gives the room to its box, and the list beneath takes the same
// place and size, the room going to its list box (in whole rows); minimizing the
// post minimizes the program, which hides the screens above the first, and
// restoring the first brings them back.
void SizeAndMinimize(MainPath& path) {
    const LONG_PTR style = GetWindowLongPtrW(path.post, GWL_STYLE);
    Expect((style & WS_THICKFRAME) != 0 && (style & WS_MINIMIZEBOX) != 0,
           "the post screen has a sizing frame and a minimize box", "its style is " + std::to_string(style));
    // Larger by as much as the work area leaves (a display at 144 DPI may take its whole height).
    const RECT frame = WindowRect(path.post), box = WindowRect(path.text), rows = WindowRect(path.rows);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(path.post, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const LONG kWider = std::min<LONG>(120, monitor.rcWork.right - frame.right);
    const LONG kHigher = std::min<LONG>(160, monitor.rcWork.bottom - frame.bottom);
    SetWindowPos(path.post, nullptr, 0, 0, Width(frame) + kWider, Height(frame) + kHigher,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const RECT larger = WindowRect(path.post);
    Expect(Width(larger) == Width(frame) + kWider && Height(larger) == Height(frame) + kHigher,
           "the post screen takes a larger size",
           "it is " + std::to_string(Width(larger)) + " x " + std::to_string(Height(larger)) + " from " +
               std::to_string(Width(frame)) + " x " + std::to_string(Height(frame)) + ", asked " +
               std::to_string(kWider) + " x " + std::to_string(kHigher) + " more");
    const LONG rowHeight = static_cast<LONG>(Ask(path.rows, LB_GETITEMHEIGHT, 0, 0));
    Expect(WaitUntil([&] {
               const RECT now = WindowRect(path.text);
               return Width(now) == Width(box) + kWider && Height(now) == Height(box) + kHigher;
           }, kLoadTimeout),
           "the post's box takes the room of a larger window",
           "it is " + std::to_string(Width(WindowRect(path.text))) + " x " +
               std::to_string(Height(WindowRect(path.text))) + " from " + std::to_string(Width(box)) + " x " +
               std::to_string(Height(box)));
    Expect(WaitUntil([&] {
               const RECT post = WindowRect(path.post), list = WindowRect(path.list);
               return EqualRect(&post, &list) != FALSE;
           }, kLoadTimeout),
           "the list beneath takes the post's place and size", "it does not");
    const RECT grownRows = WindowRect(path.rows);
    Expect(Width(grownRows) == Width(rows) + kWider && Height(grownRows) > Height(rows) + kHigher - rowHeight &&
               Height(grownRows) <= Height(rows) + kHigher,
           "the list box beneath takes the room, in whole rows",
           "it is " + std::to_string(Width(grownRows)) + " x " + std::to_string(Height(grownRows)) + " from " +
               std::to_string(Width(rows)) + " x " + std::to_string(Height(rows)));
    PostMessageW(path.post, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Expect(WaitUntil([&] { return IsIconic(path.start) && !IsWindowVisible(path.post); }, kLoadTimeout),
           "minimizing the post minimizes the program, the post hidden with it",
           std::string("the start screen is ") + (IsIconic(path.start) ? "" : "not ") + "minimized, the post " +
               (IsWindowVisible(path.post) ? "shown" : "hidden"));
    PostMessageW(path.start, WM_SYSCOMMAND, SC_RESTORE, 0);
    Expect(WaitUntil([&] {
               return !IsIconic(path.start) && IsWindowVisible(path.post) && IsWindowVisible(path.list);
           }, kLoadTimeout),
           "restoring the program brings the list and the post back",
           std::string("the start screen is ") + (IsIconic(path.start) ? "" : "not ") + "minimized, the post " +
               (IsWindowVisible(path.post) ? "shown" : "hidden"));
}

// Back to the list, as it was; then the next page (right soft key).
void BackAndNextPage(MainPath& path) {
    const ExpectedRow& expected = path.pages[1].rows[path.row];
    PostCommand(path.post, IDM_LEAVE);
    Expect(WaitUntil([&] { return !IsWindow(path.post) && IsWindowEnabled(path.list); }, kLoadTimeout),
           "back (32775) closes the post screen and the list takes input again",
           std::string("post screen ") + (IsWindow(path.post) ? "open" : "closed") + ", list screen " +
               (IsWindowEnabled(path.list) ? "enabled" : "disabled"));
    Expect(Ask(path.rows, LB_GETCURSEL, 0, 0) == path.row && ListShows(path.list, path.pages[1]) &&
               ControlText(path.list, IDC_ROW_AUTHOR) == expected.author,
           "the list is as it was left", "it changed");
    PostCommand(path.list, IDM_NEXT_PAGE);
    ExpectListPage(path.list, 2, path.pages[2]);
}

// Leave the list ("나가기"), then "종료" on the start screen ends the program with 0.
void LeaveAndEnd(MainPath& path) {
    PostCommand(path.list, IDM_LEAVE);
    Expect(WaitUntil([&] { return !IsWindow(path.list) && IsWindowEnabled(path.start); }, kLoadTimeout),
           "leaving (32775) closes the list screen",
           std::string("list screen ") + (IsWindow(path.list) ? "open" : "closed") + ", start screen " +
               (IsWindowEnabled(path.start) ? "enabled" : "disabled"));
    ExpectText(Text(path.box), path.board, "the board ID box after the list");
    // One more character through the queue, after End (a start screen shown for
    // the first time has its box's text selected): once the box shows it, every
    // message queued before it has been handled, and no second list screen came of Enter.
    PostKey(path.box, VK_END);
    PostMessageW(path.box, WM_CHAR, L'!', 1);
    Expect(WaitUntil([&] { return Text(path.box) == path.board + L"!"; }, kLoadTimeout),
           "the start screen takes keys again", "the box reads " + Quoted(Text(path.box)));
    Expect(CountScreens(path.id, IDC_LIST_ROWS) == 0 && IsWindowEnabled(path.start),
           "no list screen opened again (Enter opened the board once)",
           std::to_string(CountScreens(path.id, IDC_LIST_ROWS)) + " list screens are open");
    PostCommand(path.start, IDOK, BN_CLICKED, GetDlgItem(path.start, IDOK));
    Expect(WaitForSingleObject(path.process.hProcess, kExitTimeout) == WAIT_OBJECT_0, "\"종료\" ends the program",
           "it is still running");
    DWORD exitCode = 1;
    GetExitCodeProcess(path.process.hProcess, &exitCode);
    Expect(exitCode == 0, "the exit code is 0", "it is " + std::to_string(exitCode));
}

// The main path, step by step.
constexpr void (*kMainPath[])(MainPath&) = {OpenTheBoard,   HighlightARow,   OpenThePost, TypeAndRefresh,
                                            SizeAndMinimize, BackAndNextPage, LeaveAndEnd};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    SetProxyFromEnvironment();
    if (argc == 3 && std::wstring(argv[1]) == L"--script") return RunScript(argv[2]);
    if (argc < 4) {
        Say("usage: pqv-windows-driver PROGRAM EXPECTATIONS BOARD [--shots] [--ansi-code-page=N]\n"
            "                          [--board-on-command-line]\n"
            "       pqv-windows-driver --script PROGRAM");
        return 2;
    }
    const std::wstring program = argv[1];
    MainPath path;
    path.board = argv[3];
    for (int i = 4; i < argc; ++i) {
        const std::wstring option = argv[i];
        if (option == L"--shots") AskForScreenshots();
        if (option == L"--board-on-command-line") path.boardOnCommandLine = true;
        if (option.rfind(L"--ansi-code-page=", 0) == 0) {
            const UINT wanted = static_cast<UINT>(std::wcstoul(option.c_str() + 17, nullptr, 10));
            Expect(GetACP() == wanted, "the ANSI code page is " + std::to_string(wanted),
                   "it is " + std::to_string(GetACP()));
        }
    }
    std::map<int, ExpectedPage>& pages = path.pages;
    if (!ReadExpectations(argv[2], pages) || pages[1].rows.empty() || pages[2].rows.empty())
        Fail("no expectations for pages 1 and 2 in " + Utf8(argv[2]));

    const ULONGLONG started = GetTickCount64();
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    std::wstring commandLine = L"\"" + program + L"\"";
    if (path.boardOnCommandLine) commandLine += L" " + path.board;
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &path.process))
        Fail("cannot start " + Utf8(program));
    path.id = path.process.dwProcessId;
    SetProgramUnderTest(path.process.hProcess, path.id);

    for (auto step : kMainPath) step(path);
    CloseHandle(path.process.hThread);
    CloseHandle(path.process.hProcess);
    Say("windows driver: " + std::to_string(PassedCount()) + " checks held in " +
        std::to_string((GetTickCount64() - started) / 1000.0).substr(0, 4) + " s");
    return 0;
}

