// The readers take no heap memory: every allocation of the process is counted
// (the sanitizers' allocation hooks under ASan; elsewhere our own global operator
// new and malloc, passed on to the C library's) while a reader reads a page.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/board_state.h"
#include "scrape/list_reader.h"
#include "scrape/post_reader.h"
#include "tests/scrape/list_page_fixture.h"
#include "tests/scrape/post_page_fixture.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Chooses how allocations are counted while a reader runs: through the sanitizer's hooks, or
// through replaced allocation functions that would collide with the sanitizer's own malloc. Either
// way CountOne raises one shared counter, and each test compares its value before and after a
// single call. The check for the sanitizer is nested because a compiler without __has_feature
// could not parse both conditions in one line.
#define PQV_COUNT_WITH_SANITIZER_HOOKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PQV_COUNT_WITH_SANITIZER_HOOKS 1
#endif

namespace {
// Allocations so far, by any thread of the test program.
std::atomic<long> allocations{0};
// Runs inside malloc, so it must not allocate itself. Relaxed order is enough, since only the
// count matters.
void CountOne() { allocations.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

#if defined(PQV_COUNT_WITH_SANITIZER_HOOKS)
#include <sanitizer/allocator_interface.h>

namespace {
void OnMalloc(const volatile void*, std::size_t) { CountOne(); }
void OnFree(const volatile void*) {}
// The variable exists for its initializer, which installs the hooks before main runs.
[[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
}  // namespace
#else
// The C library's own allocator, under its internal names (glibc).
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* block, std::size_t size);
extern "C" void __libc_free(void* block);

extern "C" void* malloc(std::size_t size) {
    CountOne();
    // Calling malloc here would recurse without end.
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
    CountOne();
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* block, std::size_t size) {
    CountOne();
    return __libc_realloc(block, size);
}
extern "C" void free(void* block) { __libc_free(block); }

void* operator new(std::size_t size) {
    CountOne();
    // A request for 0 bytes still has to give a non-null pointer, so it asks for 1. Going to the C
    // library directly counts the allocation once, not again in malloc.
    if (void* block = __libc_malloc(size != 0 ? size : 1)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    CountOne();
    return __libc_malloc(size != 0 ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// Blocks from the operators above come from __libc_malloc and must go back to the same allocator.
void operator delete(void* block) noexcept { __libc_free(block); }
void operator delete[](void* block) noexcept { __libc_free(block); }
void operator delete(void* block, std::size_t) noexcept { __libc_free(block); }
void operator delete[](void* block, std::size_t) noexcept { __libc_free(block); }
#endif

namespace {

// Storing a pointer in a volatile keeps the compiler from removing an allocation whose block is
// otherwise unused.
void* volatile keep = nullptr;

// Without this check, a counter that never moves would let the zero counts below pass.
TEST(AllocationCounter, SeesNewAndMalloc) {
    long before = allocations;
    int* number = new int(3);
    keep = number;
    delete number;
    void* block = std::malloc(16);
    keep = block;
    std::free(block);
    EXPECT_GE(allocations - before, 2);
}

TEST(ReaderAllocations, ListReaderAllocatesNothing) {
    std::string rows = listpage::NoticeRow("rules");
    // Hangul titles and authors, so every conversion does real work.
    for (int i = 0; i < 22; ++i)
        rows += listpage::Row(std::to_string(100 - i), 5000 + i, "\xB0\xA1\xB3\xAA title", "\xB0\xA1 author");
    std::string page = listpage::Page(listpage::Title("\xB0\xED\xBE\xE7\xC0\xCC"), rows);
    static ListPage list;
    long before = allocations;
    // The only call between the two counter readings. Page and rows are built before and the
    // assertions come after, as both may allocate.
    ReadListPage(page.c_str(), &list);
    long during = allocations - before;
    EXPECT_EQ(during, 0);
    // The notice takes one of the twenty passes, leaving 19 of the 22 rows.
    EXPECT_EQ(list.rowCount, 19);
}

TEST(ReaderAllocations, PostReaderAllocatesNothing) {
    std::vector<postpage::CommentMarkup> comments;
    for (int i = 0; i < 30; ++i) comments.push_back({postpage::Name("c"), postpage::Text("good &amp; fine")});
    std::string page = postpage::Page(postpage::Name("kim"), ">title", ">body<br>line &nbsp; two", comments);
    std::vector<char> postText(kBufferSize);
    long before = allocations;
    int length = ReadPost(page.c_str(), postText.data());
    long during = allocations - before;
    EXPECT_EQ(during, 0);
    // Far more than the author, title and body give, so the zero count was not reached by stopping
    // before the comments.
    EXPECT_GT(length, 30 * 5);
}

}  // namespace
