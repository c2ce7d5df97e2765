// The BSTR allocator's own part beyond <oleauto.h>: the blocks it keeps for
// reuse once their strings are freed.
#pragma once

#include <cstddef>

namespace bstr {

// A page conversion takes two temporaries of tens of KiB at every load (a wide
// one and a narrow one). Blocks that large come straight from the system
// (platform/memory/program_memory.h) or lie at the top of the heap, and freeing
// them hands their pages back, so that the next load would take them again, a
// page fault for every 4 KiB. Freed blocks of kKeptBytes and more are kept
// instead, kKeptCount of them, each given to the next string it has room for,
// as OLE Automation's allocator keeps its own. Their sizes are rounded up to
// kKeptStep, so that pages of about the same length fit the same blocks.
constexpr std::size_t kKeptBytes = 16 * 1024;
constexpr std::size_t kKeptCount = 2;
constexpr std::size_t kKeptStep = 16 * 1024;

// Hands every kept block back through sys.release; they are kept again from
// the next free on. Runs as the program ends; tests call it to start empty.
void ReleaseKeptBlocks();

// Lets the system take back the kept blocks' pages when it needs memory
// (MADV_FREE), so that they count as the program's no more; until it does,
// they are written again without a page fault. Called as the program waits for
// input after a load (platform/memory/program_memory.h).
void LetKeptPagesGo();

// The number of blocks kept now.
std::size_t KeptBlocks();

}  // namespace bstr
