// The dump's arguments: the words after "--dump" on WinMain's command line, and
// what they ask for.
#pragma once

#include <windows.h>

enum {
    kMostArguments = 8,
};

// What the arguments ask for.
struct DumpRequest {
    const WCHAR* board;
    int page;        // 1..10
    bool post;       // the post postNumber, not a list page
    int postNumber;
    bool json;
};

// Splits text into words at blanks; a word in double quotes runs to its closing
// quote, a doubled quote in it standing for one. The words are written, each
// NUL-ended, into storage (room for the text's length and a NUL); false when
// there are more than kMostArguments or a quote is not closed.
bool SplitArguments(const WCHAR* text, WCHAR* storage, const WCHAR* (&words)[kMostArguments], int* count);

// Reads the words after "--dump" into request; returns 0, or the status of a
// refusal already said (ui/dump.h's DumpStatus).
int ReadRequest(const WCHAR* const* words, int count, DumpRequest* request);
