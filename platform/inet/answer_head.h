// An answer's head as curl hands it over, one header line at a time (the line
// end included): each header block (a redirect's, a 1xx's, the page's) begins
// with its status line and ends with a blank line. The layer counts the blocks
// and takes a body in one content coding at most, and one whose inflation is
// bounded: curl would also decode others and chains of them, which inflate
// without such a bound. Only platform/inet and its tests include this.
#pragma once

#include <cstddef>

// The content coding of a block's body, of those the layer takes.
enum class ContentCoding { identity, gzip, deflate };

struct AnswerHead {
    int blocks = 0;         // header blocks ended
    bool inBlock = false;   // a block's status line came, its blank line not yet
    int encodings = 0;      // Content-Encoding headers in the block being received
    ContentCoding coding = ContentCoding::identity;  // the latest block's: its body's, once it has ended
};

// Takes one header line into head; false when the answer is to be refused: a
// second coding in a block, or a coding the layer did not ask for. The codings
// are counted, and the coding kept, for each block from its status line, its
// first line: a line later in the block is a header, whatever its name.
bool TakeHeadLine(AnswerHead& head, const char* line, std::size_t length);
