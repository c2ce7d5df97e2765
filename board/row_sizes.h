// The size of a listed row's author, which the board's record keeps and the list
// page reader writes.
#pragma once

enum {
    kAuthorSize = 200,  // at most 199 bytes of author and the NUL
};
