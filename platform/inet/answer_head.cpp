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

// The codings the layer asked for (gzip) or may get (identity and the bounded
// deflate), by their names.
struct CodingName {
    const char* name;
    ContentCoding coding;
};
constexpr CodingName kCodings[] = {
    {"gzip", ContentCoding::gzip},
    {"x-gzip", ContentCoding::gzip},
    {"deflate", ContentCoding::deflate},
    {"identity", ContentCoding::identity},
};

// The coding a Content-Encoding value names, its surrounding blanks and line
// end aside: true with *coding, or false for one the layer does not take.
bool BoundedCoding(std::string_view value, ContentCoding* coding) {
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' ' ||
                              value.back() == '\t'))
        value.remove_suffix(1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    for (const CodingName& known : kCodings) {
        if (value.size() != std::strlen(known.name) || !StartsWithNoCase(value, known.name)) continue;
        *coding = known.coding;
        return true;
    }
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
        head.coding = ContentCoding::identity;
    } else if (StartsWithNoCase(text, "content-encoding:")) {
        if (++head.encodings > 1 || !BoundedCoding(text.substr(17), &head.coding)) return false;
    }
    return true;
}
