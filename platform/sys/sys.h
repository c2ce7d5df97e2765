// Every call the platform layer makes outside itself, in one table, so a test
// can swap an entry to make an allocation or a transfer fail, or the clock jump.
// The program itself never changes the table.
#pragma once

#include <cstddef>
#include <cstdint>

struct SysCalls {
    // Memory for the layer's own temporaries (the BSTR allocator).
    void* (*allocate)(std::size_t bytes);
    void (*release)(void* block);

    // A monotonic clock, in milliseconds.
    std::uint64_t (*nowMilliseconds)();
};

extern SysCalls sys;

// The table as the program starts with it; tests restore it after swapping entries.
extern const SysCalls defaultSysCalls;
