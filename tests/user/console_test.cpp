// The console's output: bytes as they stand, text with the stand-ins of page
// content, and a write that fails said as such; through the sys table's write,
// standard output held until it is written out, in one write.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sys/sys.h"
#include "tests/support/outside_calls.h"

namespace {

std::string written;
int writtenTo = 0;
std::vector<std::pair<int, std::string>> writes;  // each write, in order

long Record(int descriptor, const void* bytes, std::size_t count) {
    writtenTo = descriptor;
    written.append(static_cast<const char*>(bytes), count);
    writes.emplace_back(descriptor, std::string(static_cast<const char*>(bytes), count));
    return static_cast<long>(count);
}

long Fail(int, const void*, std::size_t) { return -1; }

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        written.clear();
        writtenTo = 0;
        writes.clear();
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
    EXPECT_TRUE(FlushFileBuffers(GetStdHandle(STD_OUTPUT_HANDLE)));
    EXPECT_EQ(writtenTo, 1);
    // ␛[1m ␉ ␊ ␡ ␦, the pair as one character, the lone low surrogate as U+FFFD.
    EXPECT_EQ(written, "\xe2\x90\x9b[1m\xe2\x90\x89\xe2\x90\x8a\xe2\x90\xa1\xe2\x90\xa6\xf0\x9f\x98\x80\xef\xbf\xbd"
                       "\xea\xb0\x80");
}

TEST_F(ConsoleTest, AFailedWriteAndAnUnknownHandleAreRefused) {
    sys.writeBytes = Fail;
    DWORD count = 7;
    EXPECT_FALSE(WriteConsoleW(GetStdHandle(STD_ERROR_HANDLE), u"x", 1, &count, nullptr));
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(WriteFile(GetStdHandle(STD_ERROR_HANDLE), "x", 1, &count, nullptr));
    // Held, standard output's failure shows as it is written out.
    EXPECT_TRUE(WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), "x", 1, &count, nullptr));
    EXPECT_FALSE(FlushFileBuffers(GetStdHandle(STD_OUTPUT_HANDLE)));
    sys.writeBytes = Record;
    EXPECT_EQ(GetStdHandle(0), nullptr);
    EXPECT_FALSE(WriteFile(nullptr, "x", 1, &count, nullptr));
    EXPECT_TRUE(written.empty());
}

// Standard output in many pieces goes out in one write, before what follows it
// on standard error, and a piece larger than the console holds goes at once,
// after what was held.
TEST_F(ConsoleTest, StandardOutputGoesOutInOneWriteAndBeforeStandardError) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    for (int i = 0; i < 100; ++i) {
        EXPECT_TRUE(WriteFile(out, "ab", 2, nullptr, nullptr));
        EXPECT_TRUE(WriteConsoleW(out, u"\t", 1, nullptr, nullptr));
    }
    EXPECT_TRUE(writes.empty()) << "written before its time";
    EXPECT_TRUE(WriteFile(GetStdHandle(STD_ERROR_HANDLE), "why\n", 4, nullptr, nullptr));
    std::string pieces;
    for (int i = 0; i < 100; ++i) pieces += "ab\xe2\x90\x89";
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0], std::make_pair(1, pieces));
    EXPECT_EQ(writes[1], std::make_pair(2, std::string("why\n")));

    writes.clear();
    const std::string large(100000, 'x');
    EXPECT_TRUE(WriteFile(out, "a", 1, nullptr, nullptr));
    EXPECT_TRUE(WriteFile(out, large.data(), static_cast<DWORD>(large.size()), nullptr, nullptr));
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].second, "a");
    EXPECT_EQ(writes[1].second, large);
    EXPECT_TRUE(FlushFileBuffers(out));
    EXPECT_EQ(writes.size(), 2u) << "nothing was left to write";
}

}  // namespace
