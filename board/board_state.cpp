// The board record and the two request paths built from it.
#include "board/board_state.h"

#include <cstddef>

namespace {

constexpr BoardState kBoardAtStart = {kFirstPage, {}, 0, {}, {}, {}, {}, 0};

}  // namespace

BoardState board = kBoardAtStart;

void ResetBoardState() { board = kBoardAtStart; }

namespace {

// Appends text at path[length], never past the buffer; returns the new length.
std::size_t AppendText(char* path, std::size_t length, const char* text) {
    while (*text != '\0' && length + 1 < kRequestPathSize) path[length++] = *text++;
    path[length] = '\0';
    return length;
}

// Appends value as signed decimal: no leading zeros, no fill, '-' when negative.
std::size_t AppendNumber(char* path, std::size_t length, int value) {
    char digits[12];
    int count = 0;
    long long magnitude = value;
    bool negative = magnitude < 0;
    if (negative) magnitude = -magnitude;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    char text[13];
    int at = 0;
    if (negative) text[at++] = '-';
    while (count > 0) text[at++] = digits[--count];
    text[at] = '\0';
    return AppendText(path, length, text);
}

// Appends the board ID with every byte outside the unreserved set (letters,
// digits, "-._~") written as %XX in upper-case hex, so a typed ID can neither
// add a parameter nor break the request line.
std::size_t AppendBoardId(char* path, std::size_t length, const char* id) {
    static const char hex[] = "0123456789ABCDEF";
    for (const unsigned char* byte = reinterpret_cast<const unsigned char*>(id); *byte != 0;
         ++byte) {
        unsigned char b = *byte;
        bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
                          (b >= '0' && b <= '9') || b == '-' || b == '.' || b == '_' || b == '~';
        char piece[4] = {static_cast<char>(b), '\0', '\0', '\0'};
        if (!unreserved) {
            piece[0] = '%';
            piece[1] = hex[b >> 4];
            piece[2] = hex[b & 0x0F];
        }
        length = AppendText(path, length, piece);
    }
    return length;
}

}  // namespace

void BuildListPath() {
    std::size_t length = AppendText(board.requestPath, 0, "list.php?page=");
    length = AppendNumber(board.requestPath, length, board.pageNumber);
    length = AppendText(board.requestPath, length, "&id=");
    AppendBoardId(board.requestPath, length, board.boardId);
}

void BuildPostPath(int postNumber) {
    std::size_t length = AppendText(board.requestPath, 0, "list.php?id=");
    length = AppendBoardId(board.requestPath, length, board.boardId);
    length = AppendText(board.requestPath, length, "&no=");
    AppendNumber(board.requestPath, length, postNumber);
}
