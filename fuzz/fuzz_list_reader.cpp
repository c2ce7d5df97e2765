// ReadListPage on arbitrary pages, in a 65000-byte page buffer and at the end of
// an exact-size heap block, onto a list screen made with the window core: it
// never reads or writes outside its buffers (the sanitizers watch), stores at
// most 20 rows, each author NUL-terminated within its slot, and lists exactly
// the rows it stores, the same for both placements.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board/board_state.h"
#include "board/fetch.h"
#include "fuzz/fuzz_page.h"
#include "scrape/list_reader.h"
#include "ui/resources/resource.h"

namespace {

HWND MakeListWindow() {
    HWND window = CreateWindowExW(0, u"DIALOG", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    const struct {
        const char16_t* className;
        int id;
    } children[] = {{u"STATIC", IDC_LIST_TITLE}, {u"STATIC", IDC_PAGE_NUMBER}, {u"LISTBOX", IDC_LIST_ROWS}};
    for (const auto& child : children)
        CreateWindowExW(0, child.className, u"", WS_CHILD, 0, 0, 10, 10, window,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(child.id)), nullptr, nullptr);
    return window;
}

// Reads page from a fresh reset; returns the stored rows and entries, flattened.
std::string ReadOnce(const char* page) {
    ResetListPage();
    ReadListPage(page);
    fuzzpage::Check(board.rowCount >= 0 && board.rowCount <= 20);
    HWND listBox = GetDlgItem(board.listWindow, IDC_LIST_ROWS);
    fuzzpage::Check(SendMessageW(listBox, LB_GETCOUNT, 0, 0) == board.rowCount);
    std::string rows;
    for (int i = 0; i < board.rowCount; ++i) {
        fuzzpage::Check(std::memchr(board.rowAuthors[i], 0, kAuthorSize) != nullptr);
        rows += std::to_string(board.rowNumbers[i]) + "/" + std::to_string(board.rowPostNumbers[i]) + "/" +
                board.rowAuthors[i] + "\n";
    }
    // The caption and the title line, as far as their first 63 units.
    WCHAR caption[64] = {};
    WCHAR titleLine[64] = {};
    GetWindowTextW(board.listWindow, caption, 64);
    GetDlgItemTextW(board.listWindow, IDC_LIST_TITLE, titleLine, 64);
    rows.append(reinterpret_cast<const char*>(caption), sizeof caption);
    rows.append(reinterpret_cast<const char*>(titleLine), sizeof titleLine);
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One list screen for the whole run, destroyed at exit before the window
    // system's own stores go, as a program closes its screens.
    static HWND window = [] {
        HWND made = MakeListWindow();
        std::atexit([] { DestroyWindow(window); });
        return made;
    }();
    board.listWindow = window;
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
