#include "platform/inet/answer_head.h"

#include <cstring>
#include <string_view>

namespace {

bool StartsWithNoCase(std::string_view text, const char* start) {
    std::size_t i = 0;
    for (; start[i] != 0; ++i) {
        if (i == text.size()) return false;
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != start[i]) return false;
    }
    return true;
}

// One coding of those the layer asked for (gzip) or may get (identity and the
// bounded deflate), the value's surrounding blanks and line end aside.
bool IsBoundedCoding(std::string_view value) {
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' ' ||
                              value.back() == '\t'))
        value.remove_suffix(1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    for (const char* coding : {"gzip", "x-gzip", "deflate", "identity"})
        if (value.size() == std::strlen(coding) && StartsWithNoCase(value, coding)) return true;
    return false;
}

}  // namespace

bool TakeHeadLine(AnswerHead& head, const char* line, std::size_t length) {
    const std::string_view text(line, length);
    if (text == "\r\n" || text == "\n") {
        ++head.blocks;
        head.inBlock = false;
    } else if (!head.inBlock) {
        head.inBlock = true;
        head.encodings = 0;
    } else if (StartsWithNoCase(text, "content-encoding:")) {
        if (++head.encodings > 1 || !IsBoundedCoding(text.substr(17))) return false;
    }
    return true;
}
