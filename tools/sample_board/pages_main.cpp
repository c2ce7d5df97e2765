// quenvale-sample-pages OUTDIR: writes a handful of the sample board's pages as
// files (list and post pages of two boards, the benchmark pages, the error page),
// to seed fuzz corpora and to look at. --help prints the usage; any other
// argument that starts with '-' is refused with it.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tools/sample_board/sample_board.h"

namespace {

// Goes to stdout with exit code 0 when asked for, and to stderr with exit code 2 after a wrong
// call.
constexpr char kUsage[] =
    "usage: quenvale-sample-pages OUTDIR\n"
    "Writes list and post pages of the sample board (UTF-8) into the folder OUTDIR,\n"
    "which must exist.\n";

// Binary mode keeps the CR LF pairs in the pages from being changed on Windows. If the file cannot
// be opened, the stream is already in a failed state, the write does nothing and the result is
// false.
bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Comes after the help check, which would otherwise never see its options. A folder whose name
    // starts with '-' can still be given as "./-name".
    if (argc == 2 && argv[1][0] == '-') {
        std::fprintf(stderr, "quenvale-sample-pages: unknown option %s\n%s", argv[1], kUsage);
        return 2;
    }
    if (argc != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string dir = argv[1];
    struct Page {
        std::string name;
        std::string bytes;
    };
    // All pages are built in memory before the first file is written.
    std::vector<Page> pages;
    for (const char* board : {"cooking", "food"}) {
        for (int page : {1, 2}) {
            pages.push_back({std::string("list_") + board + "_" + std::to_string(page) + ".html",
                             sample::ListPage(board, page)});
        }
        // Post numbers come from the model of page 1, so the post files belong to rows of the list
        // page written above.
        sample::ListModel list = sample::ListOf(board, 1);
        int opened = 0;
        for (const sample::ListRow& row : list.rows) {
            // Takes the first three ordinary rows; after the third, the loop only runs out.
            if (row.notice || opened == 3) continue;
            pages.push_back({std::string("post_") + board + "_" + std::to_string(row.postNumber) + ".html",
                             sample::PostPage(board, row.postNumber)});
            ++opened;
        }
    }
    pages.push_back({"list_benchmark.html", sample::BenchmarkListPage()});
    pages.push_back({"post_benchmark.html", sample::BenchmarkPostPage()});
    pages.push_back({"list_empty.html", sample::ListPage("empty", 1)});
    pages.push_back({"error.html", sample::ErrorPage()});
    for (const Page& page : pages) {
        std::string path = dir + "/" + page.name;
        // Stops at the first failure with exit code 1; files already written stay in the folder.
        if (!WriteFile(path, page.bytes)) {
            std::fprintf(stderr, "quenvale-sample-pages: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    // At most 14 pages: two boards with two lists and up to three posts each, plus the four single
    // pages.
    std::printf("wrote %zu pages to %s\n", pages.size(), dir.c_str());
    return 0;
}
