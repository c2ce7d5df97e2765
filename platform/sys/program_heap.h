// The allocator settings both programs start with, and the hand-back of what a
// page load leaves free in the heap.
#pragma once

// A page load borrows a few blocks of 32 to 64 KiB: the transfer's buffer and
// the code page conversions' temporaries. Taken from the heap, their pages would
// stay with the process once freed, as memory the reader no longer uses; blocks
// of kProgramHeapDirectBytes and more come straight from the system instead and
// go back to it when freed. Called first thing in main, before any allocation
// of ours.
constexpr int kProgramHeapDirectBytes = 32 * 1024;
void SetProgramHeap();

// A load also frees many small blocks (the transfer's, the readers', the texts
// the screens replaced) in among the ones that stay, and their pages stay with
// the process too. NoteHeapSlack is called as a request handle goes;
// ReturnHeapSlack, as the program is about to wait for input, then hands every
// free page of the heap back to the system, once for each load noted.
void NoteHeapSlack();
void ReturnHeapSlack();
