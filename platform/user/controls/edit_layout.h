// Positions in an edit control's text and the word wrap of a multi-line one.
// Only the layer includes this.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/user/view.h"

// The position after the character at at: a CR LF pair and a surrogate pair are
// one character each. at itself at the end of the text.
std::size_t NextPosition(const std::u16string& text, std::size_t at);

// The position before the character that ends at at; 0 at the start.
std::size_t PreviousPosition(const std::u16string& text, std::size_t at);

// The character at at (a surrogate pair joined).
char32_t CharacterAt(const std::u16string& text, std::size_t at);

// Breaks text into lines of at most columns cells: at CR LF (or a lone CR or LF),
// and within a paragraph after the last space that fits, or, in a word longer
// than a line, after the last character that fits (at least one a line). Spaces
// at a break stay at the end of their line, past the edge if need be. An empty
// paragraph, and the end after a final line break, are empty lines.
std::vector<EditLine> WrapText(const std::u16string& text, int columns);

// The position in [start, start + length] whose cells from start come nearest
// to column without passing it.
std::size_t PositionAtColumn(const std::u16string& text, std::size_t start, std::size_t length,
                             int column);
