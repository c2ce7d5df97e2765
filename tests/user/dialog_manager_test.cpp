// The dialog manager: the focus rule of WM_INITDIALOG, Tab order, the keys it
// takes itself (Tab, Escape, Enter on a push button) and the keys it hands to the
// focused control's procedure, subclass included, even when that procedure runs
// a nested modal dialog before passing the key on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user/view.h"
#include "tests/support/case_name.h"
#include "tests/user/user_support.h"

namespace {

using namespace user_test;

// Drives modal dialogs with scripted input and checks where the focus goes and which messages
// reach the dialog and control procedures. A test first queues keys and callbacks on the front end
// and then starts the dialog, because the modal call does not return until the run is over. The
// queued callbacks look at the live windows from inside that run. The window procedures are plain
// functions without access to the fixture, so they report through the global event list, whose
// order the tests compare.
std::vector<std::string> events;
// What ScreenProc answers to WM_INITDIALOG: TRUE lets the dialog manager place the focus, FALSE
// leaves it unset. It has to be set before the dialog is started.
INT_PTR initAnswer = FALSE;

// The start screen's shape: a label, the box, a hidden and a disabled button, the
// default button, an exit button and a list.
DialogLayout ScreenLayout() {
    DialogLayout layout;
    layout.title = u"screen";
    layout.items.push_back(Control(kStaticClass, u"label", -1, WS_VISIBLE | WS_GROUP));
    // DialogFirstStopTest rewrites the style of items[1], so this box has to stay second in the
    // list.
    layout.items.push_back(Control(kEditClass, u"", 1025, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 80, 12));
    // The hidden and the disabled button sit between the box and the default button, so a Tab from
    // 1025 has to step over both to reach 1022.
    layout.items.push_back(Control(kButtonClass, u"hidden", 1020, WS_TABSTOP));
    layout.items.push_back(Control(kButtonClass, u"disabled", 1030, WS_VISIBLE | WS_TABSTOP | WS_DISABLED));
    layout.items.push_back(Control(kButtonClass, u"go", 1022, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON));
    layout.items.push_back(Control(kButtonClass, u"exit", IDOK, WS_VISIBLE | WS_TABSTOP));
    layout.items.push_back(Control(kListBoxClass, u"", 1007, WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY, 0, 20, 80, 40));
    return layout;
}

DialogLayout NestedLayout() {
    DialogLayout layout;
    layout.title = u"nested";
    layout.items.push_back(Control(kEditClass, u"", 1011, WS_VISIBLE | WS_TABSTOP | ES_MULTILINE, 0, 0, 80, 80));
    return layout;
}

INT_PTR CALLBACK ScreenProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            return initAnswer;
        case WM_COMMAND:
            // The boxes' focus notifications are not what these tests look at.
            if (HIWORD(wParam) == EN_SETFOCUS || HIWORD(wParam) == EN_KILLFOCUS) return FALSE;
            // Recorded as control id, then notification code: a click on IDOK gives "command 1 0",
            // since BN_CLICKED is 0.
            events.push_back("command " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)));
            // IDOK and 1022 leave the screen open, so a test can press one button and still have a
            // live screen for its next queued step.
            if (LOWORD(wParam) == IDCANCEL) DestroyWindow(dialog);
            return FALSE;
        default:
            return FALSE;
    }
}

class DialogManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The globals outlive a fixture object, so what an earlier test left in them has to be
        // cleared here.
        events.clear();
        initAnswer = FALSE;
        resources.Add(RT_DIALOG, 131, DialogBytes(ScreenLayout()));
        resources.Add(RT_DIALOG, 130, DialogBytes(NestedLayout()));
        resources.Install();
    }

    // Runs the screen until input ends; the steps are queued on front first.
    INT_PTR RunScreen() { return DialogBoxIndirectParamW(nullptr, resources.Dialog(131), nullptr, ScreenProc, 0); }

    // Gives 0 when no control has the focus. It asks about the top screen, so while a nested
    // dialog is up it reports that dialog's focus.
    int FocusId() {
        HWND focus = FocusedControlOf(TopScreen());
        return focus != nullptr ? GetDlgCtrlID(focus) : 0;
    }

    ScriptedFrontEnd front;
    TestResources resources;
};

TEST_F(DialogManagerTest, InitDialogTrueFocusesTheFirstVisibleEnabledTabStop) {
    initAnswer = TRUE;
    // Neither an id of the layout nor FocusId's 0, so the check also fails if the queued step
    // never ran.
    int focus = -99;
    front.Run([&] { focus = FocusId(); });
    RunScreen();
    EXPECT_EQ(focus, 1025);
}

TEST_F(DialogManagerTest, InitDialogFalseSetsNoFocus) {
    // Starts as a non-null dummy, so a null result proves that the step ran and found no focus.
    HWND focus = reinterpret_cast<HWND>(1);
    front.Run([&] { focus = GetFocus(); });
    RunScreen();
    EXPECT_EQ(focus, nullptr);
}

struct FirstStopCase {
    const char* name;
    DWORD editStyle;   // of box 1025, the template's first tab stop
    int expected;
};

// Does not derive from DialogManagerTest, so the test body makes its own front end and resources
// and sets initAnswer itself.
class DialogFirstStopTest : public ::testing::TestWithParam<FirstStopCase> {};

TEST_P(DialogFirstStopTest, SkipsWhatCannotTakeTheFocus) {
    ScriptedFrontEnd front;
    TestResources resources;
    DialogLayout layout = ScreenLayout();
    // Replaces the whole style, so WS_CHILD has to be put back. With "Hidden" the box lacks
    // WS_VISIBLE, 1020 is hidden and 1030 disabled, which leaves 1022 as the first stop.
    layout.items[1].style = WS_CHILD | GetParam().editStyle;
    resources.Add(RT_DIALOG, 131, DialogBytes(layout));
    resources.Install();
    initAnswer = TRUE;
    int focus = -99;
    front.Run([&] {
        HWND f = FocusedControlOf(TopScreen());
        focus = f != nullptr ? GetDlgCtrlID(f) : 0;
    });
    DialogBoxIndirectParamW(nullptr, resources.Dialog(131), nullptr, ScreenProc, 0);
    EXPECT_EQ(focus, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, DialogFirstStopTest,
    ::testing::Values(FirstStopCase{"Takes", WS_VISIBLE | WS_TABSTOP, 1025},
                      FirstStopCase{"Hidden", WS_TABSTOP, 1022},
                      FirstStopCase{"Disabled", WS_VISIBLE | WS_TABSTOP | WS_DISABLED, 1022},
                      FirstStopCase{"NoTabStop", WS_VISIBLE, 1022}),
    CaseName());

TEST_F(DialogManagerTest, TabAndShiftTabSkipHiddenAndDisabledControlsAndWrap) {
    initAnswer = TRUE;
    // Starting on 1025, four Tabs give 1022, IDOK, 1007 and, wrapping at the end, 1025. Two
    // Shift+Tabs then wrap backwards to 1007 and go on to IDOK.
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) {
        front.Key(VK_TAB);
        front.Run([&] { order.push_back(FocusId()); });
    }
    for (int i = 0; i < 2; ++i) {
        front.Key(VK_TAB, true);
        front.Run([&] { order.push_back(FocusId()); });
    }
    RunScreen();
    EXPECT_EQ(order, (std::vector<int>{1022, IDOK, 1007, 1025, 1007, IDOK}));
}

TEST_F(DialogManagerTest, WithNoFocusTheFirstKeyGoesToTheFirstTabStopAndIsHandledThere) {
    int afterType = 0;
    int afterTab = 0;
    std::u16string text;
    // initAnswer is still FALSE here, so nothing has the focus when this key arrives; the key
    // itself must bring the focus to 1025 and still be typed there.
    front.Type(u"a");
    front.Run([&] {
        afterType = FocusId();
        text = TextOfWindow(GetDlgItem(TopScreen(), 1025));
        // Takes the focus away again so that the Tab also starts from no focus. It then goes to
        // 1025 first and moves on to 1022, rather than stopping at 1025.
        SetFocus(nullptr);
    });
    front.Key(VK_TAB);
    front.Run([&] { afterTab = FocusId(); });
    RunScreen();
    EXPECT_EQ(afterType, 1025);
    EXPECT_EQ(text, u"a");
    EXPECT_EQ(afterTab, 1022);  // Tab given to the box moves on from it
}

TEST_F(DialogManagerTest, EscapeSendsIdCancel) {
    front.Key(VK_ESCAPE);
    RunScreen();
    // IDCANCEL is 2. The layout has no control with that id, so the command comes from the dialog
    // manager and not from a button.
    EXPECT_EQ(events, (std::vector<std::string>{"command 2 0"}));
}

TEST_F(DialogManagerTest, EnterOnAFocusedButtonClicksItOnce) {
    // The focus is moved in a queued step because the buttons exist only while the dialog runs.
    front.Run([] { SetFocus(GetDlgItem(TopScreen(), IDOK)); });
    front.Key(VK_RETURN);
    front.Run([] { SetFocus(GetDlgItem(TopScreen(), 1022)); });
    front.Key(VK_RETURN);
    RunScreen();
    EXPECT_EQ(events, (std::vector<std::string>{"command 1 0", "command 1022 0"}));
}

TEST_F(DialogManagerTest, EnterInTheBoxDoesNotClickTheDefaultButton) {
    // Puts the focus in box 1025; the default button 1022 must then stay unclicked although Enter
    // was pressed.
    initAnswer = TRUE;
    front.Key(VK_RETURN);
    RunScreen();
    EXPECT_TRUE(events.empty());
}

// A box whose subclass opens a nested screen on Enter, then passes the key on to
// the procedure it replaced, itself wrapped to see what reaches it.
WNDPROC innerProc = nullptr;
// The procedure the second replacement returned, which should be InnerSubclass; OuterSubclass
// passes its messages on to it.
WNDPROC outerPrevious = nullptr;
HWND outerScreen = nullptr;
// Has to be set before a dialog with SubclassingProc runs, because OuterSubclass opens this
// template on Enter.
const DLGTEMPLATE* nestedTemplate = nullptr;

LRESULT CALLBACK InnerSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN) events.push_back("inner key " + std::to_string(wParam));
    return CallWindowProcW(innerProc, window, message, wParam, lParam);
}

INT_PTR CALLBACK NestedProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        // WM_INITDIALOG arrives before the owner is disabled, so "enabled" is the expected word
        // here. TheOwnerIsDisabledWhileTheNestedRunLasts looks later, from a step inside the
        // nested run.
        events.push_back(std::string("nested open, owner ") +
                         (IsWindowEnabled(outerScreen) ? "enabled" : "disabled"));
    } else if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        // The 7 comes back as the result of the nested DialogBoxIndirectParamW call and shows up
        // in "nested closed 7".
        EndDialog(dialog, 7);
    }
    return FALSE;
}

LRESULT CALLBACK OuterSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && wParam == VK_RETURN) {
        events.push_back("outer enter");
        // Blocks in the middle of handling the key: the nested run takes the following queued
        // steps until EndDialog. The Enter is passed on only afterwards, which is why "inner key
        // 13" follows "nested closed".
        INT_PTR result = DialogBoxIndirectParamW(nullptr, nestedTemplate, outerScreen, NestedProc, 0);
        events.push_back("nested closed " + std::to_string(result) + ", owner " +
                         (IsWindowEnabled(outerScreen) ? "enabled" : "disabled"));
    }
    return CallWindowProcW(outerPrevious, window, message, wParam, lParam);
}

INT_PTR CALLBACK SubclassingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        outerScreen = dialog;
        HWND box = GetDlgItem(dialog, 1025);
        // The procedure set last is called first, so InnerSubclass goes in before OuterSubclass. A
        // key then passes from OuterSubclass to InnerSubclass to the box's own procedure.
        innerProc = reinterpret_cast<WNDPROC>(SetWindowLongW(box, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(InnerSubclass)));
        outerPrevious = reinterpret_cast<WNDPROC>(SetWindowLongW(box, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(OuterSubclass)));
        events.push_back(outerPrevious == InnerSubclass ? "subclassed" : "subclass lost");
        // Lets the manager focus box 1025, so the first queued Enter reaches the subclass.
        // ScreenProc never sees this message, and initAnswer has no effect here.
        return TRUE;
    }
    return ScreenProc(dialog, message, wParam, lParam);
}

TEST_F(DialogManagerTest, EnterReachesTheSubclassOnceAndANestedRunInsideItKeepsTakingInput) {
    nestedTemplate = resources.Dialog(130);
    front.Key(VK_RETURN);
    front.Run([] {
        HWND top = TopScreen();
        events.push_back("top " + std::to_string(ScreenTemplateNumber(top)));
    });
    front.Type(u"x");  // goes to the nested screen's box, which took the focus by the first key
    front.Run([] { events.push_back("nested text " + std::string(TextOfWindow(GetDlgItem(TopScreen(), 1011)) == u"x" ? "x" : "?")); });
    // Closes the nested screen through NestedProc; the later Escape goes to the outer screen and
    // gives "command 2 0".
    front.Key(VK_ESCAPE);
    front.Run([] {
        HWND focus = GetFocus();
        events.push_back("focus back " + std::to_string(focus != nullptr ? GetDlgCtrlID(focus) : 0));
    });
    front.Key(VK_ESCAPE);
    DialogBoxIndirectParamW(nullptr, resources.Dialog(131), nullptr, SubclassingProc, 0);
    // A single "inner key 13" shows that the Enter was delivered once. There is no "inner key 27",
    // because the manager takes Escape before the box's procedure sees it.
    EXPECT_EQ(events, (std::vector<std::string>{
                          "subclassed",
                          "outer enter",
                          "nested open, owner enabled",
                          "top 130",
                          "nested text x",
                          "nested closed 7, owner enabled",
                          "inner key 13",
                          "focus back 1025",
                          "command 2 0",
                      }));
}

TEST_F(DialogManagerTest, TheOwnerIsDisabledWhileTheNestedRunLasts) {
    nestedTemplate = resources.Dialog(130);
    // Starts as true so that the test fails if the step inside the nested run is never reached.
    bool ownerEnabledInside = true;
    front.Key(VK_RETURN);
    front.Run([&] { ownerEnabledInside = IsWindowEnabled(outerScreen) != FALSE; });
    front.Key(VK_ESCAPE);
    front.Key(VK_ESCAPE);
    DialogBoxIndirectParamW(nullptr, resources.Dialog(131), nullptr, SubclassingProc, 0);
    EXPECT_FALSE(ownerEnabledInside);
}

}  // namespace
