// The three extraction targets: the first four input bytes choose the range
// (start and end offsets, little-endian, taken modulo the page's length plus one,
// so either may lie on the NUL and a reversed range is possible); the rest is the
// page, placed at the end of an exact-size heap block. The fast walk must write
// exactly what the step-by-step walk writes, into an output block no larger than
// the range (or the text, when a last step carries past the end) and its NUL.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_page.h"

namespace fuzzextract {

using Walk = int (*)(const char* start, const char* end, char* out);

inline int Run(const std::uint8_t* data, std::size_t size, Walk walk, Walk reference) {
    if (size < 4) return 0;
    std::size_t length = fuzzpage::PageLength(data + 4, size - 4);
    fuzzpage::ExactPage page(data + 4, length);
    std::size_t a = (data[0] | (data[1] << 8)) % (length + 1);
    std::size_t b = (data[2] | (data[3] << 8)) % (length + 1);
    const char* start = page.text + a;
    const char* end = page.text + b;

    // Room for the step-by-step result, which may pass the end by a carried step.
    static std::vector<char> expected(fuzzpage::kBufferSize + 16);
    int expectedLength = reference(start, end, expected.data());
    std::size_t range = b > a ? b - a : 0;
    std::size_t room = (static_cast<std::size_t>(expectedLength) > range ? expectedLength : range) + 1;
    char* out = static_cast<char*>(std::malloc(room));
    int gotLength = walk(start, end, out);
    fuzzpage::Check(gotLength == expectedLength);
    fuzzpage::Check(std::memcmp(out, expected.data(), static_cast<std::size_t>(gotLength) + 1) == 0);
    std::free(out);
    return 0;
}

}  // namespace fuzzextract
