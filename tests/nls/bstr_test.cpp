// The BSTR allocator: room, terminator, copy, and failure through sys.allocate.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/sys/sys.h"

namespace {

// Stands in for sys.allocate to act out a failed allocation.
void* NoMemory(std::size_t) { return nullptr; }

class BstrTest : public ::testing::Test {
protected:
    // sys is shared by the whole program, so a replaced allocator would leak into later tests.
    void TearDown() override { sys = defaultSysCalls; }
};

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

}  // namespace
