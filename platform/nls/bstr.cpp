// The BSTR allocator: a header (the block's size, then the 4-byte length in
// bytes just before the text), the text, and a terminator, in memory from
// sys.allocate; large blocks kept for reuse once freed (bstr.h).
#include "platform/nls/bstr.h"

#include <array>
#include <utility>
#include <cstdint>
#include <cstring>

#include <sys/mman.h>

#include <oleauto.h>

#include "platform/sys/sys.h"
#include "platform/sys/whole_pages.h"

namespace {

// What lies before the text: the block's size, and the length prefix of every
// BSTR, which ends where the text begins. Sixteen bytes, so the text keeps the
// alignment of the block.
struct Header {
    std::size_t blockBytes;
    std::uint32_t unused;
    std::uint32_t textBytes;
};
static_assert(sizeof(Header) == 16);

constexpr std::size_t kTerminator = sizeof(WCHAR);

Header* HeaderOf(BSTR text) { return reinterpret_cast<Header*>(reinterpret_cast<unsigned char*>(text) - sizeof(Header)); }

// The freed blocks kept for the next strings; empty slots are null. One
// thread only, as the whole program. Given back as the program ends.
class KeptBlocks {
public:
    constexpr KeptBlocks() = default;
    KeptBlocks(const KeptBlocks&) = delete;
    KeptBlocks& operator=(const KeptBlocks&) = delete;
    ~KeptBlocks() { ReleaseAll(); }

    // The smallest kept block of at least bytes, taken out of the table; null when none is.
    Header* Take(std::size_t bytes) {
        Header** best = nullptr;
        for (Header*& block : blocks_) {
            if (block && block->blockBytes >= bytes && (!best || block->blockBytes < (*best)->blockBytes)) best = &block;
        }
        if (!best) return nullptr;
        Header* block = *best;
        *best = nullptr;
        return block;
    }

    // Keeps block in an empty slot, or in place of a smaller one, which goes
    // back; otherwise block itself goes back. The largest blocks stay.
    void Keep(Header* block) {
        Header** smallest = nullptr;
        for (Header*& slot : blocks_) {
            if (!slot) {
                slot = block;
                return;
            }
            if (!smallest || slot->blockBytes < (*smallest)->blockBytes) smallest = &slot;
        }
        if ((*smallest)->blockBytes < block->blockBytes) std::swap(*smallest, block);
        sys.release(block);
    }

    void ReleaseAll() {
        for (Header*& block : blocks_) {
            if (block) sys.release(block);
            block = nullptr;
        }
    }

    std::size_t Count() const {
        std::size_t count = 0;
        for (const Header* block : blocks_) count += block != nullptr;
        return count;
    }

    // The whole pages of each kept block's text stay mapped, but the system may
    // take them back, clean, without writing them anywhere: until it needs
    // them, the next string writes them again without a fault, and they are
    // not counted as memory the program has written.
    void LetPagesGo() {
        for (Header* block : blocks_) {
            if (!block) continue;
            const auto start = reinterpret_cast<std::uintptr_t>(block);
            AdviseWholePages(start + sizeof(Header), start + block->blockBytes, MADV_FREE);
        }
    }

private:
    std::array<Header*, bstr::kKeptCount> blocks_{};
};

KeptBlocks kept;

// The size of a block for byteLength bytes of text: the header, the text and
// the terminator; blocks to be kept rounded up to the next step.
std::size_t BlockBytesFor(std::size_t byteLength) {
    const std::size_t bytes = sizeof(Header) + byteLength + kTerminator;
    if (bytes < bstr::kKeptBytes) return bytes;
    return (bytes + bstr::kKeptStep - 1) / bstr::kKeptStep * bstr::kKeptStep;
}

// The text of a block for byteLength bytes and a two-byte terminator, a kept
// one where one has room; null when the length does not fit its prefix or
// memory cannot be had.
unsigned char* AllocateText(std::size_t byteLength) {
    if (byteLength > UINT32_MAX - kTerminator) return nullptr;
    const std::size_t bytes = BlockBytesFor(byteLength);
    Header* block = bytes >= bstr::kKeptBytes ? kept.Take(bytes) : nullptr;
    if (!block) {
        block = static_cast<Header*>(sys.allocate(bytes));
        if (!block) return nullptr;
        block->blockBytes = bytes;
    }
    block->unused = 0;
    block->textBytes = static_cast<std::uint32_t>(byteLength);
    auto* text = reinterpret_cast<unsigned char*>(block + 1);
    text[byteLength] = 0;
    text[byteLength + 1] = 0;
    return text;
}

}  // namespace

namespace bstr {

void ReleaseKeptBlocks() { kept.ReleaseAll(); }

void LetKeptPagesGo() { kept.LetPagesGo(); }

std::size_t KeptBlocks() { return kept.Count(); }

}  // namespace bstr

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

// A block of the kept size goes to the kept ones; any other back through sys.release.
void SysFreeString(BSTR text) {
    if (!text) return;
    Header* block = HeaderOf(text);
    if (block->blockBytes >= bstr::kKeptBytes) {
        kept.Keep(block);
        return;
    }
    sys.release(block);
}
