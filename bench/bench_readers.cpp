// The page readers over the sample board's benchmark pages (a list page of 30
// rows and a post with a long body and 30 comments, about 60 KB each, converted
// to code page 949 as the fetch leaves them), each beside one memchr pass over the
// same page as its yardstick.
//
// BM_ListReader runs ReadListPage in full: the title search, the anchor, the 20
// passes, every extraction and the author cuts. BM_ListReaderWithWindow adds what
// the list screen does with the result, for comparison: the rows stored, the
// caption and every row title converted to wide text and handed to the window
// core, the list emptied first as the load does once connected.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/board_state.h"
#include "board/convert.h"
#include "scrape/list_reader.h"
#include "scrape/post_reader.h"
#include "tools/sample_board/sample_board.h"
#include "ui/list_screen.h"
#include "ui/resources/resource.h"
#include "ui/screens.h"

namespace {

// A page as the fetch leaves it: at most 64999 bytes, NUL-terminated, code page 949.
std::vector<char> FetchedPage(const std::string& utf8) {
    std::vector<char> page(kBufferSize, '\0');
    std::memcpy(page.data(), utf8.data(), std::min<std::size_t>(utf8.size(), kBufferSize - 1));
    Utf8ToNarrowInPlace(page.data());
    return page;
}

const std::vector<char>& SampleListPage() {
    static const std::vector<char> page = FetchedPage(sample::BenchmarkListPage());
    return page;
}

const std::vector<char>& SamplePostPage() {
    static const std::vector<char> page = FetchedPage(sample::BenchmarkPostPage());
    return page;
}

// A byte value that does not occur in the page, so memchr passes over all of it.
int AbsentByte(const char* page) {
    bool present[256] = {};
    for (const char* p = page; *p != '\0'; ++p) present[static_cast<unsigned char>(*p)] = true;
    for (int b = 1; b < 256; ++b)
        if (!present[b]) return b;
    return 0;
}

void MemchrPass(benchmark::State& state, const char* page) {
    std::size_t length = std::strlen(page);
    int absent = AbsentByte(page);
    for (auto _ : state) {
        const void* hit = std::memchr(page, absent, length);
        benchmark::DoNotOptimize(hit);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(length));
}

void BM_MemchrListPage(benchmark::State& state) { MemchrPass(state, SampleListPage().data()); }
BENCHMARK(BM_MemchrListPage);

void BM_ListReader(benchmark::State& state) {
    const char* page = SampleListPage().data();
    static ListPage list;
    for (auto _ : state) {
        ReadListPage(page, &list);
        benchmark::ClobberMemory();
    }
    if (list.rowCount == 0) state.SkipWithError("no rows read");
    state.counters["rows"] = list.rowCount;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::strlen(page)));
}
BENCHMARK(BM_ListReader);

void BM_ListReaderWithWindow(benchmark::State& state) {
    const char* page = SampleListPage().data();
    HWND window = CreateWindowExW(0, u"DIALOG", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    auto child = [&](const char16_t* className, int id) {
        CreateWindowExW(0, className, u"", WS_CHILD, 0, 0, 10, 10, window,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    };
    child(u"STATIC", IDC_LIST_TITLE);
    child(u"STATIC", IDC_PAGE_NUMBER);
    child(u"LISTBOX", IDC_LIST_ROWS);
    screens.listWindow = window;
    static ListPage list;
    for (auto _ : state) {
        board.rowCount = 0;
        SendMessageW(GetDlgItem(window, IDC_LIST_ROWS), LB_RESETCONTENT, 0, 0);
        ReadListPage(page, &list);
        ShowListPage(list);
        benchmark::ClobberMemory();
    }
    DestroyWindow(window);
    ResetScreenState();
    ResetBoardState();
}
BENCHMARK(BM_ListReaderWithWindow);

void BM_MemchrPostPage(benchmark::State& state) { MemchrPass(state, SamplePostPage().data()); }
BENCHMARK(BM_MemchrPostPage);

void BM_PostReader(benchmark::State& state) {
    const char* page = SamplePostPage().data();
    std::vector<char> postText(kBufferSize);
    int length = 0;
    for (auto _ : state) {
        length = ReadPost(page, postText.data());
        benchmark::DoNotOptimize(length);
        benchmark::ClobberMemory();
    }
    if (length == 0) state.SkipWithError("no post text");
    state.counters["text_bytes"] = length;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::strlen(page)));
}
BENCHMARK(BM_PostReader);

}  // namespace
