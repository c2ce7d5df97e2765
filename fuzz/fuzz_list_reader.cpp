// ReadListPage on arbitrary pages, in a 65000-byte page buffer and at the end of
// an exact-size heap block: it never reads or writes outside its buffers (the
// sanitizers watch), reads at most 20 rows, each author and title NUL-terminated
// within the list's storage, and reads the same for both placements.
#include <cstring>
#include <string>

#include "board/board_state.h"
#include "fuzz/fuzz_page.h"
#include "scrape/list_reader.h"

namespace {

// Whether text is a NUL-terminated text inside the list's texts.
bool InTexts(const ListPage& list, const char* text) {
    if (text < list.texts || text >= list.texts + sizeof list.texts) return false;
    return std::memchr(text, 0, static_cast<std::size_t>(list.texts + sizeof list.texts - text)) != nullptr;
}

// Reads page; returns the title and the rows, flattened.
std::string ReadOnce(const char* page) {
    static ListPage list;
    ReadListPage(page, &list);
    fuzzpage::Check(list.rowCount >= 0 && list.rowCount <= kRowsPerPage);
    std::string read = list.title != nullptr ? std::string("title:") + list.title + "\n" : "no title\n";
    if (list.title != nullptr) fuzzpage::Check(InTexts(list, list.title));
    for (int i = 0; i < list.rowCount; ++i) {
        const ListRow& row = list.rows[i];
        fuzzpage::Check(std::memchr(row.author, 0, kAuthorSize) != nullptr);
        fuzzpage::Check(InTexts(list, row.title));
        read += std::to_string(row.number) + "/" + std::to_string(row.postNumber) + "/" + row.author + "/" +
                row.title + "\n";
    }
    return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t length = fuzzpage::PageLength(data, size);
    std::string inBuffer, exact;
    {
        fuzzpage::BufferPage page(data, length);
        inBuffer = ReadOnce(page.text);
    }
    {
        fuzzpage::ExactPage page(data, length);
        exact = ReadOnce(page.text);
    }
    fuzzpage::Check(inBuffer == exact);
    return 0;
}
