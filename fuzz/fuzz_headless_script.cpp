// Arbitrary bytes as a headless script driving a small screen (a box, a list
// filled by a timer, buttons, a soft-key bar with a menu): the script ends, with
// status 0, 2 or 3, and leaves no window behind.
#include <aygshell.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "front/headless/headless.h"
#include "platform/user/view.h"
#include "tests/user/user_support.h"

namespace {

using namespace user_test;

// An abort is what the fuzzer records as a failing input, and unlike assert it stays active in a
// build with NDEBUG.
void Check(bool condition) {
    if (!condition) std::abort();
}

// FALSE leaves a message to the dialog's default handling; TRUE from WM_INITDIALOG lets the dialog
// manager place the first focus.
INT_PTR CALLBACK ScreenProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            SHMENUBARINFO info = {};
            info.cbSize = 36;
            info.hwndParent = dialog;
            info.dwFlags = SHCMBF_HMENU;
            info.nToolBarId = 102;
            SHCreateMenuBar(&info);
            // The headless clock moves only in the script's wait, so the list stays empty until a
            // script waits 100 ms.
            SetTimer(dialog, 2, 100, nullptr);
            return TRUE;
        }
        case WM_TIMER:
            // A timer repeats until killed; without this the list would gain four rows every 100
            // ms.
            KillTimer(dialog, 2);
            for (const char16_t* row : {u"one", u"\uac00\ub098", u"three", u"four"})
                SendDlgItemMessageW(dialog, 1007, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
            return FALSE;
        case WM_COMMAND:
            // The push button and the bar's "Go" key share the ID 1022, so either one ends here.
            if (LOWORD(wParam) == 1022) SetDlgItemTextW(dialog, 1011, u"clicked\r\nagain");
            // Refresh arms the same timer again, and its rows are added below those already there:
            // 4 rows, then 8.
            if (LOWORD(wParam) == 32778) SetTimer(dialog, 2, 100, nullptr);
            if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == 32775) DestroyWindow(dialog);
            return FALSE;
        case WM_DESTROY:
            PostQuitMessage(0);
            return FALSE;
        default:
            return FALSE;
    }
}

// Entry has WinMain's fixed shape and no parameter for the template, so it is handed over here
// before each run.
const DLGTEMPLATE* screenTemplate = nullptr;

int WINAPI Entry(HINSTANCE, HINSTANCE, LPWSTR, int) {
    DialogBoxIndirectParamW(nullptr, screenTemplate, nullptr, ScreenProc, 0);
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first input and kept for the life of the process, so later inputs reuse the
    // same template.
    static TestResources* resources = [] {
        auto* made = new TestResources();
        DialogLayout layout;
        layout.items.push_back(Control(kEditClass, u"", 1025, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 40, 12));
        layout.items.push_back(Control(kListBoxClass, u"", 1007, WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY, 0, 12, 40, 24));
        layout.items.push_back(Control(kEditClass, u"", 1011, WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN,
                                     0, 40, 40, 24));
        layout.items.push_back(Control(kButtonClass, u"go", 1022, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON));
        layout.items.push_back(Control(kButtonClass, u"hidden", 1020, WS_TABSTOP));
        made->Add(RT_DIALOG, 131, DialogBytes(layout));
        // The number must equal nToolBarId in ScreenProc, which is how the bar finds this menu.
        made->Add(RT_MENU, 102, MenuBytes({{0, 0, u"Run", {{0, 32778, u"Refresh", {}}, {0, 32775, u"Leave", {}}}},
                                           {0, 1022, u"Go", {}}}));
        made->Install();
        return made;
    }();
    screenTemplate = resources->Dialog(131);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    std::ostringstream err;
    int status = RunHeadlessProgram(in, out, err, Entry);
    // Entry returns 0, so any other status has to come from the front end: 2 for a bad line, 3 for
    // input that ended with the screen open.
    Check(status == 0 || status == 2 || status == 3);
    // The next input runs in this same process, where a window left over would mix into its
    // screen.
    Check(TopScreen() == nullptr);
    return 0;
}
