#include "platform/memory/program_memory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>

#include "platform/nls/bstr.h"
#include "platform/sys/sys.h"
#include "platform/sys/whole_pages.h"

namespace {

bool loadSlack = false;

// The pages of this thread's stack wholly below the caller's frame, less the
// margin, go back to the system: they read as zeros when next touched, and
// nothing below the running frames is live. The bounds are the stack's own (the
// C library's answer, never another mapping); parts of them not yet mapped are
// passed over by the system.
__attribute__((noinline)) void ReturnDeadStack() {
    std::uintptr_t low = 0;
    std::uintptr_t high = 0;
    if (!sys.stackBounds(&low, &high)) return;
    volatile char here = 0;
    auto frame = reinterpret_cast<std::uintptr_t>(&here);
    if (frame <= low || frame > high || frame - low <= kStackSlackMargin) return;
    AdviseWholePages(low, frame - kStackSlackMargin, MADV_DONTNEED);
}

}  // namespace

// The C library starts at 128 KiB and raises the threshold on its own as such
// blocks are freed; a value set here stays.
void SetProgramHeap() { sys.mallopt(M_MMAP_THRESHOLD, kProgramHeapDirectBytes); }

void NoteLoadSlack() { loadSlack = true; }

// A walk of the heap's free blocks and one call for the stack: tens of
// microseconds, beside the load before them.
void ReturnLoadSlack() {
    if (!loadSlack) return;
    loadSlack = false;
    bstr::LetKeptPagesGo();
    sys.mallocTrim(0);
    ReturnDeadStack();
}
