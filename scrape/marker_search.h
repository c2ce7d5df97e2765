// Forward search of a page for a fixed fragment of its markup (a marker).
#pragma once

#include <cstddef>

namespace scan {

// A marker and the two of its byte offsets whose bytes are least common in a
// board page: the search looks for those two first and confirms the rest.
struct Marker {
    const char* bytes;
    int length;
    int first;   // offset of the least common byte
    int second;  // offset of the next least common byte, another offset (or first)
};

// How common a byte is in a board page (markup, script, Hangul text); higher is
// more common. A rough ranking; only the order matters.
constexpr int RankCommonness(unsigned char b) {
    if (b == ' ') return 100;
    if (b == '"' || b == '=' || b == '<' || b == '>' || b == '/') return 85;
    if (b == 'e' || b == 't' || b == 'a' || b == 'o' || b == 'r' || b == 'i' || b == 'n' ||
        b == 's' || b == 'l' || b == 'd')
        return 80;
    if (b >= 0x80) return 70;  // Hangul, two bytes a syllable
    if (b == '\r' || b == '\n' || b == '\t') return 65;
    if (b == 'c' || b == 'p' || b == 'h' || b == 'm' || b == 'f' || b == 'g' || b == 'b' ||
        b == 'y' || b == 'u' || b == 'w')
        return 60;
    if (b >= '0' && b <= '9') return 50;
    if (b >= 'a' && b <= 'z') return 40;
    if (b == '.' || b == ':' || b == ';' || b == '-' || b == '#' || b == '\'' || b == '(' ||
        b == ')' || b == ',' || b == '_' || b == '?')
        return 35;
    if (b == '&') return 30;
    if (b >= 'A' && b <= 'Z') return 20;
    return 10;
}

// The ranking as a table, so a marker built at run time is prepared quickly.
struct CommonnessTable {
    unsigned char rank[256];
};
constexpr CommonnessTable kCommonness = [] {
    CommonnessTable table{};
    for (int b = 0; b < 256; ++b) table.rank[b] = static_cast<unsigned char>(RankCommonness(static_cast<unsigned char>(b)));
    return table;
}();

constexpr int Commonness(unsigned char b) { return kCommonness.rank[b]; }

// The marker of length bytes at bytes (no NUL among them, length >= 1), with its
// two filter offsets chosen.
constexpr Marker MakeMarker(const char* bytes, int length) {
    int first = 0;
    for (int i = 1; i < length; ++i)
        if (Commonness(static_cast<unsigned char>(bytes[i])) <
            Commonness(static_cast<unsigned char>(bytes[first])))
            first = i;
    int second = first;
    for (int i = 0; i < length; ++i) {
        if (i == first) continue;
        // Prefer a byte value other than the first's, then the rarer, then the farther.
        auto score = [&](int at) {
            int c = Commonness(static_cast<unsigned char>(bytes[at]));
            if (bytes[at] == bytes[first]) c += 200;
            return c;
        };
        if (second == first || score(i) < score(second) ||
            (score(i) == score(second) &&
             (i > first ? i - first : first - i) > (second > first ? second - first : first - second)))
            second = i;
    }
    return Marker{bytes, length, first, second};
}

// A marker from a string literal (its NUL not counted).
template <int N>
constexpr Marker MakeMarker(const char (&text)[N]) {
    return MakeMarker(text, N - 1);
}

// The first place at or after from, ending at or before pageEnd (the page's NUL),
// where the marker's bytes stand; null when there is none. Reads only [from, pageEnd).
const char* FindMarker(const char* from, const char* pageEnd, const Marker& marker);

}  // namespace scan
