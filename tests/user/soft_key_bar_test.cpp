// The soft-key bar: menu templates read from and written in their binary layout, the bar made
// from a menu resource, its keys, its popup menu and the commands they send.
#include <gtest/gtest.h>

#include <aygshell.h>

#include <string>
#include <vector>

#include "common/menu_template.h"
#include "platform/user/view.h"
#include "tests/user/user_support.h"

namespace {

using namespace user_test;

// The list screen's bar: a popup of three commands on the left, a command on the right.
std::vector<MenuItemDescription> ListMenu() {
    // The bar numbers its keys in this order: the popup is soft key 0 and 32785 is key 1. Inside
    // the popup 32778, 32777 and 32775 are items 0, 1 and 2, the indices the tests below count on.
    MenuItemDescription run{MF_POPUP, 0, u"\uc2e4\ud589", {{0, 32778, u"refresh", {}}, {0, 32777, u"first", {}}, {0, 32775, u"leave", {}}}};
    MenuItemDescription next{0, 32785, u"\ub2e4\uc74c", {}};
    return {run, next};
}

TEST(MenuTemplateTest, ReadsPopupsWithoutNumbersAndEndsEachLevelAtMfEnd) {
    std::vector<MenuItemDescription> layout = ListMenu();
    // Put in at index 1, the separator makes the popup refresh, separator, first, leave; the
    // nested popup pushed next is the fifth item, index 4.
    layout[0].items.insert(layout[0].items.begin() + 1, MenuItemDescription{0, 0, u"", {}});  // a separator
    layout[0].items.push_back(MenuItemDescription{MF_POPUP, 0, u"more", {{MF_GRAYED, 40000, u"deep", {}}}});
    // An offset of 4 leaves four bytes between the header and the first item, which the reader
    // must skip.
    std::vector<std::uint8_t> bytes = MenuBytes(layout, 4);
    std::vector<MenuItemDescription> items;
    ASSERT_TRUE(ReadMenuTemplate(bytes.data(), bytes.size(), &items));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].flags, WORD(MF_POPUP));
    EXPECT_EQ(items[0].text, u"\uc2e4\ud589");
    ASSERT_EQ(items[0].items.size(), 5u);
    EXPECT_EQ(items[0].items[0].id, 32778);
    EXPECT_EQ(items[0].items[1].text, u"");
    EXPECT_EQ(items[0].items[3].text, u"leave");
    ASSERT_EQ(items[0].items[4].items.size(), 1u);
    // As the last of its level this item is stored with MF_END as well; the reader ends the level
    // on that bit and leaves it out of the flags it returns.
    EXPECT_EQ(items[0].items[4].items[0].flags, WORD(MF_GRAYED));
    EXPECT_EQ(items[1].id, 32785);
    EXPECT_EQ(items[1].text, u"\ub2e4\uc74c");

    // The last item takes ten bytes: flags, number, two characters and a terminator. Cutting 2
    // loses the terminator, cutting 9 leaves half of the flags word, and keeping only 6 bytes ends
    // inside the gap after the header.
    for (std::size_t cut : {std::size_t{2}, std::size_t{9}, bytes.size() - 6}) {
        EXPECT_FALSE(ReadMenuTemplate(bytes.data(), bytes.size() - cut, &items)) << "cut " << cut;
    }
    std::vector<std::uint8_t> extended = bytes;
    // The low byte of the version word: a template of version 1 has another item layout, so it
    // must be refused, not misread.
    extended[0] = 1;
    EXPECT_FALSE(ReadMenuTemplate(extended.data(), extended.size(), &items));
}

// A popup of one command and a command after it, as the bytes stand (written out
// by hand from the layout): the writer gives them and the reader reads them.
TEST(MenuTemplateTest, WritesAndReadsTheLayoutAsItsBytesStand) {
    // Words stand low byte first: 0x0A, 0x80 is 0x800A, or 32778. A popup has no number, so its
    // text follows its flags at once.
    const std::vector<std::uint8_t> bytes = {
        0x00, 0x00, 0x00, 0x00,              // version 0, the items at once
        0x10, 0x00, 0x41, 0x00, 0x00, 0x00,  // MF_POPUP "A"
        0x80, 0x00, 0x0A, 0x80,              //   MF_END, 32778
        0x42, 0x00, 0x00, 0x00,              //   "B"
        0x80, 0x00, 0x11, 0x80,              // MF_END, 32785
        0x43, 0x00, 0x00, 0x00,              // "C"
    };
    std::vector<MenuItemDescription> items;
    ASSERT_TRUE(ReadMenuTemplate(bytes.data(), bytes.size(), &items));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].flags, WORD(MF_POPUP));
    EXPECT_EQ(items[0].text, u"A");
    ASSERT_EQ(items[0].items.size(), 1u);
    EXPECT_EQ(items[0].items[0].flags, 0);
    EXPECT_EQ(items[0].items[0].id, 32778);
    EXPECT_EQ(items[0].items[0].text, u"B");
    EXPECT_EQ(items[1].id, 32785);
    EXPECT_EQ(items[1].text, u"C");
    // The items read carry no MF_END, so equal bytes show that the writer sets it again at the end
    // of each level.
    EXPECT_EQ(WriteMenuTemplate(items), bytes);
}

// One log for the dialog procedure and the scripted actions, so a comparison also checks their
// order. It outlives a test, hence the clear in SetUp.
std::vector<std::string> commands;

INT_PTR CALLBACK ScreenProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        SHMENUBARINFO info = {};
        info.cbSize = 36;  // as the device's 32-bit record is
        info.hwndParent = dialog;
        info.dwFlags = SHCMBF_HMENU;
        info.nToolBarId = 102;
        commands.push_back(SHCreateMenuBar(&info) ? "bar" : "no bar");
        // The bar's handle is kept with the dialog, for WM_DESTROY to find and destroy it.
        SetWindowLongPtrW(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(info.hwndMB));
    } else if (message == WM_COMMAND) {
        // Written as "number:notification code"; a command from the bar has code 0, as in
        // "32785:0".
        commands.push_back(std::to_string(LOWORD(wParam)) + ":" + std::to_string(HIWORD(wParam)));
    } else if (message == WM_DESTROY) {
        DestroyWindow(reinterpret_cast<HWND>(GetWindowLongPtrW(dialog, GWLP_USERDATA)));
    }
    return FALSE;
}

class SoftKeyBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        commands.clear();
        DialogLayout layout;
        layout.title = u"list";
        layout.items.push_back(Control(kListBoxClass, u"", 1007, WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY));
        resources.Add(RT_DIALOG, 101, DialogBytes(layout));
        resources.Add(RT_MENU, 102, MenuBytes(ListMenu()));
        // Install builds the table from what has been added so far, so it comes after the Add
        // calls.
        resources.Install();
    }
    // Modal: it plays the queued steps and returns once the input has ended, so a test queues its
    // steps first. The bar can be viewed only from an action among them.
    void Run() { DialogBoxIndirectParamW(nullptr, resources.Dialog(101), nullptr, ScreenProc, 0); }
    static SoftKeyBarView Bar() {
        SoftKeyBarView view;
        ViewSoftKeyBar(SoftKeyBarOf(TopScreen()), &view);
        return view;
    }

    ScriptedFrontEnd front;
    TestResources resources;
};

TEST_F(SoftKeyBarTest, TheKeysAreTheMenusTopLevelItems) {
    SoftKeyBarView view;
    front.Run([&] { view = Bar(); });
    Run();
    EXPECT_EQ(commands, (std::vector<std::string>{"bar"}));
    EXPECT_EQ(view.keys, (std::vector<std::u16string>{u"\uc2e4\ud589", u"\ub2e4\uc74c"}));
    EXPECT_EQ(view.openKey, -1);
}

// Key 1 sends 32785 at once; key 0 opens the popup with its first item highlighted. Picking item 1
// sends 32777 and closes the popup, so the last action sees -1.
TEST_F(SoftKeyBarTest, ACommandKeySendsItsCommandAndAPopupKeyOpensItsMenu) {
    SoftKeyBarView open;
    front.SoftKey(1);
    front.SoftKey(0);
    front.Run([&] { open = Bar(); });
    front.MenuItem(1);
    front.Run([&] { commands.push_back("open " + std::to_string(Bar().openKey)); });
    Run();
    EXPECT_EQ(open.openKey, 0);
    ASSERT_EQ(open.menu.size(), 3u);
    EXPECT_EQ(open.menu[2].text, u"leave");
    EXPECT_EQ(open.highlight, 0);
    EXPECT_EQ(commands, (std::vector<std::string>{"bar", "32785:0", "32777:0", "open -1"}));
}

// The highlight starts at item 0, so two downs reach item 2 and Return sends 32775. An Escape that
// got through to the dialog would normally add a cancel command, number 2, to the log.
TEST_F(SoftKeyBarTest, KeysGoToTheOpenMenuAndEscapeClosesIt) {
    front.SoftKey(0);
    front.Key(VK_DOWN);
    front.Key(VK_DOWN);
    front.Key(VK_RETURN);  // the third item
    front.SoftKey(0);
    front.Key(VK_ESCAPE);  // closes the menu; the screen does not see it
    front.SoftKey(0);
    front.SoftKey(0);      // the same key again closes it
    front.Run([] { commands.push_back("open " + std::to_string(Bar().openKey)); });
    Run();
    EXPECT_EQ(commands, (std::vector<std::string>{"bar", "32775:0", "open -1"}));
}

TEST_F(SoftKeyBarTest, ATapElsewhereClosesTheMenu) {
    front.SoftKey(0);
    front.Tap(PointerAction::Down, 5, 5);
    front.Run([] { commands.push_back("open " + std::to_string(Bar().openKey)); });
    Run();
    EXPECT_EQ(commands, (std::vector<std::string>{"bar", "open -1"}));
}

TEST_F(SoftKeyBarTest, TheBarGoesWithItsDialog) {
    HWND bar = nullptr;
    front.Run([&] { bar = SoftKeyBarOf(TopScreen()); });
    Run();
    // Checked first because IsWindow is false for a null handle too, and the next line would then
    // prove nothing.
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(IsWindow(bar));
}

TEST(SoftKeyBarFailureTest, WithoutTheMenuResourceNoBarIsMade) {
    ScriptedFrontEnd front;
    TestResources resources;
    // Three bytes do not even fill the four-byte header.
    resources.Add(RT_MENU, 133, {0, 0, 0x80});  // cut short
    resources.Install();
    HWND owner = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    SHMENUBARINFO info = {};
    info.cbSize = 36;
    info.hwndParent = owner;
    info.dwFlags = SHCMBF_HMENU;
    info.nToolBarId = 132;
    EXPECT_FALSE(SHCreateMenuBar(&info));
    info.nToolBarId = 133;
    EXPECT_FALSE(SHCreateMenuBar(&info));
    EXPECT_EQ(info.hwndMB, nullptr);
    info.hwndParent = nullptr;
    EXPECT_FALSE(SHCreateMenuBar(&info));
    EXPECT_TRUE(SHInitExtraControls());
}

}  // namespace
