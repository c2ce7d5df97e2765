// The modal run: what ends it (EndDialog, the dialog's destruction, the quit
// message, the end of input), what it returns, and the owner and focus around it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user/view.h"
#include "tests/user/user_support.h"

namespace {

using namespace user_test;

// Each test queues input steps, enters a modal dialog that plays them, and compares the log the
// dialog procedure wrote with the expected order of events. The steps have to be queued first,
// because DialogBoxIndirectParamW returns only when the run is over. Command numbers sent to the
// top screen choose how a run ends, or open a second dialog inside the first. The log and the
// inner template are file-wide because the dialog procedure cannot reach the fixture; SetUp renews
// both.
std::vector<std::string> events;
const DLGTEMPLATE* innerTemplate = nullptr;

DialogLayout SimpleLayout(const char16_t* title) {
    DialogLayout layout;
    layout.title = title;
    layout.items.push_back(Control(kEditClass, u"", 1025, WS_VISIBLE | WS_TABSTOP));
    return layout;
}

class ModalRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        events.clear();
        resources.Add(RT_DIALOG, 131, DialogBytes(SimpleLayout(u"outer")));
        resources.Add(RT_DIALOG, 101, DialogBytes(SimpleLayout(u"inner")));
        // Install builds the table from what has been added so far, and Dialog looks the number up
        // in the installed table, so the order is Add, Install, Dialog.
        resources.Install();
        innerTemplate = resources.Dialog(101);
    }
    ScriptedFrontEnd front;
    TestResources resources;
};

// Commands: 10 EndDialog(dialog, 42); 11 DestroyWindow; 12 PostQuitMessage(5);
// 13 opens the inner screen; 14 posts a message to itself, then quits.
INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    // One procedure serves both dialogs, so the window text decides the name in the log; any title
    // but "outer" counts as inner.
    std::string name = TextOfWindow(dialog) == u"outer" ? "outer" : "inner";
    switch (message) {
        case WM_INITDIALOG:
            events.push_back(name + " init");
            return TRUE;
        case WM_DESTROY:
            events.push_back(name + " destroy");
            return FALSE;
        case WM_USER + 5:
            events.push_back(name + " posted");
            return FALSE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                // "ended" is logged before "destroy": EndDialog only marks the run as over, and
                // the window is destroyed after this procedure has returned.
                case 10: EndDialog(dialog, 42); events.push_back(name + " ended"); break;
                case 11: DestroyWindow(dialog); break;
                case 12: PostQuitMessage(5); break;
                case 13: {
                    // This call blocks until the inner run is over. The outer procedure stays
                    // inside its WM_COMMAND meanwhile, so the outer dialog's later events come
                    // after "inner returned".
                    INT_PTR result = DialogBoxIndirectParamW(nullptr, innerTemplate, dialog, Proc, 0);
                    events.push_back("inner returned " + std::to_string(result));
                    break;
                }
                case 14:
                    PostMessageW(dialog, WM_USER + 5, 0, 0);
                    PostQuitMessage(0);
                    break;
                default: break;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

void Command(ScriptedFrontEnd& front, WORD id) {
    // The target is looked up when the step plays, not when it is queued, so a command queued
    // before the inner dialog exists still reaches it once it is on top. The id is captured by
    // value because the step outlives this call.
    front.Run([id] { SendMessageW(TopScreen(), WM_COMMAND, MAKEWPARAM(id, 0), 0); });
}

INT_PTR RunOuter(TestResources& resources) {
    return DialogBoxIndirectParamW(nullptr, resources.Dialog(131), nullptr, Proc, 0);
}

TEST_F(ModalRunTest, EndDialogEndsTheRunWithItsResultAndDestroysTheDialog) {
    Command(front, 10);
    INT_PTR result = RunOuter(resources);
    EXPECT_EQ(result, 42);
    EXPECT_EQ(events, (std::vector<std::string>{"outer init", "outer ended", "outer destroy"}));
    EXPECT_EQ(TopScreen(), nullptr);
}

TEST_F(ModalRunTest, DestroyWindowFromTheDialogProcedureEndsTheRun) {
    Command(front, 11);
    Command(front, 10);  // never reached: the run is over
    INT_PTR result = RunOuter(resources);
    // EndDialog was not called, so the run has no result of its own and gives 0.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"outer init", "outer destroy"}));
}

INT_PTR CALLBACK EndAtOnce(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) EndDialog(dialog, 9);
    return FALSE;
}

TEST_F(ModalRunTest, EndDialogInWmInitDialogEndsBeforeAnyInputIsAskedFor) {
    INT_PTR result = DialogBoxIndirectParamW(nullptr, resources.Dialog(131), nullptr, EndAtOnce, 0);
    EXPECT_EQ(result, 9);
    // Zero requests show that the run checks whether it has ended before it first waits for input.
    EXPECT_EQ(front.inputRequests, 0);
}

// Step 13 opens the inner run and step 12 requests the quit from inside it. The inner run returns
// 0 to the outer procedure, then the outer run meets the same quit and ends as well.
TEST_F(ModalRunTest, AQuitSeenByANestedRunEndsItAndEveryRunBeneath) {
    Command(front, 13);
    Command(front, 12);
    Command(front, 10);  // never reached
    INT_PTR result = RunOuter(resources);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"outer init", "inner init", "inner destroy", "inner returned 0",
                                                "outer destroy"}));
    // The quit message is posted again for whatever runs outside.
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, UINT(WM_QUIT));
    EXPECT_EQ(message.wParam, WPARAM(5));
}

TEST_F(ModalRunTest, MessagesPostedBeforeTheQuitAreDeliveredFirst) {
    // Command 14 posts its message and requests the quit in one go; "outer posted" between init
    // and destroy shows that the quit did not overtake it.
    Command(front, 14);
    RunOuter(resources);
    EXPECT_EQ(events, (std::vector<std::string>{"outer init", "outer posted", "outer destroy"}));
}

TEST_F(ModalRunTest, TheEndOfInputEndsEveryRun) {
    // Opening the inner dialog is the only step, so the inner run's next request for input is
    // answered with Ended. That ends the inner run and then the outer one, each with 0.
    Command(front, 13);
    INT_PTR result = RunOuter(resources);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"outer init", "inner init", "inner destroy", "inner returned 0",
                                                "outer destroy"}));
}

TEST_F(ModalRunTest, TheOwnerIsDisabledDuringTheNestedRunAndTheFocusComesBack) {
    // These start with values the expectations would reject, so a step that did not play cannot
    // pass unnoticed. The steps may capture them by reference because RunOuter plays them before
    // this function returns.
    bool ownerEnabled = true;
    int innerFocus = 0;
    int screens = 0;
    HWND outer = nullptr;
    front.Run([&] {
        // The handle is kept because TopScreen gives the inner dialog once that is open.
        outer = TopScreen();
        SetFocus(GetDlgItem(outer, 1025));
    });
    Command(front, 13);
    front.Run([&] {
        ownerEnabled = IsWindowEnabled(outer) != FALSE;
        innerFocus = GetDlgCtrlID(FocusedControlOf(TopScreen()));
        screens = static_cast<int>(Screens().size());
    });
    // Commands go to the dialog on top: 10 ends the inner run with 42, and 11 further down then
    // reaches the outer dialog.
    Command(front, 10);
    bool enabledAfter = false;
    int focusAfter = 0;
    front.Run([&] {
        enabledAfter = IsWindowEnabled(outer) != FALSE;
        focusAfter = GetDlgCtrlID(FocusedControlOf(outer));
    });
    Command(front, 11);
    RunOuter(resources);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_EQ(innerFocus, 1025);
    EXPECT_EQ(screens, 2);
    EXPECT_TRUE(enabledAfter);
    EXPECT_EQ(focusAfter, 1025);
    EXPECT_EQ(events, (std::vector<std::string>{"outer init", "inner init", "inner ended", "inner destroy",
                                                "inner returned 42", "outer destroy"}));
}

TEST_F(ModalRunTest, ATemplateThatCannotBeReadGivesMinusOne) {
    // The bytes hold the words 1 and 0xFFFF, the start of an extended dialog template, and nothing
    // after them. Both this and a null template give -1 before Proc receives a message, so the log
    // stays empty.
    std::vector<std::uint8_t> bytes = {1, 0, 0xFF, 0xFF};
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), nullptr, Proc, 0), -1);
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, nullptr, nullptr, Proc, 0), -1);
    EXPECT_TRUE(events.empty());
}

TEST_F(ModalRunTest, TheDialogProcedureMayAnswerThroughDwlpMsgResult) {
    // Static, so that the step below can use it without a capture.
    static LRESULT answer;
    DLGPROC proc = [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_USER + 9) {
            // A dialog procedure's return value only says whether it handled the message. The
            // answer for the sender goes into DWLP_MSGRESULT, and TRUE has to follow for
            // SendMessageW to return 1234.
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 1234);
            return TRUE;
        }
        return FALSE;
    };
    front.Run([] { answer = SendMessageW(TopScreen(), WM_USER + 9, 0, 0); });
    DialogBoxIndirectParamW(nullptr, resources.Dialog(131), nullptr, proc, 0);
    EXPECT_EQ(answer, 1234);
}

}  // namespace
