// The post page's load: its request, its fetch, the reader, then the text box.
#include "board/board_state.h"
#include "board/convert.h"
#include "board/fetch.h"
#include "scrape/post_reader.h"
#include "ui/resources/resource.h"

// Loads the selected row's post: builds its path and fetches it (returning at once
// when the fetch could not connect, the text box keeping what it showed), reads
// the post text, puts it in text box 1011 of postWindow in place of whatever it
// held and gives that box the focus.
void LoadPost() {
    char page[kPageSize];
    char postText[kPageSize];
    WCHAR wide[kPageSize];
    BuildPostPath();
    if (!FetchPage(PostFetchProfile, board.requestPath, page)) return;
    ReadPost(page, postText);
    wide[0] = 0;  // an empty post text gives the empty wide text
    AnsiToWide(wide, postText);
    SetDlgItemTextW(board.postWindow, IDC_POST_TEXT, wide);
    SetFocus(GetDlgItem(board.postWindow, IDC_POST_TEXT));
}
