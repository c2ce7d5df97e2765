// The BSTR allocator: a 4-byte length in bytes, the text, and a terminator,
// in memory from sys.allocate.
#include <cstdint>
#include <cstring>

#include <oleauto.h>

#include "platform/sys/sys.h"

namespace {

constexpr std::size_t kPrefix = sizeof(std::uint32_t);

// A block for byteLength bytes of text and a two-byte terminator; null when the
// size does not fit the length prefix or memory cannot be had.
unsigned char* AllocateText(std::size_t byteLength) {
    if (byteLength > UINT32_MAX - kPrefix - sizeof(WCHAR)) return nullptr;
    auto* block = static_cast<unsigned char*>(sys.allocate(kPrefix + byteLength + sizeof(WCHAR)));
    if (!block) return nullptr;
    const auto prefix = static_cast<std::uint32_t>(byteLength);
    std::memcpy(block, &prefix, kPrefix);
    block[kPrefix + byteLength] = 0;
    block[kPrefix + byteLength + 1] = 0;
    return block + kPrefix;
}

}  // namespace

BSTR SysAllocStringLen(const WCHAR* source, UINT length) {
    unsigned char* text = AllocateText(static_cast<std::size_t>(length) * sizeof(WCHAR));
    if (!text) return nullptr;
    if (source) std::memcpy(text, source, static_cast<std::size_t>(length) * sizeof(WCHAR));
    return reinterpret_cast<BSTR>(text);
}

BSTR SysAllocStringByteLen(LPCSTR source, UINT length) {
    unsigned char* text = AllocateText(length);
    if (!text) return nullptr;
    if (source) std::memcpy(text, source, length);
    return reinterpret_cast<BSTR>(text);
}

void SysFreeString(BSTR text) {
    if (!text) return;
    sys.release(reinterpret_cast<unsigned char*>(text) - kPrefix);
}
