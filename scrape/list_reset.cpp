// The list reader's reset step, run by the list fetch once it is connected.
#include "board/board_state.h"
#include "board/fetch.h"
#include "ui/resources/resource.h"

// Starts the row tables over and empties the list: rowCount 0, static 1014 shows
// pageNumber, list box 1007 emptied (its selection goes with its entries).
void ResetListPage() {
    board.rowCount = 0;
    SetDlgItemInt(board.listWindow, IDC_PAGE_NUMBER, static_cast<UINT>(board.pageNumber), FALSE);
    SendMessageW(GetDlgItem(board.listWindow, IDC_LIST_ROWS), LB_RESETCONTENT, 0, 0);
}
