// Timers on the virtual clock: they fire only when the loop is idle and the clock
// has reached them, in deadline order (the one set first on a tie), again an
// interval later until killed; a timer procedure is called in place of WM_TIMER.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user/view.h"
#include "tests/user/user_support.h"

namespace {

using namespace user_test;

// Each test sets timers from a step played inside a dialog's run and logs what fires with the
// virtual time, as in "timer 1@100". The timers belong to the dialog, so they can be set only
// while it runs. Time stands still while other steps play; a Wait step moves it from deadline to
// deadline until no timer is pending. A repeating timer therefore has to be killed at some point
// or the Wait would not end, which TimerProc does from time 300 on.
std::vector<std::string> fired;
// SetUp points this at the fixture's front end, whose clock At reads, because callbacks and
// captureless steps cannot reach the fixture.
ScriptedFrontEnd* timeSource = nullptr;

std::string At(const std::string& what) { return what + "@" + std::to_string(timeSource->now); }

INT_PTR CALLBACK TimerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_TIMER) {
        fired.push_back(At("timer " + std::to_string(wParam)));
        if (timeSource->now >= 300) KillTimer(dialog, wParam);
    } else if (message == WM_USER) {
        fired.push_back(At("posted"));
    }
    return FALSE;
}

class TimersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fired.clear();
        timeSource = &front;
        DialogLayout layout;
        layout.title = u"timers";
        resources.Add(RT_DIALOG, 101, DialogBytes(layout));
        resources.Install();
    }
    void Run() { DialogBoxIndirectParamW(nullptr, resources.Dialog(101), nullptr, TimerProc, 0); }

    ScriptedFrontEnd front;
    TestResources resources;
};

TEST_F(TimersTest, FireInDeadlineOrderThenTheOrderTheyWereSet) {
    front.Run([] {
        SetTimer(TopScreen(), 3, 300, nullptr);
        SetTimer(TopScreen(), 1, 100, nullptr);
        SetTimer(TopScreen(), 2, 100, nullptr);
    });
    front.Wait();
    Run();
    // At 300 timer 3 comes first: it was set at 0, the others again at 200.
    EXPECT_EQ(fired, (std::vector<std::string>{"timer 1@100", "timer 2@100", "timer 1@200", "timer 2@200",
                                               "timer 3@300", "timer 1@300", "timer 2@300"}));
}

TEST_F(TimersTest, FireOnlyWhenTheClockIsLetRunAndAfterPostedMessages) {
    front.Run([] {
        SetTimer(TopScreen(), 2, 100, nullptr);
        PostMessageW(TopScreen(), WM_USER, 0, 0);
    });
    // The key and the idle step play with the clock still at 0, so the timer due at 100 has to
    // wait for the Wait step. The posted message comes before both, as the queue is emptied before
    // input is asked for.
    front.Key(VK_TAB);
    front.Run([] { fired.push_back(At("idle")); });
    front.Wait();
    Run();
    // Only the first three entries matter; the timer fires again at 200 and 300 before it is
    // killed.
    ASSERT_GE(fired.size(), 3u);
    EXPECT_EQ(fired[0], "posted@0");
    EXPECT_EQ(fired[1], "idle@0");
    EXPECT_EQ(fired[2], "timer 2@100");
}

TEST_F(TimersTest, KillingAndResettingATimer) {
    front.Run([] {
        SetTimer(TopScreen(), 1, 100, nullptr);
        SetTimer(TopScreen(), 2, 50, nullptr);
        EXPECT_TRUE(KillTimer(TopScreen(), 2));
        EXPECT_FALSE(KillTimer(TopScreen(), 2));
    });
    // Moves the clock to 60, short of the deadline at 100. Setting timer 1 again replaces that
    // deadline with 60 + 400 = 460, and as this is past 300 the timer is killed at its first
    // firing.
    front.Run([&] { front.now = 60; });
    front.Run([] { SetTimer(TopScreen(), 1, 400, nullptr); });  // set again: now + 400
    front.Wait();
    Run();
    ASSERT_FALSE(fired.empty());
    EXPECT_EQ(fired[0], "timer 1@460");
}

TEST_F(TimersTest, ATimerProcedureIsCalledInsteadOfTheWindowProcedure) {
    // Static because the timer procedure is a plain function pointer, whose lambda cannot capture.
    static std::vector<std::string> calls;
    calls.clear();
    front.Run([] {
        SetTimer(TopScreen(), 7, 20, [](HWND window, UINT message, UINT_PTR id, DWORD time) {
            calls.push_back(std::to_string(message) + " " + std::to_string(id) + " " + std::to_string(time) +
                            (window == TopScreen() ? " screen" : " other"));
            KillTimer(window, id);
        });
    });
    front.Wait();
    Run();
    // 275 is WM_TIMER, and the time passed is the virtual clock's 20.
    EXPECT_EQ(calls, (std::vector<std::string>{"275 7 20 screen"}));
    EXPECT_TRUE(fired.empty());
}

TEST_F(TimersTest, ADestroyedWindowsTimersAreGone) {
    HWND other = nullptr;
    front.Run([&] {
        other = CreateWindowExW(0, u"STATIC", u"", WS_CHILD, 0, 0, 1, 1, TopScreen(), nullptr, nullptr, nullptr);
        SetTimer(other, 1, 10, nullptr);
        DestroyWindow(other);
    });
    front.Wait();
    // The destroyed window left no deadline for the Wait to jump to, so the clock still reads 0.
    front.Run([] { fired.push_back(At("after wait")); });
    Run();
    EXPECT_EQ(fired, (std::vector<std::string>{"after wait@0"}));
}

}  // namespace
