// The HTTP layer's reading of an answer's head on arbitrary bytes, handed over
// line by line as curl does (each line with its LF; the last may lack it): never
// a crash, and never an answer taken with more than one coding in a block. A
// reading of its own, one line at a time, says where the second coding of a
// block comes, and the layer must refuse the answer there at the latest.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/inet/answer_head.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

bool IsCodingHeader(std::string_view line) {
    static constexpr std::string_view kName = "content-encoding:";
    if (line.size() < kName.size()) return false;
    for (std::size_t i = 0; i < kName.size(); ++i) {
        char c = line[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kName[i]) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    AnswerHead head;
    bool statusLineNext = true;  // the reference's own view of where a block begins
    int codings = 0;
    int blocks = 0;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        end = end == std::string_view::npos ? bytes.size() : end + 1;
        const std::string_view line = bytes.substr(at, end - at);
        at = end;
        const bool taken = TakeHeadLine(head, line.data(), line.size());
        if (line == "\r\n" || line == "\n") {
            ++blocks;
            statusLineNext = true;
            codings = 0;
        } else if (statusLineNext) {
            statusLineNext = false;
        } else if (IsCodingHeader(line)) {
            ++codings;
        }
        if (!taken) return 0;
        Check(codings <= 1);
        Check(head.encodings <= 1);
        Check(head.blocks == blocks);
    }
    return 0;
}
