/*
 * Measures how many whole characters fit, then copies them in one go.
 */
#include "ui/board_id.h"

#include <cstring>

#include "board/board_state.h"

namespace {

// A byte that begins a two-byte character of code page 949.
bool IsLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

}  // namespace

void StoreBoardId(const char* narrow) {
    std::size_t length = 0;
    while (narrow[length] != 0) {
        // A lead byte just before the NUL counts alone, or the scan would step past the
        // terminator.
        bool pair = IsLeadByte(static_cast<unsigned char>(narrow[length])) && narrow[length + 1] != 0;
        std::size_t size = pair ? 2 : 1;
        // At 50 bytes a pair would make 52, so copying stops at 50.
        if (length + size > kBoardIdSize - 1) break;
        length += size;
    }
    std::memcpy(board.boardId, narrow, length);
    board.boardId[length] = 0;
}
