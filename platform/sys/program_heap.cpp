#include "platform/sys/program_heap.h"

#include <malloc.h>

#include "platform/sys/sys.h"

namespace {

bool heapSlack = false;

}  // namespace

// The C library starts at 128 KiB and raises the threshold on its own as such
// blocks are freed; a value set here stays.
void SetProgramHeap() { sys.mallopt(M_MMAP_THRESHOLD, kProgramHeapDirectBytes); }

void NoteHeapSlack() { heapSlack = true; }

// A walk of the heap's free blocks, a few microseconds beside the load before it.
void ReturnHeapSlack() {
    if (!heapSlack) return;
    heapSlack = false;
    sys.mallocTrim(0);
}
