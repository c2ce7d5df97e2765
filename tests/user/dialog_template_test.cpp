// Dialog templates read from and written in their binary layout, and the dialogs
// built from them.
#include <gtest/gtest.h>

#include <cstring>

#include "common/dialog_template.h"
#include "platform/user/view.h"
#include "tests/support/case_name.h"
#include "tests/user/user_support.h"

namespace {

using namespace user_test;

DialogLayout FullLayout() {
    DialogLayout layout;
    layout.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CONTROL | DS_SETFONT;
    layout.exStyle = WS_EX_DLGMODALFRAME;
    layout.x = -3;
    layout.y = 7;
    layout.cx = 121;
    layout.cy = 194;
    layout.menu = Name(u"MAINMENU");
    layout.windowClass = Name(WORD{0x1234});
    layout.title = u"Pocket Quenvale";
    layout.pointSize = 10;
    layout.fontName = u"\uad74\ub9bc";  // 굴림
    // An odd-length title makes the next item need padding to its DWORD boundary.
    layout.items.push_back(Control(kStaticClass, u"abc", -1, WS_VISIBLE | WS_GROUP | SS_CENTER, 29, 10, 70, 11));
    DialogItemDescription edit = Control(kEditClass, u"", 1025, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 42, 41, 73, 12);
    edit.exStyle = WS_EX_STATICEDGE;
    static const std::uint8_t kCreationData[] = {5, 0, 1, 2, 3};  // its size, itself counted, then 1, 2, 3
    edit.creationData = kCreationData;
    edit.creationDataSize = sizeof kCreationData;
    layout.items.push_back(edit);
    DialogItemDescription named = Control(0, u"Quenvale~", 1022, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 9, 65, 73, 15);
    named.windowClass = Name(u"button");
    layout.items.push_back(named);
    DialogItemDescription icon = Control(kStaticClass, u"", 1030, WS_VISIBLE | SS_ICON, 1, 2, 3, 4);
    icon.title = Name(WORD{101});
    layout.items.push_back(icon);
    return layout;
}

TEST(DialogTemplateTest, ReadsEveryFieldOfHeaderAndItems) {
    std::vector<std::uint8_t> bytes = DialogBytes(FullLayout());
    DialogDescription d;
    ASSERT_TRUE(ReadDialogTemplate(bytes.data(), bytes.size(), &d));
    EXPECT_EQ(d.style, DWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CONTROL | DS_SETFONT));
    EXPECT_EQ(d.exStyle, DWORD(WS_EX_DLGMODALFRAME));
    EXPECT_EQ(d.x, -3);
    EXPECT_EQ(d.y, 7);
    EXPECT_EQ(d.cx, 121);
    EXPECT_EQ(d.cy, 194);
    EXPECT_FALSE(d.menu.isOrdinal);
    EXPECT_EQ(d.menu.text, u"MAINMENU");
    EXPECT_TRUE(d.windowClass.isOrdinal);
    EXPECT_EQ(d.windowClass.ordinal, 0x1234);
    EXPECT_EQ(d.title, u"Pocket Quenvale");
    EXPECT_EQ(d.pointSize, 10);
    EXPECT_EQ(d.fontName, u"\uad74\ub9bc");
    ASSERT_EQ(d.items.size(), 4u);

    const DialogItemDescription& label = d.items[0];
    EXPECT_EQ(label.id, -1);  // 0xFFFF, the statics' "no number"
    EXPECT_TRUE(label.windowClass.isOrdinal);
    EXPECT_EQ(label.windowClass.ordinal, kStaticClass);
    EXPECT_EQ(label.title.text, u"abc");
    // The layout did not name WS_CHILD for this item; the Control helper adds it.
    EXPECT_EQ(label.style, DWORD(WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER));
    EXPECT_EQ(label.x, 29);
    EXPECT_EQ(label.cy, 11);

    const DialogItemDescription& edit = d.items[1];
    EXPECT_EQ(edit.id, 1025);
    EXPECT_EQ(edit.exStyle, DWORD(WS_EX_STATICEDGE));
    EXPECT_EQ(edit.title.text, u"");
    ASSERT_NE(edit.creationData, nullptr);
    // The count includes its own 2-byte word: 2 + 3 data bytes = 5. The pointer starts at that
    // word, so the data 1, 2, 3 lies at indexes 2 to 4.
    EXPECT_EQ(edit.creationDataSize, 5);
    EXPECT_EQ(static_cast<const std::uint8_t*>(edit.creationData)[2], 1);
    EXPECT_EQ(static_cast<const std::uint8_t*>(edit.creationData)[4], 3);

    const DialogItemDescription& button = d.items[2];
    EXPECT_FALSE(button.windowClass.isOrdinal);
    EXPECT_EQ(button.windowClass.text, u"button");
    EXPECT_EQ(button.title.text, u"Quenvale~");
    EXPECT_EQ(button.id, 1022);
    // An item without creation data gives a null pointer, so code that uses the data has to test
    // for it.
    EXPECT_EQ(button.creationData, nullptr);

    const DialogItemDescription& icon = d.items[3];
    EXPECT_TRUE(icon.title.isOrdinal);
    EXPECT_EQ(icon.title.ordinal, 101);
    EXPECT_EQ(icon.cy, 4);
}

// One small template as its bytes stand, written out by hand from the layout: the
// writer must give them and the reader must read them, so that a field both got
// wrong alike still fails.
TEST(DialogTemplateTest, WritesAndReadsTheLayoutAsItsBytesStand) {
    const std::vector<std::uint8_t> bytes = {
        0x40, 0x00, 0xC0, 0x80,  // style: WS_POPUP | WS_CAPTION | DS_SETFONT
        0x00, 0x00, 0x00, 0x00,  // extended style
        0x01, 0x00,              // one item
        0x02, 0x00, 0xFD, 0xFF,  // x 2, y -3
        0x20, 0x00, 0x10, 0x00,  // 32 x 16
        0x00, 0x00,              // no menu
        0x00, 0x00,              // the dialog class
        0x41, 0x00, 0x00, 0x00,  // title "A"
        0x09, 0x00,              // 9 points
        0x00, 0xAD, 0x00, 0x00,  // face "\uad00"
        // the item, on its DWORD boundary (byte 32)
        0x00, 0x00, 0x01, 0x40,  // style: WS_CHILD | 0x10000 (WS_TABSTOP)
        0x00, 0x00, 0x02, 0x00,  // extended style WS_EX_STATICEDGE
        0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00,
        0x01, 0x04,              // number 1025
        0xFF, 0xFF, 0x81, 0x00,  // class: the edit control's number
        0x00, 0x00,              // no title
        0x00, 0x00,              // no creation data
    };
    DialogDescription d;
    ASSERT_TRUE(ReadDialogTemplate(bytes.data(), bytes.size(), &d));
    EXPECT_EQ(d.style, DWORD(WS_POPUP | WS_CAPTION | DS_SETFONT));
    EXPECT_EQ(d.x, 2);
    EXPECT_EQ(d.y, -3);
    EXPECT_EQ(d.cx, 32);
    EXPECT_EQ(d.title, u"A");
    EXPECT_EQ(d.pointSize, 9);
    EXPECT_EQ(d.fontName, u"\uad00");
    ASSERT_EQ(d.items.size(), 1u);
    EXPECT_EQ(d.items[0].style, DWORD(WS_CHILD | WS_TABSTOP));
    EXPECT_EQ(d.items[0].exStyle, DWORD(WS_EX_STATICEDGE));
    EXPECT_EQ(d.items[0].cy, 4);
    EXPECT_EQ(d.items[0].id, 1025);
    EXPECT_EQ(d.items[0].windowClass.ordinal, kEditClass);
    EXPECT_EQ(WriteDialogTemplate(d), bytes);
}

// Writing what was read gives the bytes back, creation data and padding included.
TEST(DialogTemplateTest, WritesBackWhatItReads) {
    std::vector<std::uint8_t> bytes = DialogBytes(FullLayout());
    DialogDescription d;
    ASSERT_TRUE(ReadDialogTemplate(bytes.data(), bytes.size(), &d));
    EXPECT_EQ(WriteDialogTemplate(d), bytes);
}

TEST(DialogTemplateTest, WithoutSetFontThereIsNoFontField) {
    DialogLayout layout;
    // With no DS_SETFONT the items follow the title directly. A reader that still expected a point
    // size and font name would take them from the first item, and its "OK" title would not come
    // out.
    layout.style = WS_POPUP;
    layout.title = u"";
    layout.items.push_back(Control(kButtonClass, u"OK", 1, WS_VISIBLE));
    std::vector<std::uint8_t> bytes = DialogBytes(layout);
    DialogDescription d;
    ASSERT_TRUE(ReadDialogTemplate(bytes.data(), bytes.size(), &d));
    EXPECT_EQ(d.pointSize, 0);
    EXPECT_TRUE(d.fontName.empty());
    ASSERT_EQ(d.items.size(), 1u);
    EXPECT_EQ(d.items[0].title.text, u"OK");
}

struct TruncationCase {
    const char* name;
    // Despite its name this is the number of bytes taken off the size passed to the reader.
    std::size_t keep;  // bytes kept from the end: the template cut by this many
};

class DialogTemplateTruncationTest : public ::testing::TestWithParam<TruncationCase> {};

TEST_P(DialogTemplateTruncationTest, RejectsATemplateThatRunsPastItsSize) {
    std::vector<std::uint8_t> bytes = DialogBytes(FullLayout());
    // Both sides are unsigned, so a cut larger than the template would wrap round to a huge size
    // in the subtraction below.
    ASSERT_GT(bytes.size(), GetParam().keep);
    DialogDescription d;
    // The vector still holds the cut bytes, so the reader has to refuse because of the size it was
    // given, not because the data itself ends. Even 2 missing bytes are enough.
    EXPECT_FALSE(ReadDialogTemplate(bytes.data(), bytes.size() - GetParam().keep, &d));
}

INSTANTIATE_TEST_SUITE_P(Cuts, DialogTemplateTruncationTest,
                         ::testing::Values(TruncationCase{"LastWord", 2}, TruncationCase{"LastItemHalf", 12},
                                           TruncationCase{"MostOfIt", 80}),
                         CaseName());

TEST(DialogTemplateTest, RejectsTheExtendedLayoutAndAShortHeader) {
    // A version word of 1 followed by 0xFFFF marks the extended template. The 28 bytes are more
    // than the 18-byte header of the plain layout, so length is not the reason for refusal: read
    // as a plain template, they would give an empty dialog with no items.
    std::vector<std::uint8_t> extended = {1, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                          0, 0, 0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    DialogDescription d;
    EXPECT_FALSE(ReadDialogTemplate(extended.data(), extended.size(), &d));
    // Ten bytes hold the style, the extended style and the item count (4 + 4 + 2) and end before
    // the position.
    std::vector<std::uint8_t> shortHeader(10, 0);
    EXPECT_FALSE(ReadDialogTemplate(shortHeader.data(), shortHeader.size(), &d));
}

// The dialog manager builds the dialog and its controls from the template.
TEST(DialogTemplateTest, BuildsTheDialogAndItsControlsInTemplateOrder) {
    ScriptedFrontEnd front;
    TestResources resources;
    resources.Add(RT_DIALOG, 131, DialogBytes(FullLayout()));
    resources.Install();
    // Static because the dialog procedure below must be a lambda without captures to convert to a
    // function pointer. It keeps its value between runs of the test, hence the separate reset.
    static HWND seen;
    seen = nullptr;
    HWND dialog = CreateDialogIndirectParamW(
        nullptr, resources.Dialog(131), nullptr,
        [](HWND window, UINT message, WPARAM, LPARAM) -> INT_PTR {
            if (message == WM_INITDIALOG) seen = window;
            return FALSE;
        },
        0);
    ASSERT_NE(dialog, nullptr);
    // The procedure got WM_INITDIALOG before the create call returned, and with the same window.
    EXPECT_EQ(seen, dialog);
    // The number is known because the template came from the installed resources, where it was
    // added as 131.
    EXPECT_EQ(ScreenTemplateNumber(dialog), 131);
    EXPECT_EQ(TextOfWindow(dialog), u"Pocket Quenvale");
    EXPECT_EQ(DialogFontPointSize(dialog), 10);
    std::vector<HWND> controls = ControlsOf(dialog);
    ASSERT_EQ(controls.size(), 4u);
    EXPECT_EQ(KindOfWindow(controls[0]), WindowKind::Static);
    EXPECT_EQ(GetDlgCtrlID(controls[0]), -1);
    EXPECT_EQ(KindOfWindow(controls[1]), WindowKind::Edit);
    EXPECT_EQ(KindOfWindow(controls[2]), WindowKind::Button);
    EXPECT_EQ(GetDlgItem(dialog, 1022), controls[2]);
    EXPECT_EQ(TextOfWindow(controls[2]), u"Quenvale~");
    EXPECT_EQ(TextOfWindow(controls[3]), u"");  // a numbered title (an icon) is no text
    // The rectangle keeps the template's numbers 42, 41, 73 and 12 as they are, with no scaling
    // from dialog units to pixels.
    WindowRect rect = RectOfWindow(controls[1]);
    EXPECT_EQ(rect.x, 42);
    EXPECT_EQ(rect.y, 41);
    EXPECT_EQ(rect.width, 73);
    EXPECT_EQ(rect.height, 12);
    EXPECT_EQ(ExStyleOfWindow(controls[1]), DWORD(WS_EX_STATICEDGE));
    EXPECT_NE(StyleOfWindow(controls[1]) & WS_CHILD, 0u);
}

TEST(DialogTemplateTest, ATemplateOutsideTheTableHasNoScreenNumber) {
    ScriptedFrontEnd front;
    std::vector<std::uint8_t> bytes = DialogBytes(FullLayout());
    // The template lies in a local vector instead of the resource table, so no number can be found
    // for it and 0 is reported. The dialog is still built in full, even with a null dialog
    // procedure.
    HWND dialog = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), nullptr,
                                             nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ScreenTemplateNumber(dialog), 0);
    EXPECT_EQ(ControlsOf(dialog).size(), 4u);
}

TEST(DialogTemplateTest, FindsResourcesByNumberNameAndHashNumber) {
    TestResources resources;
    // Both resources have the number 101, so the lookup has to compare the type as well; the
    // differing sizes and first bytes tell which one was found.
    resources.Add(RT_DIALOG, 101, {1, 2, 3, 4});
    resources.Add(RT_MENU, 101, {5, 6});
    resources.Install();
    HRSRC dialog = FindResourceW(nullptr, MAKEINTRESOURCEW(101), RT_DIALOG);
    // A name of '#' and decimal digits stands for the number, so this finds the same entry as
    // MAKEINTRESOURCEW(101) would for RT_MENU.
    HRSRC menu = FindResourceW(nullptr, u"#101", RT_MENU);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(dialog, menu);
    EXPECT_EQ(SizeofResource(nullptr, dialog), 4u);
    EXPECT_EQ(static_cast<const std::uint8_t*>(LockResource(LoadResource(nullptr, menu)))[0], 5);
    // An unknown number and an unknown name both give null, so callers have to check before
    // loading.
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(102), RT_DIALOG), nullptr);
    EXPECT_EQ(FindResourceW(nullptr, u"OTHER", RT_DIALOG), nullptr);
}

}  // namespace
