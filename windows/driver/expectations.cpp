/*
 * Parses a tab-separated expectations file into pages keyed by number. ReadExpectations gathers
 * bytes into lines, Fields splits each line, and Unescaped decodes a text only after the split, so
 * an escaped tab never acts as a separator.
 */
#include "windows/driver/expectations.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

// A text of the file: escapes undone, UTF-8 made UTF-16.
std::wstring Unescaped(const std::string& field) {
    std::string bytes;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A backslash that ends the field has nothing to escape and is kept as it stands.
        if (field[i] != '\\' || i + 1 == field.size()) {
            bytes += field[i];
            continue;
        }
        char next = field[++i];
        bytes += next == 'r' ? '\r' : next == 'n' ? '\n' : next == 't' ? '\t' : next;
    }
    if (bytes.empty()) return {};
    // The first call only measures. Given an explicit byte count it counts no terminator, so size
    // is exactly the string's length.
    int size = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), size);
    return out;
}

std::vector<std::string> Fields(const std::string& line) {
    // Starting with one empty field keeps empty fields in place: a line ending in a tab yields an
    // empty last one.
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == '\t')
            fields.emplace_back();
        else if (c != '\r' && c != '\n')
            fields.back() += c;
    }
    return fields;
}

}  // namespace

bool ReadExpectations(const std::wstring& path, std::map<int, ExpectedPage>& pages) {
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (file == nullptr) return false;
    std::string line;
    // End of file is handled like a line feed, so a last line without one is still parsed before
    // the loop breaks.
    for (int c = std::fgetc(file);; c = std::fgetc(file)) {
        if (c != EOF && c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        std::vector<std::string> fields = Fields(line);
        if (fields.size() == 3 && fields[0] == "title") pages[std::atoi(fields[1].c_str())].title = Unescaped(fields[2]);
        if (fields.size() == 7 && fields[0] == "row")
            pages[std::atoi(fields[1].c_str())].rows.push_back(
                {Unescaped(fields[3]), Unescaped(fields[4]), Unescaped(fields[5]), Unescaped(fields[6])});
        line.clear();
        if (c == EOF) break;
    }
    std::fclose(file);
    return !pages.empty();
}
