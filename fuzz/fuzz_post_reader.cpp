// ReadPost on arbitrary pages, in a 65000-byte page buffer and at the end of an
// exact-size heap block, into a post text that is an exact 65000-byte heap block:
// it never reads or writes outside its buffers (the sanitizers watch), its text
// is NUL-terminated at the length it returns and never longer than the page, and
// both placements give the same text.
#include <cstring>
#include <string>

#include "fuzz/fuzz_page.h"
#include "scrape/post_reader.h"

namespace {

std::string ReadOnce(const char* page, std::size_t pageLength) {
    char* postText = static_cast<char*>(std::malloc(fuzzpage::kBufferSize));
    int length = ReadPost(page, postText);
    fuzzpage::Check(length >= 0 && static_cast<std::size_t>(length) < fuzzpage::kBufferSize);
    fuzzpage::Check(static_cast<std::size_t>(length) <= pageLength);
    fuzzpage::Check(std::strlen(postText) == static_cast<std::size_t>(length));
    std::string text(postText, static_cast<std::size_t>(length));
    std::free(postText);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t length = fuzzpage::PageLength(data, size);
    std::string inBuffer, exact;
    {
        fuzzpage::BufferPage page(data, length);
        inBuffer = ReadOnce(page.text, length);
    }
    {
        fuzzpage::ExactPage page(data, length);
        exact = ReadOnce(page.text, length);
    }
    fuzzpage::Check(inBuffer == exact);
    return 0;
}
