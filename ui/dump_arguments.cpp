#include "ui/dump_arguments.h"

#include <climits>

#include "board/board_state.h"
#include "ui/exit_status.h"
#include "ui/program_options.h"
#include "ui/program_output.h"

namespace {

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

// ReadRequest (dump_arguments.h): the words in turn, each an option with
// its value or the board ID.
int ReadRequest(const WCHAR* const* words, int count, DumpRequest* request) {
    *request = DumpRequest{nullptr, kFirstPage, false, 0, false};
    if (count > kMostArguments) return Refuse("--dump takes BOARD [--page N | --post NUMBER] [--json]", kExitRefused);
    // "--" comes before a board ID that begins with '-'.
    const int boardAt = count > 0 && IsWord(words[0], "--") ? 1 : 0;
    if (count <= boardAt) return Refuse("--dump needs a board ID", kExitRefused);
    // An option is no board ID: one that begins with '-' comes after "--".
    if (boardAt == 0 && words[0][0] == '-')
        return Refuse("--dump needs a board ID first (one that begins with '-' after --)", kExitRefused);
    request->board = words[boardAt];
    bool paged = false;
    for (int i = boardAt + 1; i < count; ++i) {
        if (IsWord(words[i], "--json")) {
            if (request->json) return Refuse("--json is given twice", kExitRefused);
            request->json = true;
        } else if (IsWord(words[i], "--page") && i + 1 < count) {
            if (paged) return Refuse("--page is given twice", kExitRefused);
            if (!ReadDecimal(words[++i], &request->page) || request->page < kFirstPage || request->page > kLastPage)
                return Refuse("--page takes a page from 1 to 10", kExitRefused);
            paged = true;
        } else if (IsWord(words[i], "--post") && i + 1 < count) {
            if (request->post) return Refuse("--post is given twice", kExitRefused);
            if (!ReadDecimal(words[++i], &request->postNumber))
                return Refuse("--post takes a post number", kExitRefused);
            request->post = true;
        } else {
            return Refuse("--dump takes BOARD [--page N | --post NUMBER] [--json]", kExitRefused);
        }
    }
    if (paged && request->post) return Refuse("--page and --post do not go together", kExitRefused);
    return 0;
}
