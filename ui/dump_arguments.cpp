#include "ui/dump_arguments.h"

#include <climits>

#include "board/board_state.h"
#include "ui/dump.h"
#include "ui/dump_output.h"

namespace {

// Whether text is the word word.
bool Is(const WCHAR* text, const char* word) {
    while (*word != 0 && *text == static_cast<WCHAR>(*word)) {
        ++text;
        ++word;
    }
    return *word == 0 && *text == 0;
}

// Reads text as decimal digits alone (no sign, no blank) into *value; false when
// it is not one or passes INT_MAX.
bool ReadDecimal(const WCHAR* text, int* value) {
    long long read = 0;
    if (*text == 0) return false;
    for (; *text != 0; ++text) {
        if (*text < '0' || *text > '9') return false;
        read = read * 10 + (*text - '0');
        if (read > 2147483647LL) return false;
    }
    *value = static_cast<int>(read);
    return true;
}

}  // namespace

// Splits text into words at blanks; a word in double quotes runs to its closing
// quote, a doubled quote in it standing for one. The words are written, each
// NUL-ended, into storage (room for the text's length and a NUL); false when
// there are more than kMostArguments or a quote is not closed.
bool SplitArguments(const WCHAR* text, WCHAR* storage, const WCHAR* (&words)[kMostArguments], int* count) {
    *count = 0;
    const WCHAR* p = text;
    WCHAR* out = storage;
    for (;;) {
        while (*p == ' ') ++p;
        if (*p == 0) return true;
        if (*count == kMostArguments) return false;
        words[(*count)++] = out;
        if (*p == '"') {
            ++p;
            for (;;) {
                if (*p == 0) return false;
                if (*p == '"' && p[1] == '"') {
                    *out++ = '"';
                    p += 2;
                } else if (*p == '"') {
                    ++p;
                    break;
                } else {
                    *out++ = *p++;
                }
            }
        } else {
            while (*p != 0 && *p != ' ') *out++ = *p++;
        }
        *out++ = 0;
    }
}

// Reads the words after "--dump" into request; returns 0, or the status of a
// refusal already said.
int ReadRequest(const WCHAR* const* words, int count, DumpRequest* request) {
    *request = DumpRequest{nullptr, kFirstPage, false, 0, false};
    // "--" comes before a board ID that begins with '-'.
    const int boardAt = count > 0 && Is(words[0], "--") ? 1 : 0;
    if (count <= boardAt) return Refuse("--dump needs a board ID", kDumpRefused);
    request->board = words[boardAt];
    bool paged = false;
    for (int i = boardAt + 1; i < count; ++i) {
        if (Is(words[i], "--json")) {
            request->json = true;
        } else if (Is(words[i], "--page") && i + 1 < count) {
            if (!ReadDecimal(words[++i], &request->page) || request->page < kFirstPage || request->page > kLastPage)
                return Refuse("--page takes a page from 1 to 10", kDumpRefused);
            paged = true;
        } else if (Is(words[i], "--post") && i + 1 < count) {
            if (!ReadDecimal(words[++i], &request->postNumber))
                return Refuse("--post takes a post number", kDumpRefused);
            request->post = true;
        } else {
            return Refuse("--dump takes BOARD [--page N | --post NUMBER] [--json]", kDumpRefused);
        }
    }
    if (paged && request->post) return Refuse("--page and --post do not go together", kDumpRefused);
    return 0;
}
