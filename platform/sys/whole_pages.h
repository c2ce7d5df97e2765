// Advice to the system on the whole pages of a stretch of memory, through the
// madvise entry of the outside calls (sys.h).
#pragma once

#include <cstdint>

// Gives the system advice (madvise: MADV_DONTNEED, MADV_FREE) on the whole
// 4 KiB pages between the addresses from and to; nothing when no whole page
// lies between. On a system whose pages are larger a start off its pages is
// refused, and nothing is advised.
void AdviseWholePages(std::uintptr_t from, std::uintptr_t to, int advice);
