// What the terminal is sent for one character of page content, so that the
// content can never drive the terminal and the terminal moves its cursor exactly
// as far as the cell table says (CharacterCells): control characters (C0, DEL,
// C1, ESC among them) become visible stand-ins; so do characters the terminal
// cannot show (unassigned, lone surrogates, noncharacters) and those the C
// library, which curses follows, counts otherwise than the table; format
// characters of no width are left out; an ambiguous character that the terminal
// shows in two cells is drawn over two blank cells after curses has drawn them.
#pragma once

enum class DrawnKind {
    Character,  // sent as it is
    StandIn,    // glyph sent in its place
    Mark,       // a zero-width mark sent together with the character before it
    Nothing,    // takes no cell and is not sent
    Overlay,    // two blank cells for curses, the character written over them
};

struct DrawnCharacter {
    DrawnKind kind = DrawnKind::Character;
    char32_t glyph = 0;  // what to send: the character, its stand-in, or 0
    int cells = 1;       // the cells it takes: CharacterCells of the character
};

// How to draw character. libraryWidth is what the C library (wcwidth) counts
// for it, -1 when it calls it unprintable (as it does a character the locale's
// encoding lacks).
DrawnCharacter DrawnFormOf(char32_t character, int libraryWidth);

// Whether the terminal's encoding has every character (UTF-8, as at start).
// Where it has not, every stand-in is "?" (in the first of its cells) and an
// ambiguous character the terminal shows wide, which would be written past
// curses, is one too: nothing but what the encoding has is sent.
void SetEveryCharacterEncoded(bool every);

// The stand-in where the encoding lacks characters.
constexpr char32_t kStandInPlain = U'?';

// The stand-ins: a control picture for C0 and DEL ("␛" for ESC), "␦" for any
// other character drawn in one cell, "？" for one drawn in two.
constexpr char32_t kStandInOneCell = 0x2426;
constexpr char32_t kStandInTwoCells = 0xFF1F;
