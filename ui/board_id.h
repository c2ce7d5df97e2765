// The board ID the start screen stores for the list and post requests.
#pragma once

// Copies narrow (code page 949 text) into boardId, cut at a character boundary
// to the 51 bytes the field holds: a two-byte character that would straddle the
// limit is left out with everything after it. Never writes past the field.
void StoreBoardId(const char* narrow);
