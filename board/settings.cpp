#include "board/settings.h"

// The host names come from the build (CMake cache variables BOARD_HOST and
// STATIC_HOST), their one source.
#if !defined(PQV_BOARD_HOST) || !defined(PQV_STATIC_HOST)
#error "PQV_BOARD_HOST and PQV_STATIC_HOST are set by the build"
#endif

const WCHAR boardHost[] = TEXT(PQV_BOARD_HOST);
const char staticHost[] = PQV_STATIC_HOST;
