// How many character cells a character takes on a grid display: two for the wide
// scripts (Hangul, CJK, full-width forms, most pictographs), none for combining
// marks and format characters, one else. East Asian "ambiguous" characters (box
// drawing, "▷", circled numbers, Greek and Cyrillic letters) take one cell, as in
// most UTF-8 terminals, or two when a front end has measured that its terminal
// shows them so (SetAmbiguousCells). Control characters take one cell: a drawer
// shows each as a visible stand-in of that width.
#include <atomic>

#include "common/utf16.h"
#include "platform/user/view.h"

namespace {

struct Range {
    char32_t first, last;
};

#include "platform/user/text_cell_ranges.inc"

template <std::size_t N>
bool InRanges(char32_t c, const Range (&ranges)[N]) {
    if (c < ranges[0].first || c > ranges[N - 1].last) return false;
    std::size_t low = 0, high = N;
    while (low < high) {
        std::size_t middle = (low + high) / 2;
        if (c > ranges[middle].last) low = middle + 1;
        else if (c < ranges[middle].first) high = middle;
        else return true;
    }
    return false;
}

// Set once at start by the front end, read by every count.
std::atomic<int> ambiguousCells{1};

}  // namespace

void SetAmbiguousCells(int cells) { ambiguousCells.store(cells == 2 ? 2 : 1, std::memory_order_relaxed); }

int AmbiguousCells() { return ambiguousCells.load(std::memory_order_relaxed); }

bool IsAmbiguousWidth(char32_t character) { return character >= 0xA1 && InRanges(character, kAmbiguous); }

int CharacterCells(char32_t character) {
    if (character < 0xA1) return 1;
    if (character >= 0xAC00 && character <= 0xD7A3) return 2;  // Hangul syllables, the common case
    if (character < 0x0300) return IsAmbiguousWidth(character) ? AmbiguousCells() : 1;
    if (InRanges(character, kWide)) return 2;
    if (InRanges(character, kZero)) return 0;
    if (AmbiguousCells() == 2 && InRanges(character, kAmbiguous)) return 2;
    return 1;
}

int TextCells(const std::u16string& text, std::size_t start, std::size_t length) {
    int cells = 0;
    std::size_t end = start + length < text.size() ? start + length : text.size();
    for (std::size_t i = start; i < end; i += nls::CharacterUnits(text.data(), i, end))
        cells += CharacterCells(nls::CharacterAt(text.data(), i, end));
    return cells;
}
