// Converting a downloaded page from UTF-8 to code page 949 in place, beside the
// host's iconv doing the same conversion in one call. Both copy the fresh UTF-8
// page into their buffer in every iteration. The conversion runs in three
// states of the heap, since its two temporaries are large blocks: as the
// process starts; after large blocks were freed at the top of the heap (which
// the C library then hands back to the system); and with the programs' own
// heap settings (blocks of 32 KiB and more straight from the system). Each
// reports the minor page faults of an iteration: none is the goal in every state.
#include <iconv.h>
#include <malloc.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "board/board_state.h"
#include "board/convert.h"
#include "platform/memory/program_memory.h"
#include "scrape/list_reader.h"  // staticHost

namespace {

// The finished page has to stay below kBufferSize (65000) with its NUL, because both benchmarks
// copy size() + 1 bytes into buffers of that size.
constexpr std::size_t kPageTarget = 60 * 1024;

// A list page as the board serves it: a table of rows with Korean titles and
// author names in ASCII markup, about a quarter of its bytes Hangul. The same
// page every run (a fixed linear congruential sequence picks the words).
const std::string& ListPageUtf8() {
    // Built once, on the first call; both benchmarks make that call before their timed loop, so
    // building is never timed and both convert identical bytes.
    static const std::string page = [] {
        // 똠 and 뷁 lie outside the 2,350 syllables of KS X 1001 but inside code page 949, so a
        // converter for plain EUC-KR would refuse this page.
        static const char* const kWords[] = {
            "공지", "갤러리", "사진", "질문", "정보", "후기", "오늘", "점심", "메뉴", "추천",
            "드립니다", "있나요", "새로운", "소식", "게임", "영화", "음악", "여행", "서울", "날씨",
            "똠방각하", "뷁", "커피", "고양이", "강아지", "주말", "일정", "모임", "안내", "감사합니다",
        };
        static const char* const kNames[] = {"ㅇㅇ", "익명", "바람돌이", "하늘", "별빛소년", "김철수", "달팽이"};
        std::uint32_t seed = 12345;
        // Unsigned arithmetic wraps at 32 bits by definition. The result comes from the upper half
        // because the low bits of such a sequence repeat after short periods.
        auto next = [&seed](std::uint32_t bound) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) % bound;
        };
        std::string text =
            "<!DOCTYPE html>\n<html lang=\"ko\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>자유 갤러리 - 목록</title>\n"
            "<link rel=\"stylesheet\" href=\"http://" + std::string(staticHost) + "/css/list.css\">\n"
            "</head>\n<body>\n<div id=\"list\">\n<table class=\"list_table\" summary=\"목록\">\n<tbody>\n";
        // Stops at the first size of 60416 bytes or more. A row adds well under 1024 bytes, so the
        // last row and the closing tags still end below kPageTarget.
        for (int row = 0; text.size() < kPageTarget - 1024; ++row) {
            const int number = 98765 - row;
            std::string title;
            const std::uint32_t words = 8 + next(8);
            for (std::uint32_t w = 0; w < words; ++w) {
                if (w) title += ' ';
                title += kWords[next(sizeof kWords / sizeof kWords[0])];
            }
            const char* name = kNames[next(sizeof kNames / sizeof kNames[0])];
            text += "<tr class=\"tb\">\n";
            text += "<td class=\"t_notice\">" + std::to_string(number) + "</td>\n";
            text += "<td class=\"t_subject\"><a href=\"/list.php?id=free&no=" + std::to_string(number) +
                    "&page=1\" class=\"icon_txt\">" + title + "</a> <em>[" + std::to_string(next(40)) +
                    "]</em></td>\n";
            text += "<td class=\"t_writer\" user_name=\"" + std::string(name) + "\"><span>" + name +
                    "</span></td>\n";
            // next(90) is drawn only when the row gets this cell, so changing the condition shifts
            // all later picks and alters the rest of the page.
            if (next(3) == 0) text += "<td class=\"t_reply\"><a href=\"#comment\">댓글 " + std::to_string(next(90)) + "개 새 글</a></td>\n";
            text += "<td class=\"t_date\" title=\"2024.03." + std::to_string(10 + next(18)) + "\">03." +
                    std::to_string(10 + next(18)) + "</td>\n<td class=\"t_hits\">" + std::to_string(next(5000)) +
                    "</td>\n</tr>\n";
        }
        text += "</tbody>\n</table>\n</div>\n</body>\n</html>\n";
        return text;
    }();
    return page;
}

double HangulShare(const std::string& utf8) {
    std::size_t hangul = 0;
    // Written as i + 2 < size() because size() - 2 would wrap round for a text shorter than two
    // bytes.
    for (std::size_t i = 0; i + 2 < utf8.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        if (b0 >= 0xEA && b0 <= 0xED) {  // U+A000..U+DFFF: the Hangul syllables and letters lie there
            hangul += 3;
            // With the loop's ++i this steps over the whole three-byte character.
            i += 2;
        }
    }
    return static_cast<double>(hangul) / static_cast<double>(utf8.size());
}

// The minor page faults of this process so far.
long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

enum class HeapState { AsStarted, AfterFreedTop, ProgramHeap };

// Puts the heap into state before a run. AfterFreedTop: blocks of the
// temporaries' sizes taken from the top of the heap (below the threshold of
// blocks from the system) and freed, so that the top is trimmed back.
// ProgramHeap: the programs' settings, as their main sets them.
void EnterHeapState(HeapState state) {
    if (state == HeapState::AfterFreedTop) {
        std::vector<void*> blocks;
        for (int i = 0; i < 8; ++i) {
            void* block = std::malloc(96 * 1024);
            std::memset(block, i, 96 * 1024);
            blocks.push_back(block);
        }
        for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
    } else if (state == HeapState::ProgramHeap) {
        SetProgramHeap();
    }
}

// The C library's starting threshold back for the benchmarks that follow (its
// own raising of it stays off once it is set).
void LeaveHeapState(HeapState state) {
    if (state == HeapState::ProgramHeap) mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

void BM_Utf8ToNarrowInPlace(benchmark::State& state, HeapState heap) {
    const std::string& utf8 = ListPageUtf8();
    std::vector<char> page(kBufferSize);
    EnterHeapState(heap);
    const long faultsBefore = MinorFaults();
    for (auto _ : state) {
        std::memcpy(page.data(), utf8.data(), utf8.size() + 1);
        Utf8ToNarrowInPlace(page.data());
        benchmark::DoNotOptimize(page.data());
        benchmark::ClobberMemory();
    }
    const long faults = MinorFaults() - faultsBefore;
    LeaveHeapState(heap);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * utf8.size()));
    state.counters["page_bytes"] = static_cast<double>(utf8.size());
    state.counters["hangul_share"] = HangulShare(utf8);
    state.counters["minor_faults"] = benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_Utf8ToNarrowInPlace, as_started, HeapState::AsStarted);
BENCHMARK_CAPTURE(BM_Utf8ToNarrowInPlace, after_freed_top, HeapState::AfterFreedTop);
BENCHMARK_CAPTURE(BM_Utf8ToNarrowInPlace, program_heap, HeapState::ProgramHeap);

void BM_IconvOneCall(benchmark::State& state) {
    const std::string& utf8 = ListPageUtf8();
    iconv_t cd = iconv_open("CP949", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        state.SkipWithError("iconv has no CP949");
        return;
    }
    std::vector<char> page(kBufferSize);
    // iconv needs an output apart from its input. The same size is enough, since a Hangul syllable
    // shrinks from three bytes to two and ASCII stays at one.
    std::vector<char> narrow(kBufferSize);
    for (auto _ : state) {
        std::memcpy(page.data(), utf8.data(), utf8.size() + 1);
        // iconv advances both pointers and lowers both counts, so all four are set afresh for each
        // iteration.
        char* in = page.data();
        char* out = narrow.data();
        std::size_t inLeft = utf8.size() + 1;
        std::size_t outLeft = narrow.size();
        // A call without input returns the descriptor to its initial state.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
            state.SkipWithError("iconv refused the page");
            // Leaves the loop rather than the function, so iconv_close still runs.
            break;
        }
        benchmark::DoNotOptimize(narrow.data());
        benchmark::ClobberMemory();
    }
    iconv_close(cd);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * utf8.size()));
}
BENCHMARK(BM_IconvOneCall);

}  // namespace
