// What a load leaves unused, in the heap and on the stack below the running
// frames, goes back to the system the next time the program waits for input:
// once for each load, never while a request is open, and never a stack page at
// or above the frames of the wait. The blocks kept for the next page
// conversion are let go (MADV_FREE) at the same time.
#include <windows.h>

#include <sys/mman.h>

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/nls/bstr.h"
#include "platform/memory/program_memory.h"
#include "tests/support/inet_fixture.h"

namespace {

using inettest::Handles;
using inettest::InetTest;
using loopback::Reply;

struct Release {
    std::uintptr_t start;
    std::size_t length;
    int advice;
};

int trims = 0;
std::vector<Release> releases;

int CountTrim(std::size_t) { return ++trims, 1; }
int RecordRelease(void* start, std::size_t length, int advice) {
    releases.push_back(Release{reinterpret_cast<std::uintptr_t>(start), length, advice});
    return 0;
}

class LoadSlackTest : public InetTest {
  protected:
    void SetUp() override {
        InetTest::SetUp();
        ReturnLoadSlack();  // whatever an earlier test left noted
        bstr::ReleaseKeptBlocks();  // and the blocks an earlier conversion kept
        trims = 0;
        releases.clear();
        sys.mallocTrim = CountTrim;
        sys.madvise = RecordRelease;
    }
    // One turn of the message loop with nothing queued: the program waits for
    // input, which here (no front end) is the end of input.
    static void WaitOnce() {
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0)) DispatchMessageW(&message);
    }
    void Load() {
        server.Script(Respond(Reply{200, std::string(40000, 'x')}));
        Handles handles;
        Open(handles);
        ASSERT_TRUE(HttpSendRequestW(handles.request, nullptr, 0, nullptr, 0));
        EXPECT_EQ(ReadAll(handles.request).body.size(), 40000u);
        WaitOnce();
        EXPECT_EQ(trims, 0) << "the request is still open";
    }
};

TEST_F(LoadSlackTest, ALoadIsHandedBackAtTheNextWaitOnly) {
    Load();
    WaitOnce();
    EXPECT_EQ(trims, 1);
    EXPECT_EQ(releases.size(), 1u);
    WaitOnce();
    EXPECT_EQ(trims, 1) << "nothing was loaded since";
    EXPECT_EQ(releases.size(), 1u);
}

TEST_F(LoadSlackTest, KeptConversionBlocksAreLetGoAtTheNextWait) {
    BSTR wide = SysAllocStringLen(nullptr, 30000);
    const auto text = reinterpret_cast<std::uintptr_t>(wide);
    SysFreeString(wide);
    Load();
    WaitOnce();
    ASSERT_EQ(releases.size(), 2u);
    const Release& kept = releases[0].advice == MADV_FREE ? releases[0] : releases[1];
    EXPECT_EQ(kept.advice, MADV_FREE);
    EXPECT_EQ(kept.start % 4096, 0u);
    // Whole pages of the text, from the first one after its start: all but two.
    EXPECT_GE(kept.start, text);
    EXPECT_LT(kept.start, text + 4096);
    EXPECT_GE(kept.length, 30000 * sizeof(WCHAR) - 2 * 4096);
    EXPECT_EQ(SysAllocStringLen(nullptr, 30000), wide) << "still kept";
    SysFreeString(wide);
}

TEST_F(LoadSlackTest, TheStackGoesBackOnlyBelowTheWaitsFrames) {
    Load();
    volatile char waiter = 0;
    auto waiterFrame = reinterpret_cast<std::uintptr_t>(&waiter);
    WaitOnce();
    ASSERT_EQ(releases.size(), 1u);
    std::uintptr_t low = 0;
    std::uintptr_t high = 0;
    ASSERT_TRUE(sys.stackBounds(&low, &high));
    const Release& release = releases[0];
    EXPECT_EQ(release.advice, MADV_DONTNEED);
    EXPECT_EQ(release.start % 4096, 0u);
    EXPECT_EQ(release.length % 4096, 0u);
    EXPECT_GE(release.start, low);
    // Below this frame, GetMessageW's and the wait's own, with the margin kept.
    EXPECT_LE(release.start + release.length + kStackSlackMargin, waiterFrame);
}

TEST_F(LoadSlackTest, UnknownStackBoundsLeaveTheStackAlone) {
    sys.stackBounds = [](std::uintptr_t*, std::uintptr_t*) { return false; };
    Load();
    WaitOnce();
    EXPECT_EQ(trims, 1);
    EXPECT_TRUE(releases.empty());
}

// The real release, with a frame of the test's own above the wait: what it
// holds is still there after it.
TEST_F(LoadSlackTest, AReleasedStackKeepsTheRunningFramesIntact) {
    sys.madvise = defaultSysCalls.madvise;
    volatile char kept[4096];
    for (std::size_t i = 0; i < sizeof kept; ++i) kept[i] = static_cast<char>(i * 7 + 1);
    Load();
    WaitOnce();
    for (std::size_t i = 0; i < sizeof kept; ++i)
        ASSERT_EQ(kept[i], static_cast<char>(i * 7 + 1)) << "at " << i;
}

}  // namespace
