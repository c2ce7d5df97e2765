// Positions in an edit control's text and the word wrap of a multi-line one.
#include "platform/user/controls/edit_layout.h"

#include "common/utf16.h"

namespace {

// Maps UTF-16 text to whole characters, wrapped lines and cell columns. WrapText cuts the text at
// line breaks and hands each paragraph to WrapParagraph, which appends lines that hold just a
// start and a length, so they go stale when the text changes. Line breaks belong to no line: a
// line starting exactly where the one above ends is a wrap, and a gap between them is a real
// break.
bool IsBreak(char16_t unit) { return unit == u'\r' || unit == u'\n'; }

// The next position inside a paragraph (no line breaks there).
std::size_t NextInParagraph(const std::u16string& text, std::size_t at) {
    return at + nls::CharacterUnits(text.data(), at, text.size());
}

void WrapParagraph(const std::u16string& text, std::size_t start, std::size_t end, int columns,
                   std::vector<EditLine>& lines) {
    if (start == end) {
        lines.push_back(EditLine{start, 0});
        return;
    }
    std::size_t lineStart = start;
    while (lineStart < end) {
        int cells = 0;
        std::size_t at = lineStart;
        std::size_t breakAt = std::u16string::npos;
        bool full = false;
        while (at < end) {
            if (text[at] == u' ') {
                ++cells;
                ++at;
                // The space that reaches the edge takes the rest of its run along, so the next
                // line starts with a word: at 3 columns, "ab" and "cd" with three spaces between
                // give {0, 5} and {5, 2}.
                if (cells >= columns) {
                    while (at < end && text[at] == u' ') ++at;  // spaces hang past the edge
                    breakAt = at;
                    full = true;
                    break;
                }
                breakAt = at;
                continue;
            }
            std::size_t next = NextInParagraph(text, at);
            int width = CharacterCells(CharacterAt(text, at));
            if (cells + width > columns) {
                full = true;
                // With no space to break after, the word is cut before the character that did not
                // fit. A first character wider than the line is taken anyway, or lineStart would
                // not advance and the loop would not end.
                if (breakAt == std::u16string::npos) breakAt = at > lineStart ? at : next;
                break;
            }
            cells += width;
            at = next;
        }
        if (!full || breakAt >= end) {
            lines.push_back(EditLine{lineStart, end - lineStart});
            return;
        }
        lines.push_back(EditLine{lineStart, breakAt - lineStart});
        lineStart = breakAt;
    }
}

}  // namespace

std::size_t NextPosition(const std::u16string& text, std::size_t at) {
    if (at >= text.size()) return text.size();
    if (text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n') return at + 2;
    return NextInParagraph(text, at);
}

std::size_t PreviousPosition(const std::u16string& text, std::size_t at) {
    if (at == 0) return 0;
    if (at > text.size()) return text.size();
    if (at >= 2 && text[at - 2] == u'\r' && text[at - 1] == u'\n') return at - 2;
    // Stepping back one unit here would leave the position between the halves of a surrogate pair.
    if (at >= 2 && nls::PairStartsAt(text.data(), at - 2, at)) return at - 2;
    return at - 1;
}

char32_t CharacterAt(const std::u16string& text, std::size_t at) {
    if (at >= text.size()) return 0;
    return nls::CharacterAt(text.data(), at, text.size());
}

std::vector<EditLine> WrapText(const std::u16string& text, int columns) {
    if (columns < 1) columns = 1;
    std::vector<EditLine> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = start;
        while (end < text.size() && !IsBreak(text[end])) ++end;
        WrapParagraph(text, start, end, columns, lines);
        if (end >= text.size()) break;
        // After a final break start equals the text's size, and the next pass adds the empty last
        // line: "a" and CR LF give {0, 1} and {3, 0}.
        start = end + ((text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ? 2 : 1);
    }
    return lines;
}

std::size_t PositionAtColumn(const std::u16string& text, std::size_t start, std::size_t length,
                             int column) {
    std::size_t at = start;
    std::size_t end = start + length;
    int cells = 0;
    while (at < end) {
        std::size_t next = NextInParagraph(text, at);
        int width = CharacterCells(CharacterAt(text, at));
        if (cells + width > column) break;
        cells += width;
        at = next;
    }
    return at;
}
