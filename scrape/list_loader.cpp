// The list page's load: its request, its fetch, then the reader.
#include "board/board_state.h"
#include "board/fetch.h"
#include "scrape/list_reader.h"

// Loads the list page: builds its path, fetches it (the reset step runs once the
// fetch is connected) and reads it; returns at once when the fetch could not
// connect, leaving the previous list as it was.
void LoadListPage() {
    char page[kPageSize];
    BuildListPath();
    if (!FetchPage(ListFetchProfile, board.requestPath, page)) return;
    ReadListPage(page);
}
