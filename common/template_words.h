// The little-endian WORDs of a resource template (dialogs, menus): a bounded
// reader (reading past the end sets failed and gives 0) and a writer. Only the
// template readers and writers include this.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

struct TemplateWriter {
    std::vector<std::uint8_t> bytes;

    void Word(WORD value) {
        bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    void Dword(DWORD value) {
        Word(static_cast<WORD>(value & 0xFFFF));
        Word(static_cast<WORD>(value >> 16));
    }
    void Short(short value) { Word(static_cast<WORD>(value)); }

    // text and its NUL.
    void Text(const std::u16string& text) {
        for (char16_t unit : text) Word(unit);
        Word(0);
    }

    void AlignTo(std::size_t boundary) {
        while (bytes.size() % boundary != 0) bytes.push_back(0);
    }
};
