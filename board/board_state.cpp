#include "board/board_state.h"

BoardState board = {kFirstPage, {}, 0, {}, {}, {}, {}, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr, nullptr, nullptr, 0};
