// The terminal front end's share of a progress mark during a load: laying out
// a list screen (a list box of 20 Hangul titles, two fields, two buttons and the
// status line) and drawing all of it at 80x24 and at 120x40, with curses' cell
// calls left empty so that only the layer's own work is timed.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <string>

#include "front/terminal/terminal_calls.h"
#include "front/terminal/terminal_draw.h"
#include "platform/user/layer_calls.h"
#include "tests/user/user_support.h"

namespace {

HWND Control(const char16_t* kind, const char16_t* text, DWORD style, int x, int y, int width, int height,
             HWND parent) {
    return CreateWindowExW(0, kind, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent, nullptr,
                           nullptr, nullptr);
}

// The list screen's shape, made of plain windows.
HWND ListScreen() {
    HWND screen = CreateWindowExW(0, u"STATIC", u"\uc694\ub9ac \uac24\ub7ec\ub9ac - Quenvale",
                                  WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 123, 197, nullptr, nullptr, nullptr,
                                  nullptr);
    Control(u"STATIC", u"\uc694\ub9ac \uac24\ub7ec\ub9ac - Quenvale", SS_CENTER, 5, 0, 110, 10, screen);
    HWND rows = Control(u"LISTBOX", u"", WS_VSCROLL, 0, 11, 120, 124, screen);
    for (int i = 0; i < 20; ++i) {
        std::u16string title = u"\ub41c\uc7a5\ucc0c\uac1c \uc9c8\ubb38 \uc788\uc2b5\ub2c8\ub2e4 [" +
                               std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u"]";
        SendMessageW(rows, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title.c_str()));
    }
    SendMessageW(rows, LB_SETCURSEL, 3, 0);
    Control(u"STATIC", u"\ubc88\ud638", 0, 4, 138, 14, 10, screen);
    Control(u"STATIC", u"48213", SS_RIGHT, 19, 136, 25, 11, screen);
    Control(u"STATIC", u"\uc774\ub984", 0, 47, 138, 15, 13, screen);
    Control(u"STATIC", u"\ubc25\ub3c4\ub451", SS_CENTER, 63, 136, 57, 11, screen);
    Control(u"BUTTON", u"<", 0, 28, 151, 22, 13, screen);
    Control(u"STATIC", u"1", SS_CENTER, 53, 153, 14, 8, screen);
    Control(u"BUTTON", u">", 0, 71, 151, 21, 13, screen);
    Control(u"EDIT", u"\ub2e4\uc6b4\ub85c\ub4dc \uc911 \u25b7\u25b7\u25b7", ES_READONLY, 0, 168, 120, 12, screen);
    return screen;
}

void QuietCurses() {
    terminalCalls.cursesErase = [] {};
    terminalCalls.cursesPutCell = [](int, int, const wchar_t*, unsigned) {};
    terminalCalls.wcwidth = [](wchar_t c) { return c >= 0xAC00 && c <= 0xD7A3 ? 2 : 1; };
}

void BM_LayOutListScreen(benchmark::State& state) {
    user_test::ScriptedFrontEnd front;
    HWND screen = ListScreen();
    int rows = static_cast<int>(state.range(0)), columns = static_cast<int>(state.range(1));
    for (auto _ : state) benchmark::DoNotOptimize(LayOutDialog(screen, rows, columns));
}
BENCHMARK(BM_LayOutListScreen)->Args({24, 80})->Args({40, 120});

void BM_DrawListScreen(benchmark::State& state) {
    user_test::ScriptedFrontEnd front;
    HWND screen = ListScreen();
    int rows = static_cast<int>(state.range(0)), columns = static_cast<int>(state.range(1));
    QuietCurses();
    Drawing drawing;
    for (auto _ : state) {
        ScreenLayout layout = LayOutDialog(screen, rows, columns);
        DrawTerminal(screen, layout, rows, columns, Looks{}, u"", &drawing);
        benchmark::DoNotOptimize(drawing.cursorShown);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * rows * columns);
    terminalCalls = defaultTerminalCalls;
}
BENCHMARK(BM_DrawListScreen)->Args({24, 80})->Args({40, 120});

}  // namespace
