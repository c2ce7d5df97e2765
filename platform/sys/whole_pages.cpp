/*
 * Shrinks a stretch of addresses to the whole pages inside it and passes these to sys.madvise,
 * sparing partly covered pages at both ends.
 */
#include "platform/sys/whole_pages.h"

#include "platform/sys/sys.h"

void AdviseWholePages(std::uintptr_t from, std::uintptr_t to, int advice) {
    constexpr std::uintptr_t page = 4096;
    // Start rounds up and end down: 5000 to 13000 becomes 8192 to 12288, one page; 5000 to 8000
    // gives end 4096 below start, so no call.
    const std::uintptr_t start = (from + page - 1) & ~(page - 1);
    const std::uintptr_t end = to & ~(page - 1);
    if (end > start) sys.madvise(reinterpret_cast<void*>(start), end - start, advice);
}
