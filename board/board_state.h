// The program-wide record of the board being read: what the user chose, the
// rows of the last list page read, the request path; and the sizes of the
// program's fixed buffers.
#pragma once

#include "board/buffer_size.h"
#include "board/row_sizes.h"

enum {
    kBoardIdSize = 52,       // at most 51 bytes of board ID and the NUL
    kRequestPathSize = 304,
    kRowSlots = 50,          // room in the row tables; a list page fills at most 20
    kFirstPage = 1,
    kLastPage = 10,
};

// Narrow texts are NUL-terminated code page 949; numbers are signed 32-bit.
struct BoardState {
    int pageNumber;                        // 1..10, changed only by the list screen's paging
    char boardId[kBoardIdSize];            // as typed on the start screen
    int selectedRow;                       // index into the row tables, or -1
    char requestPath[kRequestPathSize];    // built by BuildListPath / BuildPostPath
    char rowAuthors[kRowSlots][kAuthorSize];
    int rowNumbers[kRowSlots];             // a row's number as the page shows it
    int rowPostNumbers[kRowSlots];         // the post number in a row's link
    int rowCount;                          // rows stored by the last connected list load, 0..20
};

// The one instance, zero-filled at start but for pageNumber, which is 1.
extern BoardState board;

// Puts board back as the program starts with it (for the tests and benchmarks,
// which run many programs' worth in one process).
void ResetBoardState();

// Replaces requestPath with "list.php?page=" pageNumber "&id=" boardId.
void BuildListPath();

// Replaces requestPath with "list.php?id=" boardId "&no=" postNumber.
void BuildPostPath(int postNumber);
