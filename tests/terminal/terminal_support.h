// Helpers for the terminal front end's tests: the program's own screens made
// from its templates (not run), and a stand-in for curses that records what is
// drawn into a grid of cells.
#pragma once

#include <windows.h>
#include <aygshell.h>

#include <string>
#include <vector>

#include "front/terminal/terminal_calls.h"
#include "platform/user/layer_calls.h"
#include "platform/user/resources.h"
#include "tests/support/outside_calls.h"
#include "tests/user/user_support.h"

namespace terminal_test {

inline INT_PTR CALLBACK QuietDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// One of the program's screens, made from its template as a modeless dialog.
inline HWND MakeScreen(int templateNumber) {
    SetResourceTable(nullptr);
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(templateNumber), RT_DIALOG);
    auto* dialogTemplate = static_cast<LPCDLGTEMPLATEW>(LoadResource(nullptr, found));
    return CreateDialogIndirectParamW(nullptr, dialogTemplate, nullptr, QuietDialog, 0);
}

// What curses was asked to draw: each cell's character and look; the right
// half of a wide character holds 0.
struct Grid {
    int rows = 0, columns = 0;
    std::vector<char32_t> characters;
    std::vector<unsigned> looks;
    int outOfBounds = 0;

    void Reset(int r, int c) {
        rows = r;
        columns = c;
        characters.assign(static_cast<std::size_t>(r * c), U' ');
        looks.assign(static_cast<std::size_t>(r * c), 0);
        outOfBounds = 0;
    }
    char32_t At(int row, int column) const { return characters[static_cast<std::size_t>(row * columns + column)]; }
    unsigned LookAt(int row, int column) const { return looks[static_cast<std::size_t>(row * columns + column)]; }
    // A row as UTF-8, the right halves of wide characters left out.
    std::string Line(int row) const {
        std::u16string units;
        for (int column = 0; column < columns; ++column) {
            char32_t c = At(row, column);
            if (c == 0) continue;
            if (c >= 0x10000) {
                units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
                units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                units += static_cast<char16_t>(c);
            }
        }
        std::string out(units.size() * 3, '\0');
        int length = WideCharToMultiByte(CP_UTF8, 0, units.data(), static_cast<int>(units.size()), out.data(),
                                         static_cast<int>(out.size()), nullptr, nullptr);
        out.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
        return out;
    }
    std::string Text() const {
        std::string out;
        for (int row = 0; row < rows; ++row) out += Line(row) + "\n";
        return out;
    }
};

// Swaps the curses drawing entries of terminalCalls for ones that fill grid; puts the
// table back when it goes.
class RecordingCurses {
  public:
    RecordingCurses(int rows, int columns) {
        grid_ = &grid;
        grid.Reset(rows, columns);
        terminalCalls.cursesErase = [] { grid_->Reset(grid_->rows, grid_->columns); };
        // The C library as in a UTF-8 locale, whatever the test's own locale is:
        // controls unprintable, ambiguous characters in one cell, the rest as the
        // cell table counts them.
        terminalCalls.wcwidth = [](wchar_t c) -> int {
            char32_t character = static_cast<char32_t>(c);
            if (character < 0x20 || (character >= 0x7F && character <= 0x9F)) return -1;
            if (character >= 0xD800 && character <= 0xDFFF) return -1;
            if (character == 0x0378 || character == 0xFFFF) return -1;
            if (IsAmbiguousWidth(character) && CharacterCells(character) == 2) return 1;
            if (character == 0x1F914) return 2;
            return CharacterCells(character);
        };
        terminalCalls.cursesPutCell = [](int row, int column, const wchar_t* characters, unsigned look) {
            if (row < 0 || row >= grid_->rows || column < 0 || column >= grid_->columns) {
                ++grid_->outOfBounds;
                return;
            }
            char32_t c = static_cast<char32_t>(characters[0]);
            std::size_t at = static_cast<std::size_t>(row * grid_->columns + column);
            grid_->characters[at] = c;
            grid_->looks[at] = look;
            if (CharacterCells(c) == 2) {
                if (column + 1 >= grid_->columns) {
                    ++grid_->outOfBounds;
                    return;
                }
                grid_->characters[at + 1] = 0;
                grid_->looks[at + 1] = look;
            }
        };
    }
    ~RecordingCurses() {
        ResetOutsideCalls();
        grid_ = nullptr;
    }
    Grid grid;

  private:
    static inline Grid* grid_ = nullptr;
};

}  // namespace terminal_test
