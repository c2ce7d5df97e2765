// A screen as the line reader reads it, from platform/user/view.h alone: what
// kinds of control it holds and where, never which screen it is. As a screen
// reader would read it:
//   - its caption, when it has a title bar;
//   - each static text that is neither empty, nor the caption again, nor a
//     field or its label, in template order, with the visible push buttons on
//     its row beside it, left to right ("< 1 >");
//   - then its content: a list box's entries numbered from 1 ("1. title"), a
//     multi-line box's text a line a line.
// A field is a static text with an edge (WS_EX_STATICEDGE) or a one-line box
// that can be typed in; its label is the static text just before it. Fields
// are read when asked (FieldsOf), a one-line box also in the prompt; a
// read-only one-line box (a status line) is not read: a load says its own
// lines.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

// The lines dialog reads as, above.
std::vector<std::u16string> ReadingOf(HWND dialog);

// The fields of dialog that hold a text, in one line, each its label (without
// a trailing ':') and its text: "번호 123, 이름 author"; empty when none does.
std::u16string FieldsOf(HWND dialog);

// The prompt that names where the keys of dialog go: "목록> " for a list box,
// "글> " for a multi-line box, a one-line box's label with its text in
// brackets when it holds one ("게시판 ID [cooking]> "), else the caption.
std::u16string PromptOf(HWND dialog);

// Whether the keys of dialog go to a list box, a multi-line box, or a one-line
// box that can be typed in.
enum class KeyPlace { list, text, box, other };
KeyPlace KeyPlaceOf(HWND dialog);

// The number of entries of the list box the keys of dialog go to (0: none).
int EntriesOfKeyTarget(HWND dialog);

// text as one plain line of UTF-8: a tab as a space, another C0 control
// character and DEL as its picture ("␛", as the terminal shows it), C1 control
// characters, line and paragraph separators and direction marks dropped, a
// lone surrogate as U+FFFD; nothing but printable text is left.
std::string PlainLine(std::u16string_view text);

// text parted at its line breaks (CR LF, LF or CR).
std::vector<std::u16string> LinesOfText(const std::u16string& text);
