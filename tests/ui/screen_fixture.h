// The list and post screens as far as their loads write them: a window with the
// controls the loads and the fetch address, made with the window core, hooked
// into the screens' record for the test and torn down after it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/board_state.h"
#include "ui/screens.h"
#include "ui/resources/resource.h"

namespace testscreens {

inline HWND MakeWindow(const char16_t* className, HWND parent, int id, const char16_t* text) {
    return CreateWindowExW(0, className, text, parent != nullptr ? WS_CHILD : WS_POPUP, 0, 0, 10,
                           10, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                           nullptr);
}

// The list screen's window with its title line, page number, list box and status line.
inline HWND MakeListWindow() {
    HWND window = MakeWindow(u"DIALOG", nullptr, 0, u"old caption");
    MakeWindow(u"STATIC", window, IDC_LIST_TITLE, u"old title");
    MakeWindow(u"STATIC", window, IDC_PAGE_NUMBER, u"old page");
    MakeWindow(u"LISTBOX", window, IDC_LIST_ROWS, nullptr);
    MakeWindow(u"EDIT", window, IDC_LIST_STATUS, u"");
    return window;
}

// The post screen's window with its text box and the button beside it.
inline HWND MakePostWindow() {
    HWND window = MakeWindow(u"DIALOG", nullptr, 0, u"post");
    MakeWindow(u"EDIT", window, IDC_POST_TEXT, u"old post text");
    MakeWindow(u"BUTTON", window, IDC_BACK_BUTTON, u"back");
    return window;
}

inline std::u16string TextOf(HWND window) {
    int length = GetWindowTextLengthW(window);
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

inline std::u16string ItemText(HWND dialog, int id) { return TextOf(GetDlgItem(dialog, id)); }

// The rows stored in the board's tables: "number/post/author" each.
inline std::vector<std::string> StoredRows() {
    std::vector<std::string> rows;
    for (int i = 0; i < board.rowCount; ++i)
        rows.push_back(std::to_string(board.rowNumbers[i]) + "/" + std::to_string(board.rowPostNumbers[i]) +
                       "/" + board.rowAuthors[i]);
    return rows;
}

// The screens' fixed texts, as the controls show them.
inline const std::u16string kTextOpening = u"다운로드 중..... ";
inline const std::u16string kTextDownloading = u"다운로드 중 ";
inline const std::u16string kTextDone = u"완료";
inline const std::u16string kTextProcessing = u"처리중.....";
inline const std::u16string kTextFailed = u"다운로드 실패";
inline const std::u16string kTextUnreadable = u"갤러리를 읽어들이지 못했습니다";

inline std::vector<std::u16string> Entries(HWND dialog) {
    HWND listBox = GetDlgItem(dialog, IDC_LIST_ROWS);
    std::vector<std::u16string> entries;
    LRESULT count = SendMessageW(listBox, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        LRESULT length = SendMessageW(listBox, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
        SendMessageW(listBox, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(length));
        entries.push_back(text);
    }
    return entries;
}

// Fresh list and post windows in the screens' record, for as long as it lives
// (the records go back to the program's start after the test, with the platform).
class ScreenWindows {
public:
    ScreenWindows() {
        screens.listWindow = listWindow;
        screens.postWindow = postWindow;
        board.rowCount = 0;
    }
    ~ScreenWindows() {
        DestroyWindow(listWindow);
        DestroyWindow(postWindow);
    }
    ScreenWindows(const ScreenWindows&) = delete;
    ScreenWindows& operator=(const ScreenWindows&) = delete;

    HWND listWindow = MakeListWindow();
    HWND postWindow = MakePostWindow();
};

// A test on those windows.
class ScreenTest : public ::testing::Test {
protected:
    ScreenWindows windows;
    HWND listWindow = windows.listWindow;
    HWND postWindow = windows.postWindow;
};

}  // namespace testscreens
