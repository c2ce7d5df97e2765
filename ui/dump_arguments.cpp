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

namespace {

// Whether word is the option name, alone ("--page") or with its value after
// '=' ("--page=2", *value pointing at "2"; null when alone).
bool IsOption(const WCHAR* word, const char* name, const WCHAR** value) {
    std::size_t at = 0;
    for (; name[at] != 0; ++at)
        if (word[at] != static_cast<WCHAR>(name[at])) return false;
    if (word[at] == 0) {
        *value = nullptr;
        return true;
    }
    if (word[at] != '=') return false;
    *value = word + at + 1;
    return true;
}

}  // namespace

// ReadRequest (dump_arguments.h): the words in any order, as getopt takes them:
// the options (--json; --page N, --page=N; --post N, --post=N) and one board
// ID, "--" ending the options (a board ID that begins with '-' comes after it).
int ReadRequest(const WCHAR* const* words, int count, DumpRequest* request) {
    static const char kUsage[] = "--dump takes BOARD [--page N | --post NUMBER] [--json]";
    *request = DumpRequest{nullptr, kFirstPage, false, 0, false};
    if (count > kMostArguments) return Refuse(kUsage, kExitRefused);
    bool paged = false;
    bool options = true;
    for (int i = 0; i < count; ++i) {
        const WCHAR* word = words[i];
        const WCHAR* value = nullptr;
        if (options && IsWord(word, "--")) {
            options = false;
        } else if (options && IsWord(word, "--json")) {
            if (request->json) return Refuse("--json is given twice", kExitRefused);
            request->json = true;
        } else if (options && IsOption(word, "--page", &value)) {
            if (value == nullptr && i + 1 < count) value = words[++i];
            if (paged) return Refuse("--page is given twice", kExitRefused);
            if (value == nullptr || !ReadDecimal(value, &request->page) || request->page < kFirstPage ||
                request->page > kLastPage)
                return Refuse("--page takes a page from 1 to 10", kExitRefused);
            paged = true;
        } else if (options && IsOption(word, "--post", &value)) {
            if (value == nullptr && i + 1 < count) value = words[++i];
            if (request->post) return Refuse("--post is given twice", kExitRefused);
            if (value == nullptr || !ReadDecimal(value, &request->postNumber))
                return Refuse("--post takes a post number", kExitRefused);
            request->post = true;
        } else if (options && word[0] == '-') {
            return Refuse(kUsage, kExitRefused);
        } else if (request->board != nullptr) {
            return Refuse("--dump takes one board ID", kExitRefused);
        } else {
            request->board = word;
        }
    }
    if (request->board == nullptr) return Refuse("--dump needs a board ID", kExitRefused);
    if (paged && request->post) return Refuse("--page and --post do not go together", kExitRefused);
    return 0;
}
