// Linked into a copy of the headless program for the memcheck test only, with
// the linker told to send the system's calls of SysFreeString here
// (--wrap): the first string handed back, the page conversion's narrow
// temporary of the first load, is kept in a global instead, as a missing free
// would keep it. memcheck must report it (possibly lost: the global points past
// the block's length prefix), whatever it passes over of the system libraries' own.
#include <oleauto.h>

namespace {

BSTR keptTemporary = nullptr;

}  // namespace

extern "C" void __real__Z13SysFreeStringPDs(BSTR text);

// Keeps the first non-null string; frees every other one as SysFreeString does.
extern "C" void __wrap__Z13SysFreeStringPDs(BSTR text) {
    if (text && !keptTemporary) {
        keptTemporary = text;
        return;
    }
    __real__Z13SysFreeStringPDs(text);
}
