// Arbitrary bytes as a dialog template and as a menu template: the readers stay
// within the bytes, and a dialog read from them is built, run through its focus
// rule and destroyed again; a menu read from them becomes a soft-key bar.
#include <aygshell.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/dialog_template.h"
#include "common/menu_template.h"
#include "platform/user/layer_calls.h"
#include "platform/user/view.h"
#include "tests/user/user_support.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);  // exactly size bytes: ASan sees any over-read

    DialogDescription dialog;
    bool readable = ReadDialogTemplate(bytes.data(), bytes.size(), &dialog);
    std::vector<MenuItemDescription> menu;
    bool menuReadable = ReadMenuTemplate(bytes.data(), bytes.size(), &menu);

    user_test::TestResources resources;
    resources.Add(RT_DIALOG, 101, bytes);
    resources.Add(RT_MENU, 102, bytes);
    resources.Install();
    HWND built = CreateDialogIndirectParamW(nullptr, resources.Dialog(101), nullptr, nullptr, 0);
    Check((built != nullptr) == readable);
    if (built != nullptr) {
        Check(ControlsOf(built).size() == dialog.items.size());
        SHMENUBARINFO info = {};
        info.cbSize = 36;
        info.hwndParent = built;
        info.dwFlags = SHCMBF_HMENU;
        info.nToolBarId = 102;
        Check((SHCreateMenuBar(&info) != FALSE) == menuReadable);
        SendMessageW(built, WM_NEXTDLGCTL, 0, 0);
    }
    ResetWindowSystem();
    return 0;
}
