// The line reader's commands: a line of input, read as what it asks for. On a
// screen whose keys go to a one-line box (the board ID), a line is that box's
// text, and only the words that end the program or list the words are words
// there; elsewhere, a line is a word of the table (each in a short and a long
// form), a row's number, or the label of a soft-key command as the screen
// shows it.
#pragma once

#include <string>

enum class LineCommand {
    openRow,     // a number: the list's row of that number (from 1), opened
    nextPage,    // presses the list's next-page key
    previousPage,
    firstPage,   // the soft-key command labelled kFirstPageLabel
    refresh,     // the soft-key command labelled kRefreshLabel
    back,        // leaves the screen (Escape), but the first
    fields,      // the screen's fields; with a number, that row's first
    browser,     // Ctrl+O: the page in the browser
    look,        // the screen read again, whole
    quit,
    help,        // the words listed
    softKey,     // text: the label of one of the screen's soft-key commands
    boxText,     // text: what the one-line box is to hold, then Enter
    nothing,     // an empty line
    unknown,     // text: the word as it came
};

struct ParsedLine {
    LineCommand command = LineCommand::nothing;
    int number = 0;       // openRow; fields with a row (0: none)
    std::u16string text;  // softKey, boxText, unknown
};

// Reads line (without its line end) for a screen whose keys go to a one-line
// box (inBox) or not.
ParsedLine ParseLine(const std::u16string& line, bool inBox);

// The labels the two soft-key words stand for, as the screens show them.
extern const char16_t kFirstPageLabel[];
extern const char16_t kRefreshLabel[];

// The words as the help and `?` list them: a line a word, UTF-8, each ended
// by a line feed.
std::string LineWordsHelp();
