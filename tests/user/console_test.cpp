// The console's output: bytes as they stand, text with the stand-ins of page
// content, and a write that fails said as such; through the sys table's write.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/sys/sys.h"
#include "tests/support/outside_calls.h"

namespace {

std::string written;
int writtenTo = 0;

long Record(int descriptor, const void* bytes, std::size_t count) {
    writtenTo = descriptor;
    written.append(static_cast<const char*>(bytes), count);
    return static_cast<long>(count);
}

long Fail(int, const void*, std::size_t) { return -1; }

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        written.clear();
        writtenTo = 0;
        sys.writeBytes = Record;
    }
    void TearDown() override { ResetOutsideCalls(); }
};

TEST_F(ConsoleTest, BytesGoAsTheyStandToTheirHandle) {
    DWORD count = 9;
    EXPECT_TRUE(WriteFile(GetStdHandle(STD_ERROR_HANDLE), "a\tb\n\x1b", 5, &count, nullptr));
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(written, "a\tb\n\x1b");
    EXPECT_EQ(writtenTo, 2);
}

TEST_F(ConsoleTest, TextShowsControlCharactersByTheirStandIns) {
    const char16_t text[] = u"\x1b[1m\t\n\x7f\x85\xD83D\xDE00\xDC00가";
    DWORD count = 0;
    EXPECT_TRUE(WriteConsoleW(GetStdHandle(STD_OUTPUT_HANDLE), text, 12, &count, nullptr));
    EXPECT_EQ(count, 12u);
    EXPECT_EQ(writtenTo, 1);
    // ␛[1m ␉ ␊ ␡ ␦, the pair as one character, the lone low surrogate as U+FFFD.
    EXPECT_EQ(written, "\xe2\x90\x9b[1m\xe2\x90\x89\xe2\x90\x8a\xe2\x90\xa1\xe2\x90\xa6\xf0\x9f\x98\x80\xef\xbf\xbd"
                       "\xea\xb0\x80");
}

TEST_F(ConsoleTest, AFailedWriteAndAnUnknownHandleAreRefused) {
    sys.writeBytes = Fail;
    DWORD count = 7;
    EXPECT_FALSE(WriteConsoleW(GetStdHandle(STD_OUTPUT_HANDLE), u"x", 1, &count, nullptr));
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), "x", 1, &count, nullptr));
    sys.writeBytes = Record;
    EXPECT_EQ(GetStdHandle(0), nullptr);
    EXPECT_FALSE(WriteFile(nullptr, "x", 1, &count, nullptr));
    EXPECT_TRUE(written.empty());
}

}  // namespace
