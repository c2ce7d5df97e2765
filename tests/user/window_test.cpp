// Windows themselves: destruction order, stale handles, texts and what the front
// end is told, and taps delivered through the input path.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "platform/user/view.h"
#include "platform/user/window.h"
#include "tests/user/user_support.h"

namespace {

using namespace user_test;

// Filled by Named and read by the first test. It lives as long as the process, so a test that
// compares it has to clear it first.
std::vector<std::string> destroyed;

// Adds a window's text to destroyed at WM_DESTROY, while the handle still answers GetWindowTextW.
// The order of the list is therefore the order of destruction. The buffer holds 15 characters and
// a terminator, and each one is narrowed by a cast, so names must be short and plain ASCII.
LRESULT CALLBACK Named(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        WCHAR text[16];
        GetWindowTextW(window, text, 16);
        std::string name;
        for (WCHAR* at = text; *at != 0; ++at) name += static_cast<char>(*at);
        destroyed.push_back(name);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Makes a 10 x 10 window and then swaps its procedure for Named, so messages sent during creation
// still go to the STATIC class. For a WS_CHILD window the menu argument carries the control ID;
// for a popup, the default 0 means no menu.
HWND Make(const char16_t* name, DWORD style, HWND parent, int id = 0) {
    HWND window = CreateWindowExW(0, u"STATIC", name, style, 0, 0, 10, 10, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Named));
    return window;
}

TEST(WindowTest, DestroyingGoesOwnedWindowsFirstThenTheWindowThenItsChildren) {
    ScriptedFrontEnd front;
    destroyed.clear();
    HWND top = Make(u"top", WS_POPUP, nullptr);
    HWND child = Make(u"child", WS_CHILD, top, 5);
    HWND grandchild = Make(u"grandchild", WS_CHILD, child, 6);
    // A popup made with a parent is owned by it and is not its child. That is why GetParent names
    // top while IsChild denies the relation.
    HWND owned = Make(u"owned", WS_POPUP, top);
    EXPECT_EQ(GetParent(child), top);
    EXPECT_EQ(GetParent(owned), top);  // the owner, for a top-level window
    EXPECT_TRUE(IsChild(top, grandchild));
    EXPECT_FALSE(IsChild(top, owned));
    EXPECT_EQ(GetDlgItem(top, 5), child);
    EXPECT_EQ(GetDlgItem(top, 0), nullptr);
    EXPECT_TRUE(DestroyWindow(top));
    // The owned window goes before top hears WM_DESTROY, and each parent hears it before its own
    // children.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"owned", "top", "child", "grandchild"}));
    for (HWND window : {top, child, grandchild, owned}) EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(DestroyWindow(top));
    // A new window never gets a stale handle back.
    HWND next = Make(u"next", WS_POPUP, nullptr);
    // If a record came back this early, the stale top would name a live window, and the
    // SetWindowTextW below would rename it.
    for (HWND window : {top, child, grandchild, owned}) EXPECT_NE(next, window);
    EXPECT_FALSE(SetWindowTextW(top, u"x"));
}

// A long run makes windows without end (a post screen each time); the
// records of destroyed ones are given to new windows again, but only after many
// newer ones, so the handles of the last kStaleHandlesKept stay stale.
TEST(WindowTest, ALongRunHoldsBoundedRecordsAndRecentHandlesStayStale) {
    ScriptedFrontEnd front;
    HWND top = Make(u"top", WS_POPUP, nullptr);
    std::set<HWND> handles;
    std::deque<HWND> recent;  // the last destroyed, newest at the back
    // Each pass destroys two windows, 40 times kStaleHandlesKept in all, so the bound on handles
    // after the loop can hold only if records are reused.
    for (int i = 0; i < 20 * static_cast<int>(kStaleHandlesKept); ++i) {
        HWND screen = Make(u"screen", WS_POPUP, top);
        HWND control = Make(u"control", WS_CHILD, screen, 1011);
        ASSERT_TRUE(IsWindow(screen) && IsWindow(control));
        // New handles are checked before this pass adds its own to recent, which then holds just
        // the latest kStaleHandlesKept destroyed ones.
        for (HWND stale : recent) ASSERT_NE(screen, stale) << "after " << i << " screens";
        for (HWND stale : recent) ASSERT_NE(control, stale) << "after " << i << " screens";
        EXPECT_EQ(GetDlgItem(screen, 1011), control);
        handles.insert(screen);
        handles.insert(control);
        // Destroying the screen takes its control along, so both handles count as gone, the parent
        // first as in the test above.
        ASSERT_TRUE(DestroyWindow(screen));
        for (HWND gone : {screen, control}) {
            recent.push_back(gone);
            if (recent.size() > kStaleHandlesKept) recent.pop_front();
        }
        for (HWND stale : {screen, control}) ASSERT_FALSE(IsWindow(stale));
    }
    // The two windows of a screen at a time, and the destroyed ones waiting.
    EXPECT_LE(handles.size(), kStaleHandlesKept + 3);
    EXPECT_TRUE(IsWindow(top));
    HWND control = Make(u"control", WS_CHILD, Make(u"screen", WS_POPUP, top), 7);
    WCHAR text[16];
    // This 7 is the length of "control"; the ID checked below happens to be the same number.
    EXPECT_EQ(GetWindowTextW(control, text, 16), 7);  // a fresh record: the new window's own text
    EXPECT_EQ(std::u16string(text), u"control");
    EXPECT_EQ(GetDlgCtrlID(control), 7);
    DestroyWindow(top);
}

TEST(WindowTest, TextsAndNumbersOfDialogItems) {
    ScriptedFrontEnd front;
    HWND top = Make(u"", WS_POPUP, nullptr);
    Make(u"", WS_CHILD, top, 1008);
    // As a UINT, -5 is 4294967291. The last argument chooses the reading: TRUE writes "-5", and
    // FALSE below writes all ten digits.
    EXPECT_TRUE(SetDlgItemInt(top, 1008, static_cast<UINT>(-5), TRUE));
    WCHAR text[16];
    EXPECT_EQ(GetDlgItemTextW(top, 1008, text, 16), 2u);
    EXPECT_EQ(std::u16string(text), u"-5");
    SetDlgItemInt(top, 1008, 4294967291u, FALSE);
    // Room for 4 leaves three digits and the terminator. Only the copy is cut: the window still
    // holds ten characters, as the length check shows.
    EXPECT_EQ(GetDlgItemTextW(top, 1008, text, 4), 3u);  // cut to fit, terminated
    EXPECT_EQ(std::u16string(text), u"429");
    EXPECT_EQ(GetWindowTextLengthW(GetDlgItem(top, 1008)), 10);
    // A missing item also empties the buffer, which still held "429".
    EXPECT_EQ(GetDlgItemTextW(top, 9999, text, 16), 0u);
    EXPECT_EQ(text[0], 0);
}

TEST(WindowTest, TheFrontEndHearsOfRealChangesOnly) {
    ScriptedFrontEnd front;
    HWND top = Make(u"", WS_POPUP, nullptr);
    HWND a = Make(u"same", WS_CHILD, top, 1);
    HWND b = Make(u"", WS_CHILD, top, 2);
    // Drops whatever making the windows reported, so the counts start from here.
    front.changes.clear();
    SetWindowTextW(a, u"same");
    SetWindowTextW(a, u"other");
    SetFocus(a);
    SetFocus(b);
    SetFocus(b);
    // Window a gained the focus and lost it to b, and b gained it and loses it here: two changes
    // each. The repeated SetFocus(b) adds none.
    EnableWindow(b, FALSE);  // takes the focus away
    // Captures front by reference, so the call after DestroyWindow sees changes recorded since the
    // first counts.
    auto count = [&](HWND window, WindowChange change) {
        return std::count(front.changes.begin(), front.changes.end(), std::make_pair(window, change));
    };
    EXPECT_EQ(count(a, WindowChange::Text), 1);
    EXPECT_EQ(count(a, WindowChange::Focus), 2);
    EXPECT_EQ(count(b, WindowChange::Focus), 2);
    EXPECT_EQ(count(b, WindowChange::Enabled), 1);
    EXPECT_EQ(GetFocus(), nullptr);
    DestroyWindow(top);
    EXPECT_EQ(count(top, WindowChange::Destroyed), 1);
}

std::vector<std::string> clicks;

// Logs the control ID in the low word. BN_CLICKED is 0, so a command with a zero high word, such
// as the cancel command, is logged too. Returning FALSE leaves the message unhandled by this
// procedure.
INT_PTR CALLBACK ClickProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) clicks.push_back(std::to_string(LOWORD(wParam)));
    return FALSE;
}

TEST(WindowTest, ATapGoesToTheControlUnderItAndABreleasedTapClicksAButton) {
    ScriptedFrontEnd front;
    TestResources resources;
    DialogLayout layout;
    layout.items.push_back(Control(kButtonClass, u"a", 1015, WS_VISIBLE | WS_TABSTOP, 10, 10, 20, 10));
    layout.items.push_back(Control(kButtonClass, u"b", 1016, WS_VISIBLE | WS_TABSTOP | WS_DISABLED, 40, 10, 20, 10));
    resources.Add(RT_DIALOG, 101, DialogBytes(layout));
    resources.Install();
    clicks.clear();
    int focus = 0;
    // The input is queued before the dialog exists, because DialogBoxIndirectParamW returns only
    // once the dialog has ended. Button a spans x 10 to 30 and y 10 to 20 in the layout, b spans x
    // 40 to 60, and (90, 90) is outside both.
    front.Tap(PointerAction::Down, 15, 12);
    // Runs between press and release, so it shows that the press alone moves the focus.
    front.Run([&] { focus = GetDlgCtrlID(GetFocus()); });
    front.Tap(PointerAction::Up, 15, 12);
    front.Tap(PointerAction::Down, 45, 12);  // disabled: nothing
    front.Tap(PointerAction::Up, 45, 12);
    front.Tap(PointerAction::Down, 15, 12);
    front.Tap(PointerAction::Up, 90, 90);    // released elsewhere: no click
    front.Key(VK_ESCAPE);
    DialogBoxIndirectParamW(nullptr, resources.Dialog(101), nullptr, ClickProc, 0);
    EXPECT_EQ(focus, 1015);
    // One full tap on a gives "1015", and Escape arrives as IDCANCEL, which is 2. The disabled
    // button and the tap released elsewhere add nothing.
    EXPECT_EQ(clicks, (std::vector<std::string>{"1015", "2"}));
}

}  // namespace
