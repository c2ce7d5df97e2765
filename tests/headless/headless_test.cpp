// The headless front end's protocol, run in-process over a small program of three
// screens shaped like the real ones: a start screen whose box opens a list screen
// on Enter, a list screen loaded by a timer whose list opens a post screen.
#include <gtest/gtest.h>

#include <aygshell.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/screen_line.h"
#include "common/script.h"
#include "front/headless/headless.h"
#include "tests/support/case_name.h"
#include "tests/user/user_support.h"

namespace {

using namespace user_test;

// The window procedures are plain callbacks with no object behind them, so they share state
// through these globals. TestEntry sets programInstance before any screen opens, because RunScreen
// and MakeBar look up their resources in it.
HINSTANCE programInstance = nullptr;
// The procedure that the edit box had before StartProc subclassed it. BoxSubclass must forward to
// it, or the box would stop handling text and keys.
WNDPROC boxProc = nullptr;
WNDPROC listProc = nullptr;
// BoxSubclass and ListSubclass receive the handle of the control, not of its dialog, so the
// dialogs leave their own handles here to serve as owners of the screens opened by Enter.
HWND startWindow = nullptr;
HWND listWindow = nullptr;
int entryResult = 0;

INT_PTR CALLBACK PostProc(HWND dialog, UINT message, WPARAM wParam, LPARAM);
INT_PTR CALLBACK ListProc(HWND dialog, UINT message, WPARAM wParam, LPARAM);

// Runs a screen modally: the call returns when that screen has ended, so a screen opened from a
// handler keeps that handler on the stack. The dialog's result is dropped.
void RunScreen(int number, HWND owner, DLGPROC procedure) {
    HRSRC found = FindResourceW(programInstance, MAKEINTRESOURCEW(number), RT_DIALOG);
    DialogBoxIndirectParamW(programInstance, static_cast<LPCDLGTEMPLATEW>(LoadResource(programInstance, found)),
                            owner, procedure, 0);
}

// Returns the bar's window, or null if creation fails. The calling dialog keeps the handle in
// GWLP_USERDATA and destroys the bar in its own WM_DESTROY.
HWND MakeBar(HWND dialog, UINT menu) {
    SHMENUBARINFO info = {};
    info.cbSize = 36;
    info.hwndParent = dialog;
    // With this flag nToolBarId names a menu resource, not a toolbar, which is why the menu number
    // goes there.
    info.dwFlags = SHCMBF_HMENU;
    info.nToolBarId = menu;
    info.hInstRes = programInstance;
    return SHCreateMenuBar(&info) ? info.hwndMB : nullptr;
}

LRESULT CALLBACK BoxSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The nested screen runs to its end before the key is forwarded, so the box's own procedure
    // sees Enter after the list has closed.
    if (message == WM_KEYDOWN && wParam == VK_RETURN) RunScreen(101, startWindow, ListProc);
    return CallWindowProcW(boxProc, window, message, wParam, lParam);
}

LRESULT CALLBACK ListSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && wParam == VK_RETURN) RunScreen(130, listWindow, PostProc);
    return CallWindowProcW(listProc, window, message, wParam, lParam);
}

INT_PTR CALLBACK StartProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            startWindow = dialog;
            SetWindowLongPtrW(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(MakeBar(dialog, 132)));
            // SetWindowLongW returns the procedure it replaces. It has to be stored before the box
            // receives further messages, since BoxSubclass calls through it.
            boxProc = reinterpret_cast<WNDPROC>(
                SetWindowLongW(GetDlgItem(dialog, 1025), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(BoxSubclass)));
            // FALSE tells the dialog manager not to set the default focus. This is why a dump of
            // the untouched start screen shows a null focus.
            return FALSE;
        case WM_COMMAND:
            if (LOWORD(wParam) == 32776) RunScreen(101, dialog, ListProc);
            // Both the right soft key's item and the button with IDOK end here. DestroyWindow
            // sends WM_DESTROY before it returns, so the bar is gone and the quit message posted
            // by then.
            if (LOWORD(wParam) == 32775 || LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) DestroyWindow(dialog);
            return FALSE;
        case WM_DESTROY:
            DestroyWindow(reinterpret_cast<HWND>(GetWindowLongPtrW(dialog, GWLP_USERDATA)));
            // The list and post screens post no quit message: closing them returns to the screen
            // below, while closing this one ends the program.
            PostQuitMessage(0);
            return FALSE;
        default:
            return FALSE;
    }
}

// Opens with an empty list and fills it on the first timer tick, so a script can observe the
// screen both before and after loading.
INT_PTR CALLBACK ListProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            listWindow = dialog;
            SetTimer(dialog, 2, 100, nullptr);
            SetWindowLongPtrW(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(MakeBar(dialog, 102)));
            listProc = reinterpret_cast<WNDPROC>(
                SetWindowLongW(GetDlgItem(dialog, 1007), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(ListSubclass)));
            // TRUE lets the dialog manager focus the first tab stop, the list box 1007. Keys sent
            // right after opening therefore reach ListSubclass.
            return TRUE;
        case WM_TIMER: {
            // A window timer repeats until killed. Left running, it would reset the list on a
            // later tick and lose the selection.
            KillTimer(dialog, 2);
            HWND list = GetDlgItem(dialog, 1007);
            SendMessageW(list, LB_RESETCONTENT, 0, 0);
            // The titles carry a quote, non-ASCII text and a backslash, so a dump has to escape
            // the first and last and pass the middle one through as UTF-8.
            for (const char16_t* title : {u"first \"post\"", u"\uc81c\ubaa9 two", u"back\\slash"})
                SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title));
            // The new caption marks the load as done: dumps show Board instead of List, and the
            // trace reports the change under id 0.
            SetWindowTextW(dialog, u"Board");
            return FALSE;
        }
        case WM_COMMAND:
            // Makes a selection change visible as text in another control: selecting index 1
            // writes 1 + 100 = 101 into control 1008.
            if (LOWORD(wParam) == 1007 && HIWORD(wParam) == LBN_SELCHANGE)
                SetDlgItemInt(dialog, 1008, static_cast<UINT>(SendDlgItemMessageW(dialog, 1007, LB_GETCURSEL, 0, 0) + 100), FALSE);
            // The post screen runs inside this notification, so the script's next lines are
            // carried out while the double click is still being handled.
            if (LOWORD(wParam) == 1007 && HIWORD(wParam) == LBN_DBLCLK) RunScreen(130, dialog, PostProc);
            // The menu item closes through EndDialog, while IDOK and IDCANCEL on the next line use
            // DestroyWindow, so scripts can exercise both ways of ending a modal screen.
            if (LOWORD(wParam) == 32775) EndDialog(dialog, 0);
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) DestroyWindow(dialog);
            return FALSE;
        case WM_DESTROY:
            DestroyWindow(reinterpret_cast<HWND>(GetWindowLongPtrW(dialog, GWLP_USERDATA)));
            return FALSE;
        default:
            return FALSE;
    }
}

INT_PTR CALLBACK PostProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            SetWindowLongPtrW(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(MakeBar(dialog, 133)));
            SetDlgItemTextW(dialog, 1011, u"line\r\n\ttab");
            return FALSE;
        case WM_COMMAND:
            if (LOWORD(wParam) == 32775) EndDialog(dialog, 0);
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) DestroyWindow(dialog);
            return FALSE;
        case WM_DESTROY:
            DestroyWindow(reinterpret_cast<HWND>(GetWindowLongPtrW(dialog, GWLP_USERDATA)));
            return FALSE;
        default:
            return FALSE;
    }
}

// Stands in the place of the program's WinMain. It blocks in the start screen until that closes,
// and its return value becomes the status that Run reports.
int WINAPI TestEntry(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    programInstance = instance;
    SHInitExtraControls();
    RunScreen(131, nullptr, StartProc);
    return entryResult;
}

class HeadlessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The global outlives a test, so a value such as the 7 set by the exit status test would
        // otherwise leak into the next one.
        entryResult = 0;
        // Three screens shaped as the program's: numbers, classes and styles.
        resources.AddScript(R"(#pragma code_page(65001)
#include <windows.h>
131 DIALOG 0, 0, 120, 190
STYLE WS_POPUP | WS_CAPTION | DS_SETFONT | NOT WS_BORDER | NOT WS_SYSMENU
CAPTION "Start ""Q"""
FONT 10, "굴림"
BEGIN
    CONTROL "게시판 ID :", -1, "STATIC", WS_VISIBLE | WS_GROUP, 0, 0, 40, 12
    CONTROL "", 1025, "EDIT", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 42, 41, 73, 12
    CONTROL "Go", 1022, "BUTTON", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0, 40, 12
    CONTROL "종료", IDOK, "BUTTON", WS_VISIBLE | WS_TABSTOP, 0, 0, 40, 12
END
101 DIALOG 0, 0, 120, 190
STYLE WS_POPUP | WS_CAPTION | NOT WS_BORDER | NOT WS_SYSMENU
CAPTION "List"
BEGIN
    CONTROL "", 1007, "LISTBOX", WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY, 0, 11, 120, 124
    CONTROL "", 1008, "STATIC", WS_VISIBLE | SS_RIGHT, 0, 0, 40, 12
    CONTROL "hidden", 1020, "BUTTON", WS_TABSTOP | NOT WS_VISIBLE, 0, 0, 40, 12
END
130 DIALOG 0, 0, 120, 190
STYLE WS_POPUP | NOT WS_BORDER | NOT WS_SYSMENU
BEGIN
    CONTROL "", 1011, "EDIT", WS_VISIBLE | WS_TABSTOP | ES_MULTILINE, 0, 0, 96, 123
END
132 MENU
BEGIN
    MENUITEM "Go", 32776
    MENUITEM "종료", 32775
END
102 MENU
BEGIN
    POPUP "Run"
    BEGIN
        MENUITEM "Refresh", 32778
        MENUITEM "Leave", 32775
    END
    MENUITEM "Next", 32785
END
133 MENU
BEGIN
    MENUITEM "Refresh", 32778
    MENUITEM "Back", 32775
END
)");
        resources.Install();
    }

    // Runs a whole program session on one script. Both streams are emptied first, so a test may
    // call this twice and still read the output of the last session alone. The tests expect
    // TestEntry's result on a normal end, 2 for a malformed line and 3 when input runs out with a
    // screen open.
    int Run(const std::string& script) {
        std::istringstream in(script);
        out.str("");
        err.str("");
        return RunHeadlessProgram(in, out, err, TestEntry);
    }

    // Splits the output into its JSON objects, one to a line. The final newline adds no empty
    // entry, and no output gives an empty vector, so the sizes can be compared directly.
    std::vector<std::string> OutLines() const {
        std::vector<std::string> lines;
        std::istringstream text(out.str());
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }

    TestResources resources;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(HeadlessTest, DumpsTheTopScreenAsExactJson) {
    EXPECT_EQ(Run("set 1025 a\"b\\c\td\n"
                  "dump\n"
                  "softkey right\n"),
              0);
    ASSERT_EQ(OutLines().size(), 1u);
    EXPECT_EQ(OutLines()[0],
              "{\"screen\":131,\"caption\":\"Start \\\"Q\\\"\",\"focus\":null,\"controls\":["
              "{\"id\":-1,\"kind\":\"static\",\"visible\":true,\"text\":\"\xEA\xB2\x8C\xEC\x8B\x9C\xED\x8C\x90 ID :\"},"
              "{\"id\":1025,\"kind\":\"edit\",\"visible\":true,\"text\":\"a\\\"b\\\\c\\u0009d\"},"
              "{\"id\":1022,\"kind\":\"button\",\"visible\":true,\"text\":\"Go\"},"
              "{\"id\":1,\"kind\":\"button\",\"visible\":true,\"text\":\"\xEC\xA2\x85\xEB\xA3\x8C\"}],"
              "\"softkeys\":[\"Go\",\"\xEC\xA2\x85\xEB\xA3\x8C\"]}");
    EXPECT_EQ(err.str(), "");
}

TEST_F(HeadlessTest, ReadsTheWholeReadThroughNestedScreens) {
    // The script yields six lines: five dumps and one trace event. Tracing starts after the wait,
    // so the caption change is not reported, and stops before the next dump.
    int status = Run("type qv\n"
                     "key RETURN\n"          // the box's subclass opens the list
                     "dump\n"                // nothing loaded before the clock runs
                     "wait\n"
                     "trace on\n"
                     "select 1007 1\n"
                     "trace off\n"
                     "dump\n"
                     "dblclick 1007\n"       // opens the post screen inside the list's handler
                     "dump\n"
                     "softkey right\n"       // the post screen ends; back to the list
                     "key RETURN\n"          // Enter in the list opens the post screen again
                     "key ESCAPE\n"
                     "key ESCAPE\n"          // the list closes
                     "dump\n"
                     "softkey right\n"       // the start screen closes: the program ends
                     "dump\n");
    EXPECT_EQ(status, 0);
    std::vector<std::string> lines = OutLines();
    ASSERT_EQ(lines.size(), 6u) << out.str();
    // The timer has not fired, so the list has no items and selection -1. The hidden button is
    // still listed, with visible false, and a popup's title serves as the soft key label.
    EXPECT_EQ(lines[0],
              "{\"screen\":101,\"caption\":\"List\",\"focus\":1007,\"controls\":["
              "{\"id\":1007,\"kind\":\"listbox\",\"visible\":true,\"selection\":-1,\"items\":[]},"
              "{\"id\":1008,\"kind\":\"static\",\"visible\":true,\"text\":\"\"},"
              "{\"id\":1020,\"kind\":\"button\",\"visible\":false,\"text\":\"hidden\"}],"
              "\"softkeys\":[\"Run\",\"Next\"]}");
    // Selecting index 1 raised LBN_SELCHANGE, and ListProc wrote 1 + 100 into control 1008.
    EXPECT_EQ(lines[1], "{\"event\":\"text\",\"screen\":101,\"id\":1008,\"text\":\"101\"}");
    EXPECT_NE(lines[2].find("\"caption\":\"Board\""), std::string::npos);
    EXPECT_NE(lines[2].find("\"selection\":1,\"items\":[\"first \\\"post\\\"\",\"\xEC\xA0\x9C\xEB\xAA\xA9 two\","
                            "\"back\\\\slash\"]"),
              std::string::npos);
    EXPECT_EQ(lines[3],
              "{\"screen\":130,\"caption\":\"\",\"focus\":null,\"controls\":["
              "{\"id\":1011,\"kind\":\"edit\",\"visible\":true,\"text\":\"line\\u000d\\u000a\\u0009tab\"}],"
              "\"softkeys\":[\"Refresh\",\"Back\"]}");
    // The first Escape closed the post screen and the second the list. The start screen kept its
    // typed text, and the focus moved to 1025 by typing, without a focus command.
    EXPECT_NE(lines[4].find("{\"screen\":131,"), std::string::npos);
    EXPECT_NE(lines[4].find("\"text\":\"qv\""), std::string::npos);
    EXPECT_NE(lines[4].find("\"focus\":1025"), std::string::npos);
    // Lines after the program's end are still read: a dump then describes no screen, and the
    // status stays 0.
    EXPECT_EQ(lines[5], "{\"screen\":null,\"caption\":\"\",\"focus\":null,\"controls\":[],\"softkeys\":[]}");
}

TEST_F(HeadlessTest, TraceShowsCaptionsAndTypedTextAsTheyChange) {
    Run("trace on\n"
        "type ab\n"
        "softkey left\n"
        "wait\n"
        "command 1\n"
        "softkey right\n");
    std::vector<std::string> lines = OutLines();
    // The exact comparison also shows what is not traced: opening a screen and adding rows to the
    // list give no text events. Typing gives one event per character, with the full text so far.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "{\"event\":\"text\",\"screen\":131,\"id\":1025,\"text\":\"a\"}",
                         "{\"event\":\"text\",\"screen\":131,\"id\":1025,\"text\":\"ab\"}",
                         "{\"event\":\"text\",\"screen\":101,\"id\":0,\"text\":\"Board\"}",
                     }));
}

TEST_F(HeadlessTest, TimersWaitForWait) {
    // The first Down finds an empty list and leaves the selection at -1. After the wait the same
    // key selects row 0. The later left soft key opens the Run popup, whose second item, Leave,
    // ends the list screen.
    Run("softkey left\n"
        "key DOWN\n"
        "dump\n"
        "wait\n"
        "key DOWN\n"
        "dump\n"
        "softkey left\n"
        "menu 2\n"  // Leave
        "softkey right\n");
    std::vector<std::string> lines = OutLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"selection\":-1,\"items\":[]"), std::string::npos);
    EXPECT_NE(lines[1].find("\"selection\":0,"), std::string::npos);
}

TEST_F(HeadlessTest, ExitStatusIsWinMainsResult) {
    entryResult = 7;
    // Command 2 is IDCANCEL, which closes the start screen. The 7 then comes from TestEntry, so it
    // cannot be confused with the runner's own 2 or 3.
    EXPECT_EQ(Run("command 2\n"), 7);
}

TEST_F(HeadlessTest, InputEndingWithAScreenOpenGivesThree) {
    // Covers input that ends two screens deep and, below, an empty script that leaves the start
    // screen open.
    EXPECT_EQ(Run("softkey left\nwait\n"), 3);
    EXPECT_EQ(Run(""), 3);
}

struct BadLineCase {
    const char* name;
    const char* line;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the fixture's.
class HeadlessBadLineTest : public HeadlessTest, public ::testing::WithParamInterface<BadLineCase> {};

TEST_P(HeadlessBadLineTest, ALineThatIsNoCommandGivesTwoAndStopsTheScript) {
    std::string script = "dump\n" + std::string(GetParam().line) + "\ndump\nsoftkey right\n";
    EXPECT_EQ(Run(script), 2);
    EXPECT_EQ(OutLines().size(), 1u);
    EXPECT_NE(err.str().find("line 2: "), std::string::npos) << err.str();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, HeadlessBadLineTest,
    ::testing::Values(BadLineCase{"UnknownVerb", "jump 3"}, BadLineCase{"UnknownKey", "key SPACEBAR"},
                      BadLineCase{"WaitWithArgument", "wait 100"}, BadLineCase{"SoftKeyMiddle", "softkey middle"},
                      BadLineCase{"MenuZero", "menu 0"}, BadLineCase{"CommandTooBig", "command 70000"},
                      BadLineCase{"CommandThreeNumbers", "command 1 2 3"},
                      BadLineCase{"SelectNoIndex", "select 1007"}, BadLineCase{"FocusWord", "focus box"},
                      BadLineCase{"TraceMaybe", "trace maybe"}, BadLineCase{"BadUtf8", "type \xC3\x28"},
                      BadLineCase{"Surrogate", "set 1025 \xED\xA0\x80"}, BadLineCase{"DumpArgument", "dump all"},
                      BadLineCase{"JsonUnquoted", "setjson 1025 a"}, BadLineCase{"JsonNoText", "setjson 1025"},
                      BadLineCase{"JsonTextAfterQuote", "setjson 1025 \"a\" b"},
                      BadLineCase{"JsonUnknownEscape", "setjson 1025 \"\\x41\""},
                      BadLineCase{"JsonShortUnicodeEscape", "setjson 1025 \"\\u41\""},
                      BadLineCase{"JsonRawTab", "setjson 1025 \"a\tb\""},
                      BadLineCase{"JsonBadUtf8", "setjson 1025 \"\xC3\x28\""}),
    CaseName());

TEST_F(HeadlessTest, CommandsWithNothingToActOnAreNotedAndSkipped) {
    EXPECT_EQ(Run("menu 1\n"
                  "select 1025 0\n"
                  "focus 4242\n"
                  "\n"
                  "# a comment\n"
                  "softkey right\n"
                  "command 1\n"),
              0);
    std::string notes = err.str();
    EXPECT_NE(notes.find("line 1: menu: no menu is open"), std::string::npos) << notes;
    EXPECT_NE(notes.find("line 2: control 1025 is not a list box"), std::string::npos) << notes;
    EXPECT_NE(notes.find("line 3: screen 131 has no control 4242"), std::string::npos) << notes;
    EXPECT_NE(notes.find("line 7: no screen is open"), std::string::npos) << notes;
}

// A line that is no command, and the reason the script reader gives for it.
struct ReasonCase {
    const char* name;
    const char* line;
    const char* reason;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReasonCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ReasonCase& testCase, std::ostream* out) { *out << testCase.name; }

class ScriptReasonTest : public ::testing::TestWithParam<ReasonCase> {};

// Calls the parser directly, with no program running, so the reason is compared whole, without a
// line number prefix.
TEST_P(ScriptReasonTest, SaysWhyTheLineIsNoCommand) {
    ScriptCommand command;
    std::string reason;
    EXPECT_FALSE(ParseScriptLine(GetParam().line, &command, &reason));
    EXPECT_EQ(reason, GetParam().reason);
}

// The verb ends at the first space, so a leading space gives an empty verb, and "wait " counts as
// having an argument. Just one space separates numbers, hence the refusal of "1007  1". Control
// ids may be negative, but -32769 lies one below the signed 16-bit range, while command numbers
// run from 0 to 65535.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptReasonTest,
    ::testing::Values(
        ReasonCase{"UnknownVerb", "jump 3", "unknown command 'jump'"},
        ReasonCase{"VerbsHaveTheirCase", "WAIT", "unknown command 'WAIT'"},
        ReasonCase{"LeadingSpace", " wait", "unknown command ''"},
        ReasonCase{"WaitWithArgument", "wait 100", "wait takes no argument"},
        ReasonCase{"WaitWithASpace", "wait ", "wait takes no argument"},
        ReasonCase{"DumpWithArgument", "dump all", "dump takes no argument"},
        ReasonCase{"TypeBadUtf8", "type \xC3\x28", "type: the text is not UTF-8"},
        ReasonCase{"UnknownKey", "key SPACEBAR", "key: unknown key name 'SPACEBAR'"},
        ReasonCase{"KeyWithoutName", "key", "key: unknown key name ''"},
        ReasonCase{"SoftKeyMiddle", "softkey middle", "softkey: expected left or right"},
        ReasonCase{"SoftKeyHasItsCase", "softkey Left", "softkey: expected left or right"},
        ReasonCase{"TraceMaybe", "trace maybe", "trace: expected on or off"},
        ReasonCase{"MenuZero", "menu 0", "menu: expected an item number from 1"},
        ReasonCase{"MenuTwoNumbers", "menu 1 2", "menu: expected an item number from 1"},
        ReasonCase{"CommandTooBig", "command 70000", "command: expected ID [CODE], numbers from 0 to 65535"},
        ReasonCase{"CommandThreeNumbers", "command 1 2 3", "command: expected ID [CODE], numbers from 0 to 65535"},
        ReasonCase{"CommandNegative", "command -1", "command: expected ID [CODE], numbers from 0 to 65535"},
        ReasonCase{"SelectNoIndex", "select 1007", "select: expected ID INDEX"},
        ReasonCase{"SelectTwoSpaces", "select 1007  1", "select: expected ID INDEX"},
        ReasonCase{"FocusWord", "focus box", "focus: expected ID"},
        ReasonCase{"DoubleClickTooSmall", "dblclick -32769", "dblclick: expected ID"},
        ReasonCase{"SetWithoutId", "set", "set: expected ID TEXT"},
        ReasonCase{"SetSurrogate", "set 1025 \xED\xA0\x80", "set: the text is not UTF-8"},
        ReasonCase{"JsonUnquoted", "setjson 1025 a", "setjson: the text is not one JSON string literal"},
        ReasonCase{"JsonNoText", "setjson 1025", "setjson: expected ID \"TEXT\""},
        ReasonCase{"JsonNoId", "setjson x \"a\"", "setjson: expected ID \"TEXT\""}),
    CaseName());

TEST(HeadlessScriptTest, ReadsTextAfterOneSpaceAsIs) {
    ScriptCommand command;
    std::string reason;
    // One space ends the verb and the rest is text, so the second space, the inner pair and the
    // trailing space survive. The carriage return at the end is dropped, which lets scripts have
    // CRLF line ends.
    ASSERT_TRUE(ParseScriptLine("type  two  spaces \r", &command, &reason));
    EXPECT_EQ(command.verb, ScriptVerb::Type);
    EXPECT_EQ(command.text, u" two  spaces ");
    ASSERT_TRUE(ParseScriptLine("set -1 \xEA\xB0\x80\xF0\x9F\x98\x80", &command, &reason));
    EXPECT_EQ(command.id, -1);
    EXPECT_EQ(command.text, u"\uac00\U0001F600");
    // The same command object is parsed into repeatedly, so an empty text here also shows that the
    // text of the previous line does not linger.
    ASSERT_TRUE(ParseScriptLine("set 1025", &command, &reason));
    EXPECT_EQ(command.text, u"");
    // Key names are accepted in lower case here and in upper case in the scripts above, whereas
    // verbs must match their case.
    ASSERT_TRUE(ParseScriptLine("key shift+tab", &command, &reason));
    EXPECT_EQ(command.key, UINT(VK_TAB));
    EXPECT_TRUE(command.shift);
    ASSERT_TRUE(ParseScriptLine("command 32785", &command, &reason));
    // The notification code is optional and becomes 0 when left out.
    EXPECT_EQ(command.number, 0);
    ASSERT_TRUE(ParseScriptLine("command 1007 2", &command, &reason));
    EXPECT_EQ(command.number, 2);
    ASSERT_TRUE(ParseScriptLine("menu 3", &command, &reason));
    // Menu items are numbered from 1 in the script but stored from 0, so "menu 3" gives 2.
    EXPECT_EQ(command.number, 2);
}

TEST(HeadlessScriptTest, SetJsonReadsEscapesIntoTheText) {
    ScriptCommand command;
    std::string reason;
    ASSERT_TRUE(ParseScriptLine("setjson 1025 \"a\\r\\nb\\t\\\"\\\\\\/\\b\\f\"", &command, &reason)) << reason;
    // The setjson verb parses to the same command as set, differing in how the text is read. That
    // lets a script put line breaks and control characters into a control.
    EXPECT_EQ(command.verb, ScriptVerb::Set);
    EXPECT_EQ(command.id, 1025);
    EXPECT_EQ(command.text, u"a\r\nb\t\"\\/\b\f");
    ASSERT_TRUE(ParseScriptLine("setjson -1 \"\xEA\xB0\x80\\uAC00\\ud83d\\uDE00\\u0000\\ud800\"", &command, &reason))
        << reason;
    // The zero is appended as a character because constructing the string from a literal would
    // stop at the first zero unit.
    EXPECT_EQ(command.text, std::u16string(u"\uac00\uac00\U0001F600") + u'\0' + u'\xD800');
    ASSERT_TRUE(ParseScriptLine("setjson 1025 \"\"", &command, &reason)) << reason;
    EXPECT_EQ(command.text, u"");
}

// The trace's line of a changed text: its string escaped as every headless line's.
TEST(HeadlessLinesTest, EscapeQuotesBackslashesAndControlCharacters) {
    // Checks the fixed head, then cuts it and the closing brace away, so the comparisons below see
    // just the quoted string, including its quotes.
    auto text = [](const std::u16string& units) {
        const std::string line = TextChangeLine(101, 1014, units);
        const std::string head = "{\"event\":\"text\",\"screen\":101,\"id\":1014,\"text\":";
        EXPECT_EQ(line.rfind(head, 0), 0u) << line;
        return line.substr(head.size(), line.size() - head.size() - 1);
    };
    EXPECT_EQ(text(u"a\"\\\u0001\u001f\u007f\u009f\u00a0\uac00"),
              "\"a\\\"\\\\\\u0001\\u001f\\u007f\\u009f\xC2\xA0\xEA\xB0\x80\"");
    EXPECT_EQ(text(u"a\r\nb"), "\"a\\u000d\\u000ab\"") << "a line break as it stands";
    // A lone surrogate has no UTF-8 form, so the output carries the replacement character U+FFFD,
    // bytes EF BF BD, and stays valid UTF-8.
    EXPECT_EQ(text(std::u16string(1, u'\xD800')), "\"\xEF\xBF\xBD\"");  // a lone surrogate
    // A proper pair is joined first and written as one four-byte sequence, not as two replacement
    // characters.
    EXPECT_EQ(text(u"\U0001F600"), "\"\xF0\x9F\x98\x80\"");
}

}  // namespace
