// quenvale-sample-expect BOARD PAGE...: prints, in UTF-8, what the program must
// show for the given list pages of a sample board, for the Windows test driver:
//   title <TAB> PAGE <TAB> page title
//   row <TAB> PAGE <TAB> INDEX <TAB> number (unsigned) <TAB> author <TAB> title <TAB> post text
// one line per row the list reader stores (the first 20 rows, notices left out),
// INDEX its entry in the list box. Backslash, CR, LF and TAB in a text are
// written \\, \r, \n and \t.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/sample_board/sample_board.h"

namespace {

std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: quenvale-sample-expect BOARD PAGE...\n");
        return 2;
    }
    const std::string board = argv[1];
    for (int arg = 2; arg < argc; ++arg) {
        const int page = std::atoi(argv[arg]);
        const sample::ListModel list = sample::ListOf(board, page);
        std::printf("title\t%d\t%s\n", page, Escaped(list.title).c_str());
        int index = 0;
        for (std::size_t i = 0; i < list.rows.size() && i < 20; ++i) {
            const sample::ListRow& row = list.rows[i];
            if (row.notice) continue;
            const std::string post = sample::PostText(sample::PostOf(board, row.postNumber));
            std::printf("row\t%d\t%d\t%u\t%s\t%s\t%s\n", page, index++, static_cast<unsigned>(row.number),
                        Escaped(row.author).c_str(), Escaped(row.title).c_str(), Escaped(post).c_str());
        }
    }
    return 0;
}
