// How many character cells a character takes on a grid display: two for the wide
// scripts (Hangul, CJK, full-width forms), none for combining marks, one else.
// East Asian "ambiguous" characters (box drawing, ▷) take one, as in UTF-8 terminals.
#include "platform/user/view.h"

namespace {

struct Range {
    char32_t first, last;
};

const Range kWide[] = {
    {0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF}, {0xA960, 0xA97F}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F},
    {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x20000, 0x3FFFD},
};

const Range kZero[] = {
    {0x0300, 0x036F}, {0x1160, 0x11FF}, {0x200B, 0x200F}, {0xFE00, 0xFE0F},
};

bool InRanges(char32_t c, const Range* ranges, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (c >= ranges[i].first && c <= ranges[i].last) return true;
    return false;
}

}  // namespace

int CharacterCells(char32_t character) {
    if (character < 0x0300) return 1;
    if (character >= 0xAC00 && character <= 0xD7A3) return 2;  // Hangul syllables, the common case
    if (InRanges(character, kZero, sizeof kZero / sizeof kZero[0])) return 0;
    if (InRanges(character, kWide, sizeof kWide / sizeof kWide[0])) return 2;
    return 1;
}

int TextCells(const std::u16string& text, std::size_t start, std::size_t length) {
    int cells = 0;
    std::size_t end = start + length < text.size() ? start + length : text.size();
    for (std::size_t i = start; i < end; ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < end && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        cells += CharacterCells(c);
    }
    return cells;
}
