// The two kinds of request: a list page and a post page.
#include "board/board_state.h"
#include "board/fetch.h"
#include "board/texts.h"
#include "ui/resources/resource.h"

const FetchProfile ListFetchProfile = {
    TEXT("HTTPTEST"), &board.listWindow, IDC_LIST_STATUS, kTextOpening, true, kTextDone,
    ResetListPage,
};

const FetchProfile PostFetchProfile = {
    TEXT("HTTPTEST2"), &board.postWindow, IDC_POST_TEXT, nullptr, false, kTextProcessing,
    nullptr,
};
