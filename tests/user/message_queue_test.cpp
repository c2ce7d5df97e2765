// The thread's message queue: posted messages in order, the quit request after
// them, the keyboard state of a key message, stale windows.
#include <gtest/gtest.h>

#include <vector>

#include "tests/user/user_support.h"

namespace {

using namespace user_test;

// Each test posts messages or queues input steps for the thread's message queue, then compares
// what a recording window procedure stored with the expected list. Pump is the loop that drains
// the queue: posted messages come first, then the scripted front end is asked for input, so steps
// must be queued before Pump is called. The recorder is a plain callback without access to the
// fixture, so it writes to a file-wide vector that SetUp empties before each test.
std::vector<LPARAM> received;

LRESULT CALLBACK Recorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) received.push_back(lParam);
    // A key press is stored as a sum, 1 for shift and 2 for control, so both together give 3.
    // GetKeyState is negative while a key is down.
    if (message == WM_KEYDOWN)
        received.push_back((GetKeyState(VK_SHIFT) < 0 ? 1 : 0) + (GetKeyState(VK_CONTROL) < 0 ? 2 : 0));
    return DefWindowProcW(window, message, wParam, lParam);
}

class MessageQueueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        received.clear();
        window = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Recorder));
    }
    // Dispatches until the quit message.
    WPARAM Pump() {
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0)) DispatchMessageW(&message);
        return message.wParam;
    }
    ScriptedFrontEnd front;
    HWND window = nullptr;
};

TEST_F(MessageQueueTest, PostedMessagesArriveInOrderAndTheQuitAfterThem) {
    PostMessageW(window, WM_USER, 0, 1);
    // The quit is requested between the two posts, yet the message with 2 still arrives before it.
    PostQuitMessage(3);
    PostMessageW(window, WM_USER, 0, 2);
    EXPECT_EQ(Pump(), WPARAM(3));
    EXPECT_EQ(received, (std::vector<LPARAM>{1, 2}));
    // The quit was already waiting, so the loop ended without asking for input.
    EXPECT_EQ(front.inputRequests, 0);
}

TEST_F(MessageQueueTest, PeekMessageLeavesOrTakesTheMessage) {
    PostMessageW(window, WM_USER, 0, 5);
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.lParam, 5);
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, AMessageForADestroyedWindowIsDropped) {
    HWND doomed = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtrW(doomed, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Recorder));
    PostMessageW(doomed, WM_USER, 0, 8);
    // The message with 8 is still queued when its window goes, so it must vanish from the queue;
    // the later post with 9 is refused outright.
    DestroyWindow(doomed);
    EXPECT_FALSE(IsWindow(doomed));
    EXPECT_FALSE(PostMessageW(doomed, WM_USER, 0, 9));
    PostQuitMessage(0);
    Pump();
    EXPECT_TRUE(received.empty());
}

TEST_F(MessageQueueTest, KeyMessagesCarryTheShiftAndControlStateTheyWereMadeWith) {
    SetFocus(window);
    front.Key(VK_TAB, true);
    front.Key(VK_TAB, false);
    front.Key(VK_HOME, false, true);
    front.Key(VK_END, true, true);
    front.Key(VK_END);
    Pump();  // ends when input ends
    EXPECT_EQ(received, (std::vector<LPARAM>{1, 0, 2, 3, 0}));
}

TEST_F(MessageQueueTest, TheEndOfInputPostsTheQuitMessage) {
    EXPECT_EQ(Pump(), WPARAM(0));
    // With no steps queued, the first request is answered with Ended, which becomes a quit with
    // code 0.
    EXPECT_EQ(front.inputRequests, 1);
}

}  // namespace
