// The size of the system's buffers, apart from the board's record.
#pragma once

enum {
    kBufferSize = 65000,  // bytes (or UTF-16 units) of every page, read, scratch, progress and wide buffer
};
