// What the terminal is sent for one character of page content.
#include "front/terminal/stand_in.h"

#include "common/utf16.h"
#include "platform/nls/control_pictures.h"
#include "platform/user/view.h"

namespace {

// U+FDD0..U+FDEF and the last two code points of every plane.
bool IsNoncharacter(char32_t c) { return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE; }

// Marks of no width that a terminal puts on the character before them; every
// other character of no width (format and bidirectional controls, variation
// selectors, joiners, tags) is left out.
bool IsCombiningMark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

bool everyCharacterEncoded = true;

DrawnCharacter StandIn(char32_t glyph, int cells) {
    return DrawnCharacter{DrawnKind::StandIn, everyCharacterEncoded ? glyph : kStandInPlain, cells};
}

}  // namespace

void SetEveryCharacterEncoded(bool every) { everyCharacterEncoded = every; }

DrawnCharacter DrawnFormOf(char32_t character, int libraryWidth) {
    if (nls::IsControlCharacter(character)) return StandIn(nls::ControlPicture(character), 1);
    int cells = CharacterCells(character);
    if (nls::IsSurrogate(character) || IsNoncharacter(character) || character > 0x10FFFF) {
        return StandIn(cells == 2 ? kStandInTwoCells : kStandInOneCell, cells == 2 ? 2 : 1);
    }
    if (cells == 0) {
        if (IsCombiningMark(character) && libraryWidth == 0) return DrawnCharacter{DrawnKind::Mark, character, 0};
        return DrawnCharacter{DrawnKind::Nothing, 0, 0};
    }
    if (cells == 2 && libraryWidth == 1 && IsAmbiguousWidth(character))
        return everyCharacterEncoded ? DrawnCharacter{DrawnKind::Overlay, character, 2}
                                     : StandIn(kStandInTwoCells, 2);
    if (libraryWidth != cells) return StandIn(cells == 2 ? kStandInTwoCells : kStandInOneCell, cells);
    return DrawnCharacter{DrawnKind::Character, character, cells};
}
