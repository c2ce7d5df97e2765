// The window system's share of a post being shown: the whole post text (about
// 32000 UTF-16 units of Hangul and ASCII in lines of 40 to 120 characters) set
// into the post screen's multi-line box of 96x123 dialog units and wrapped there;
// one character typed at the end of that text; and the headless dump of a list
// screen of 20 rows.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <string>

#include "front/headless/headless.h"
#include "platform/user/layer_calls.h"
#include "platform/user/view.h"
#include "tests/user/user_support.h"

namespace {

std::u16string PostText() {
    std::u16string text;
    int line = 0;
    while (text.size() < 32000) {
        int length = 40 + (line * 37) % 80;
        for (int i = 0; i < length; ++i) text += (i % 7 == 6) ? u' ' : (i % 2 == 0 ? u'\uac00' : u'a');
        text += u"\r\n";
        ++line;
    }
    return text;
}

HWND PostBox() {
    return CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN, 0,
                           0, 96, 123, nullptr, nullptr, nullptr, nullptr);
}

void BM_SetPostText(benchmark::State& state) {
    std::u16string text = PostText();
    HWND box = PostBox();
    int toggle = 0;
    for (auto _ : state) {
        text.back() = (toggle++ % 2 == 0) ? u'\n' : u' ';  // a different text each time
        SetWindowTextW(box, text.c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size() * sizeof(char16_t)));
    ResetWindowSystem();
}
BENCHMARK(BM_SetPostText);

void BM_TypeAtTheEndOfThePost(benchmark::State& state) {
    HWND box = PostBox();
    SetWindowTextW(box, PostText().c_str());
    SendMessageW(box, EM_SETSEL, static_cast<WPARAM>(-1), -1);
    for (auto _ : state) {
        SendMessageW(box, WM_CHAR, u'x', 1);
        SendMessageW(box, WM_KEYDOWN, VK_BACK, 1);
    }
    ResetWindowSystem();
}
BENCHMARK(BM_TypeAtTheEndOfThePost);

void BM_HeadlessDump(benchmark::State& state) {
    user_test::DialogLayout layout;
    layout.items.push_back(user_test::Control(user_test::kListBoxClass, u"", 1007, WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY,
                                            0, 11, 120, 124));
    for (int id = 1008; id < 1020; ++id)
        layout.items.push_back(user_test::Control(user_test::kStaticClass, u"\ubc88\ud638 12345", id, WS_VISIBLE));
    std::vector<std::uint8_t> bytes = user_test::DialogBytes(layout);
    static std::size_t length = 0;
    static benchmark::State* running = nullptr;
    running = &state;
    // The dump needs a running screen: measure from inside the modal run.
    user_test::ScriptedFrontEnd front;
    front.Run([] {
        HWND list = GetDlgItem(TopScreen(), 1007);
        for (int row = 0; row < 20; ++row)
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"\uac8c\uc2dc\ubb3c \uc81c\ubaa9 \"quoted\" 2024"));
        for (auto _ : *running) length += HeadlessFrontEnd::ScreenLine().size();
    });
    DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), nullptr,
                            [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR { return message == WM_INITDIALOG; }, 0);
    benchmark::DoNotOptimize(length);
}
BENCHMARK(BM_HeadlessDump);

}  // namespace
