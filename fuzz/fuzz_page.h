// What the page fuzz targets share: the input's bytes as a page, up to its first
// NUL and at most 64999 bytes, placed two ways: at the start of a 65000-byte page
// buffer (as the fetch leaves it, the rest zero), and at the very end of a heap
// block of exactly its length and NUL, so that a read past the NUL is caught.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace fuzzpage {

constexpr std::size_t kBufferSize = 65000;

inline void Check(bool condition) {
    if (!condition) std::abort();
}

// The page's length: the input's bytes up to the first NUL, at most 64999.
inline std::size_t PageLength(const std::uint8_t* data, std::size_t size) {
    std::size_t limit = size < kBufferSize - 1 ? size : kBufferSize - 1;
    const void* nul = std::memchr(data, 0, limit);
    return nul != nullptr ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - data) : limit;
}

// An exact-size heap copy: length bytes and the NUL, nothing after.
struct ExactPage {
    char* text;
    ExactPage(const std::uint8_t* data, std::size_t length) : text(static_cast<char*>(std::malloc(length + 1))) {
        std::memcpy(text, data, length);
        text[length] = '\0';
    }
    ~ExactPage() { std::free(text); }
    ExactPage(const ExactPage&) = delete;
    ExactPage& operator=(const ExactPage&) = delete;
};

// The page in a 65000-byte buffer, as the fetch leaves it.
struct BufferPage {
    char* text;
    BufferPage(const std::uint8_t* data, std::size_t length) : text(static_cast<char*>(std::calloc(kBufferSize, 1))) {
        std::memcpy(text, data, length);
    }
    ~BufferPage() { std::free(text); }
    BufferPage(const BufferPage&) = delete;
    BufferPage& operator=(const BufferPage&) = delete;
};

}  // namespace fuzzpage
