// The allocator settings both programs start with, and the hand-back of the
// memory a page load used and no longer needs.
#pragma once

#include <cstddef>
#include <cstdint>

// A page load borrows a few blocks of 32 to 64 KiB: the transfer's buffer and
// the code page conversions' temporaries. Taken from the heap, their pages would
// stay with the process once freed, as memory the reader no longer uses; blocks
// of kProgramHeapDirectBytes and more come straight from the system instead and
// go back to it when freed. (The conversions' temporaries are kept for the next
// load once freed, platform/nls/bstr.h, and their pages let go below.) Called
// first thing in main, before any allocation of ours.
constexpr int kProgramHeapDirectBytes = 32 * 1024;
void SetProgramHeap();

// A load also leaves behind pages that nothing uses any more: the heap's, where
// it freed small blocks in among the ones that stay (the transfer's, the
// readers', the texts the screens replaced), and the stack's, below the frames
// still running, where the fetch and the readers kept their page-sized buffers.
// NoteLoadSlack is called as a request handle goes; ReturnLoadSlack, as the
// program is about to wait for input, then hands both back to the system, once
// for each load noted, and lets the system take the pages of the kept
// conversion temporaries when it needs them. The stack is handed back from kStackSlackMargin below the
// caller's frame down, so that the frames of the wait itself stay as they are.
constexpr std::size_t kStackSlackMargin = 16 * 1024;
void NoteLoadSlack();
void ReturnLoadSlack();

