// The BSTR allocator: room, terminator, copy, failure through sys.allocate, and
// the large blocks it keeps once freed.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "platform/nls/bstr.h"
#include "platform/sys/sys.h"
#include "tests/support/outside_calls.h"

namespace {

// Stands in for sys.allocate to act out a failed allocation.
void* NoMemory(std::size_t) { return nullptr; }

// Every block asked of sys.allocate and given back to sys.release, in order.
std::vector<std::size_t> asked;
std::vector<void*> released;
void* CountingAllocate(std::size_t bytes) {
    asked.push_back(bytes);
    return defaultSysCalls.allocate(bytes);
}
void CountingRelease(void* block) {
    released.push_back(block);
    defaultSysCalls.release(block);
}

class BstrTest : public ::testing::Test {
protected:
    void SetUp() override {
        bstr::ReleaseKeptBlocks();
        asked.clear();
        released.clear();
        sys.allocate = CountingAllocate;
        sys.release = CountingRelease;
    }
    void TearDown() override {
        ResetOutsideCalls();
        bstr::ReleaseKeptBlocks();
    }
};

// Units of a wide string whose block is well beyond the kept size.
constexpr UINT kLargeUnits = 30000;

TEST_F(BstrTest, CopiesTheSourceAndTerminates) {
    // Copies 3 of the 6 units. The u16string below reads up to the terminator, so it would run on
    // if none had been written.
    BSTR text = SysAllocStringLen(u"abcdef", 3);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text), u"abc");
    SysFreeString(text);
}

TEST_F(BstrTest, WithoutSourceHasRoomForLengthUnitsAndATerminator) {
    BSTR text = SysAllocStringLen(nullptr, 5);
    ASSERT_NE(text, nullptr);
    // Index 5 is the unit after the five asked for.
    EXPECT_EQ(text[5], 0);
    for (int i = 0; i < 5; ++i) text[i] = u'x';
    EXPECT_EQ(std::u16string(text), u"xxxxx");
    SysFreeString(text);

    // Here the length counts bytes, so the terminator belongs at byte 3, in the middle of a WCHAR.
    BSTR bytes = SysAllocStringByteLen(nullptr, 3);
    ASSERT_NE(bytes, nullptr);
    char* narrow = reinterpret_cast<char*>(bytes);
    EXPECT_EQ(narrow[3], 0);
    narrow[0] = 'a';
    narrow[1] = 'b';
    narrow[2] = 'c';
    EXPECT_STREQ(narrow, "abc");
    SysFreeString(bytes);
}

TEST_F(BstrTest, NullWhenMemoryCannotBeHad) {
    sys.allocate = NoMemory;
    EXPECT_EQ(SysAllocStringLen(nullptr, 4), nullptr);
    EXPECT_EQ(SysAllocStringByteLen("ab", 2), nullptr);
    // Freeing null is allowed and does nothing.
    SysFreeString(nullptr);
}

TEST_F(BstrTest, RefusesALengthBeyondItsPrefix) {
    // The prefix holds a length in bytes in 32 bits, and this many units would need 8589934590.
    EXPECT_EQ(SysAllocStringLen(nullptr, 0xFFFFFFFFu), nullptr);
    EXPECT_EQ(SysAllocStringByteLen(nullptr, 0xFFFFFFFFu), nullptr);
}

TEST_F(BstrTest, AFreedLargeBlockServesTheNextStringItHasRoomFor) {
    BSTR first = SysAllocStringLen(nullptr, kLargeUnits);
    ASSERT_NE(first, nullptr);
    SysFreeString(first);
    EXPECT_TRUE(released.empty());
    EXPECT_EQ(bstr::KeptBlocks(), 1u);

    // A little longer, as the next page may be: the same block, nothing asked.
    BSTR again = SysAllocStringLen(nullptr, kLargeUnits + 100);
    EXPECT_EQ(again, first);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(again[kLargeUnits + 100], 0);
    EXPECT_EQ(bstr::KeptBlocks(), 0u);
    SysFreeString(again);

    // Too long for it: a block of its own.
    BSTR longer = SysAllocStringLen(nullptr, 2 * kLargeUnits);
    EXPECT_NE(longer, first);
    EXPECT_EQ(asked.size(), 2u);
    SysFreeString(longer);
    EXPECT_EQ(bstr::KeptBlocks(), 2u);
}

TEST_F(BstrTest, SmallBlocksGoBackAtOnce) {
    SysFreeString(SysAllocStringLen(nullptr, 100));
    SysFreeString(SysAllocStringByteLen("ab", 2));
    EXPECT_EQ(released.size(), 2u);
    EXPECT_EQ(bstr::KeptBlocks(), 0u);
}

TEST_F(BstrTest, TheLargestBlocksAreKeptAndTheSmallestThatFitsIsGiven) {
    BSTR small = SysAllocStringByteLen(nullptr, 20000);
    BSTR middle = SysAllocStringByteLen(nullptr, 40000);
    BSTR large = SysAllocStringByteLen(nullptr, 80000);
    SysFreeString(middle);
    SysFreeString(large);
    SysFreeString(small);  // one too many: the smallest goes back
    EXPECT_EQ(released.size(), 1u);
    EXPECT_EQ(bstr::KeptBlocks(), 2u);

    // Room in both: the smaller; then the larger, which alone has room.
    EXPECT_EQ(SysAllocStringByteLen(nullptr, 30000), middle);
    EXPECT_EQ(SysAllocStringByteLen(nullptr, 50000), large);
    EXPECT_EQ(asked.size(), 3u);
    SysFreeString(middle);
    SysFreeString(large);
}

TEST_F(BstrTest, KeptBlocksGoBackWhenReleased) {
    BSTR wide = SysAllocStringLen(nullptr, kLargeUnits);
    BSTR narrow = SysAllocStringByteLen(nullptr, kLargeUnits);
    SysFreeString(narrow);
    SysFreeString(wide);
    EXPECT_TRUE(released.empty());
    bstr::ReleaseKeptBlocks();
    EXPECT_EQ(released.size(), 2u);
    EXPECT_EQ(bstr::KeptBlocks(), 0u);
}

}  // namespace
