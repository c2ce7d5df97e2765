// The allocator settings both programs start with.
#pragma once

// A page load borrows a few blocks of 32 to 64 KiB: the transfer's buffer and
// the code page conversions' temporaries. Taken from the heap, their pages would
// stay with the process once freed, as memory the reader no longer uses; blocks
// of kProgramHeapDirectBytes and more come straight from the system instead and
// go back to it when freed. Called first thing in main, before any allocation
// of ours.
constexpr int kProgramHeapDirectBytes = 32 * 1024;
void SetProgramHeap();
