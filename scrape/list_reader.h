// The list page reader: a fetched list page turned into its title and rows.
#pragma once

#include "board/buffer_size.h"
#include "board/row_sizes.h"

// The host of the board site's layout images, part of the list anchor marker: a
// setting, fixed when the program is built (narrow text).
extern const char staticHost[];

enum {
    kRowsPerPage = 20,  // the most rows a list page gives, notices not counted
};

// One listed row (a notice is not one), as the row tables hold it.
struct ListRow {
    int number;                 // as the page shows it
    int postNumber;             // from the row's link
    char author[kAuthorSize];   // cut to 199 bytes at a character boundary
    const char* title;          // the row's title text, in the list's texts
};

// What a list page holds: its title and up to 20 rows, in the page's order.
struct ListPage {
    const char* title;          // the bytes between "<title>" and "</title>", unchanged; in
                                // texts; null when the page has none or an empty one
    int rowCount;               // 0..20
    ListRow rows[kRowsPerPage];
    char texts[kBufferSize];    // the page title and the row titles, each NUL-ended
};

// Reads a fetched list page (code page 949, NUL-terminated) into list: its title,
// then up to 20 rows after the anchor, notices among the 20 looked at and passed
// over. A missing marker ends the reading there, keeping what was read before it.
// Works on the page alone; allocates nothing.
void ReadListPage(const char* page, ListPage* list);
