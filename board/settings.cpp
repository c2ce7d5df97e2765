#include "board/settings.h"

#ifndef PQV_BOARD_HOST
#define PQV_BOARD_HOST "board.quenvale.example"
#endif
#ifndef PQV_STATIC_HOST
#define PQV_STATIC_HOST "static.quenvale.example"
#endif

const WCHAR boardHost[] = TEXT(PQV_BOARD_HOST);
const char staticHost[] = PQV_STATIC_HOST;
