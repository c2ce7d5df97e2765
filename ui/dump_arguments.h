// The dump's arguments: the words after "--dump" on WinMain's command line
// (ui/program_options.h), and what they ask for.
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

// Reads the words after "--dump" (at most kMostArguments) into request; returns
// 0, or the status of a refusal already said (ui/exit_status.h).
int ReadRequest(const WCHAR* const* words, int count, DumpRequest* request);
