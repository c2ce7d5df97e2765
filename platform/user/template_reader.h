// A bounded reader of the little-endian WORDs of a resource template (dialogs,
// menus). Reading past the end sets failed and gives 0. Only the layer includes this.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

struct TemplateReader {
    const std::uint8_t* base;
    std::size_t size;
    std::size_t at = 0;
    bool failed = false;

    WORD Word() {
        if (at + 2 > size) {
            failed = true;
            return 0;
        }
        WORD value = static_cast<WORD>(base[at] | (base[at + 1] << 8));
        at += 2;
        return value;
    }
    DWORD Dword() {
        DWORD low = Word();
        return low | (static_cast<DWORD>(Word()) << 16);
    }
    short Short() { return static_cast<short>(Word()); }

    // A NUL-terminated UTF-16 text whose first unit has been read already.
    std::u16string TextFrom(WORD first) {
        std::u16string text;
        for (WORD unit = first; unit != 0 && !failed; unit = Word()) text += static_cast<char16_t>(unit);
        return text;
    }
    std::u16string Text() { return TextFrom(Word()); }

    void AlignTo(std::size_t boundary) { at = (at + boundary - 1) / boundary * boundary; }
};
