// What a load leaves free in the heap goes back to the system the next time the
// program waits for input, once for each load, and not while a request is open.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/sys/program_heap.h"
#include "tests/support/inet_fixture.h"

namespace {

using inettest::Handles;
using inettest::InetTest;
using loopback::Reply;

int trims = 0;
int CountTrim(std::size_t) { return ++trims, 1; }

class HeapSlackTest : public InetTest {
  protected:
    void SetUp() override {
        InetTest::SetUp();
        ReturnHeapSlack();  // whatever an earlier test left noted
        trims = 0;
        sys.mallocTrim = CountTrim;
    }
    // One turn of the message loop with nothing queued: the program waits for
    // input, which here (no front end) is the end of input.
    static void WaitOnce() {
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0)) DispatchMessageW(&message);
    }
};

TEST_F(HeapSlackTest, ALoadIsHandedBackAtTheNextWaitOnly) {
    server.Script(Respond(Reply{200, std::string(40000, 'x')}));
    {
        Handles handles;
        Open(handles);
        ASSERT_TRUE(HttpSendRequestW(handles.request, nullptr, 0, nullptr, 0));
        EXPECT_EQ(ReadAll(handles.request).body.size(), 40000u);
        WaitOnce();
        EXPECT_EQ(trims, 0) << "the request is still open";
    }
    WaitOnce();
    EXPECT_EQ(trims, 1);
    WaitOnce();
    EXPECT_EQ(trims, 1) << "nothing was loaded since";
}

}  // namespace
