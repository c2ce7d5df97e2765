// Utf8ToNarrowInPlace on arbitrary bytes in a page buffer: the result is a text
// terminated within the buffer, no longer than the input text, and the buffer
// after it keeps its bytes. The UTF-8 decoding (which works a block at a time)
// agrees with a one-byte-at-a-time reading, and the result read back through the
// code page 949 tables (narrow -> wide -> narrow) gives itself again. The
// first byte's lowest bit chooses the baseline loops or the CPU's own.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board/board_state.h"
#include "board/convert.h"
#include "platform/sys/sys.h"
#include "tests/support/reference_utf8.h"

namespace {


void Check(bool condition) {
    if (!condition) std::abort();
}

bool NoAvx2() { return false; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sys.cpuHasAvx2 = size > 0 && (data[0] & 1) != 0 ? NoAvx2 : defaultSysCalls.cpuHasAvx2;
    static std::vector<char> page(kBufferSize);
    static std::vector<char> before(kBufferSize);
    const std::size_t copied = size < kBufferSize - 1 ? size : kBufferSize - 1;
    std::memset(page.data(), 0x5A, kBufferSize);
    std::memcpy(page.data(), data, copied);
    page[copied] = 0;
    std::memcpy(before.data(), page.data(), kBufferSize);
    const std::size_t length = std::strlen(page.data());

    static std::vector<WCHAR> decoded(kBufferSize);
    const int units = MultiByteToWideChar(CP_UTF8, 0, page.data(), static_cast<int>(length + 1), decoded.data(),
                                          static_cast<int>(kBufferSize));
    const std::u16string expected =
        ReferenceUtf8ToUtf16(reinterpret_cast<const unsigned char*>(page.data()), length + 1);
    Check(units == static_cast<int>(expected.size()));
    Check(std::u16string(decoded.data(), static_cast<std::size_t>(units)) == expected);

    Utf8ToNarrowInPlace(page.data());

    const void* end = std::memchr(page.data(), 0, length + 1);
    Check(end != nullptr);
    const std::size_t result = static_cast<std::size_t>(static_cast<const char*>(end) - page.data());
    Check(result <= length);
    Check(std::memcmp(page.data() + result + 1, before.data() + result + 1, kBufferSize - result - 1) == 0);

    // The narrow result read back as wide text and written narrow again is the
    // same text: every byte of it is a code page 949 character or '?'.
    static std::vector<WCHAR> wide(kBufferSize);
    static std::vector<char> again(2 * kBufferSize + 1);
    if (result > 0) {
        NarrowToWide(wide.data(), page.data());
        WideToNarrow(again.data(), wide.data());
        Check(std::strcmp(again.data(), page.data()) == 0);
    }
    return 0;
}
