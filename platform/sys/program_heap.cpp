#include "platform/sys/program_heap.h"

#include <malloc.h>

#include "platform/sys/sys.h"

// The C library starts at 128 KiB and raises the threshold on its own as such
// blocks are freed; a value set here stays.
void SetProgramHeap() { sys.mallopt(M_MMAP_THRESHOLD, kProgramHeapDirectBytes); }
