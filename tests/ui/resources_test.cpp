// The compiled resource table read back through the platform's readers of its
// layouts: every control of the three dialog templates, the soft-key menus, the
// icon group and the high-resolution marker, and every number resource.h names.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>

#include "common/dialog_template.h"
#include "common/menu_template.h"
#include "platform/user/resources.h"
#include "tests/support/case_name.h"
#include "tests/support/file_text.h"
#include "tools/icon/application_icon.h"
#include "ui/resources/resource.h"

namespace {

constexpr LANGID kKorean = 0x0412;

// A numbered resource ID is a small integer stored in the pointer itself, so it must be recognised
// before anything reads the pointer as text.
bool IsOrdinal(LPCWSTR id) { return reinterpret_cast<ULONG_PTR>(id) < 0x10000; }

bool SameId(LPCWSTR a, LPCWSTR b) {
    // When either side is a number, only an equal pointer value matches, and the other side is
    // never read as a string. Two names are compared by their text, since equal names may lie at
    // different addresses.
    if (IsOrdinal(a) || IsOrdinal(b)) return a == b;
    return std::u16string(a) == std::u16string(b);
}

const ResourceEntry* Find(LPCWSTR type, LPCWSTR name) {
    // The table has no count; the entry with null data ends it. Type and name decide the match and
    // the language is not looked at, so the tests check that separately.
    for (const ResourceEntry* entry = programResources; entry->data != nullptr; ++entry)
        if (SameId(entry->type, type) && SameId(entry->name, name)) return entry;
    return nullptr;
}

// The bytes of a resource.
std::vector<std::uint8_t> BytesOf(const ResourceEntry& entry) {
    const auto* data = static_cast<const std::uint8_t*>(entry.data);
    return std::vector<std::uint8_t>(data, data + entry.size);
}

// Reads little-endian words out of the icon group and its images.
struct Reader {
    const std::uint8_t* base;
    std::size_t size;
    // Byte offset of the next read. It moves on with every word, so the order of the calls is the
    // layout being read.
    std::size_t at = 0;

    std::uint16_t Word() {
        // ASSERT cannot be used in a function that returns a value. The check records the failure,
        // and the line below then returns 0 without moving on, so a short resource fails the test
        // without being read past its end.
        EXPECT_LE(at + 2, size);
        if (at + 2 > size) return 0;
        std::uint16_t value = static_cast<std::uint16_t>(base[at] | base[at + 1] << 8);
        at += 2;
        return value;
    }
    std::uint32_t Dword() {
        // The low word is read in a statement of its own because C++ does not fix which operand of
        // | is evaluated first, and each read moves the offset.
        std::uint32_t low = Word();
        return low | static_cast<std::uint32_t>(Word()) << 16;
    }
};

struct ControlRow {
    // -1 marks a label that no code addresses, so several controls may share it.
    int id;
    std::uint16_t windowClass;  // 0x80 button, 0x81 edit, 0x82 static, 0x83 list box
    const char16_t* text;
    short x, y, width, height;
    DWORD style;  // all of it, WS_CHILD included
    DWORD exStyle;
};

struct DialogRow {
    const char* name;
    int id;
    const char16_t* caption;
    std::uint16_t pointSize;
    short width, height;
    DWORD style;
    std::vector<ControlRow> controls;
};

constexpr std::uint16_t kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kListBox = 0x83;
// Buttons written with WS_CHILD alone in the table below are hidden in the template: first page
// and refresh on the list screen, and back on the post screen.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kStaticText = kChild | WS_GROUP;
// DS_SETFONT says that a point size and a font name follow in the template. The post screen spells
// out its own style because it has a border and no caption.
constexpr DWORD kFrame = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CONTROL | DS_SETFONT;

// Controls stand in template order, which is also the order Tab moves through them. The test
// compares by position, so moving a row here without moving it in the template fails.
const DialogRow kDialogs[] = {
    {"StartScreen", IDD_START, u"Pocket Quenvale", 10, 121, 194, kFrame,
     {
         {-1, kStatic, u"Pocket Quenvale 0.1", 29, 10, 70, 11, kStaticText | SS_LEFT, 0},
         {-1, kStatic, u"게시판 ID :", 7, 43, 34, 10, kStaticText | SS_LEFT, 0},
         {IDC_BOARD_ID, kEdit, u"", 42, 41, 73, 12, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0},
         {IDC_START_BUTTON, kButton, u"Quenvale~", 9, 65, 73, 15, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 0},
         {IDOK, kButton, u"종료", 89, 65, 26, 15, kChild | BS_PUSHBUTTON | WS_TABSTOP, 0},
         {-1, kStatic, u"pocket-quenvale@quenvale.example", 6, 120, 104, 8, kStaticText | SS_LEFT, 0},
         {-1, kStatic, u"http://blog.quenvale.example/pocket", 6, 129, 110, 8, kStaticText | SS_LEFT, 0},
     }},
    {"ListScreen", IDD_LIST, u"Project Pocket Quenvale", 9, 123, 197, kFrame,
     {
         {IDC_LIST_TITLE, kStatic, u"", 5, 0, 110, 10, kStaticText | SS_CENTER, 0},
         {IDC_LIST_ROWS, kListBox, u"", 0, 11, 120, 124,
          kChild | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_STATICEDGE},
         {-1, kStatic, u"번호", 4, 138, 14, 10, kStaticText | SS_LEFT, 0},
         {IDC_ROW_NUMBER, kStatic, u"", 19, 136, 25, 11, kStaticText | SS_RIGHT, WS_EX_STATICEDGE},
         {-1, kStatic, u"이름", 47, 138, 15, 13, kStaticText | SS_LEFT, 0},
         {IDC_ROW_AUTHOR, kStatic, u"", 63, 136, 57, 11, kStaticText | SS_CENTER, WS_EX_STATICEDGE},
         {IDC_PREVIOUS_PAGE, kButton, u"<", 28, 151, 22, 13, kChild | WS_TABSTOP, WS_EX_STATICEDGE},
         {IDC_PAGE_NUMBER, kStatic, u"1", 53, 153, 14, 8, kStaticText | SS_CENTER, 0},
         {IDC_NEXT_PAGE, kButton, u">", 71, 151, 21, 13, kChild | WS_TABSTOP, WS_EX_STATICEDGE},
         {IDC_LIST_STATUS, kEdit, u"", 0, 168, 120, 12, kChild | WS_TABSTOP | ES_READONLY, 0},
         {IDC_FIRST_PAGE_BUTTON, kButton, u"첫페이지", 11, 181, 34, 16, WS_CHILD | WS_TABSTOP, WS_EX_STATICEDGE},
         {IDC_REFRESH_BUTTON, kButton, u"새로고침", 75, 181, 32, 16, WS_CHILD | WS_TABSTOP, WS_EX_STATICEDGE},
     }},
    {"PostScreen", IDD_POST, u"", 12, 96, 147, WS_POPUP | WS_BORDER | WS_SYSMENU | DS_CONTROL | DS_SETFONT,
     {
         {IDC_POST_TEXT, kEdit, u"", 0, 0, 96, 123,
          kChild | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, WS_EX_STATICEDGE},
         {IDC_BACK_BUTTON, kButton, u"목록으로", 24, 133, 49, 14, WS_CHILD | WS_TABSTOP, WS_EX_STATICEDGE},
     }},
};

class DialogTemplateTest : public ::testing::TestWithParam<DialogRow> {};

TEST_P(DialogTemplateTest, HoldsEveryControlAsTheScreenNeedsIt) {
    const DialogRow& expected = GetParam();
    const ResourceEntry* entry = Find(RT_DIALOG, MAKEINTRESOURCEW(expected.id));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->language, kKorean);
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(entry->data) % 4, 0u) << "templates start on a DWORD";

    DialogDescription dialog;
    // Stops the test here if the template cannot be read, since the description would then mean
    // nothing.
    ASSERT_TRUE(ReadDialogTemplate(entry->data, entry->size, &dialog));
    EXPECT_EQ(dialog.style, expected.style);
    EXPECT_EQ(dialog.exStyle, 0u) << "no extended style";
    EXPECT_EQ(dialog.x, 0);
    EXPECT_EQ(dialog.y, 0);
    EXPECT_EQ(dialog.cx, expected.width);
    EXPECT_EQ(dialog.cy, expected.height);
    EXPECT_FALSE(dialog.menu.isOrdinal);
    EXPECT_EQ(dialog.menu.text, u"") << "no menu";
    EXPECT_FALSE(dialog.windowClass.isOrdinal);
    EXPECT_EQ(dialog.windowClass.text, u"") << "the dialog class";
    EXPECT_EQ(dialog.title, expected.caption);
    EXPECT_EQ(dialog.pointSize, expected.pointSize);
    EXPECT_EQ(dialog.fontName, u"굴림");
    // The loop below indexes both lists with one counter, so a different number of controls must
    // end the test first.
    ASSERT_EQ(dialog.items.size(), expected.controls.size());
    for (std::size_t i = 0; i < expected.controls.size(); ++i) {
        const ControlRow& control = expected.controls[i];
        const DialogItemDescription& item = dialog.items[i];
        SCOPED_TRACE("control " + std::to_string(control.id));
        EXPECT_EQ(item.style, control.style);
        EXPECT_EQ(item.exStyle, control.exStyle);
        EXPECT_EQ(item.x, control.x);
        EXPECT_EQ(item.y, control.y);
        EXPECT_EQ(item.cx, control.width);
        EXPECT_EQ(item.cy, control.height);
        EXPECT_EQ(item.id, control.id);
        EXPECT_TRUE(item.windowClass.isOrdinal);
        EXPECT_EQ(item.windowClass.ordinal, control.windowClass);
        EXPECT_FALSE(item.title.isOrdinal);
        EXPECT_EQ(item.title.text, control.text);
        EXPECT_EQ(item.creationData, nullptr) << "no creation data";
    }
    // Zero padding, and nothing after the last control.
    EXPECT_EQ(WriteDialogTemplate(dialog), BytesOf(*entry));
}

INSTANTIATE_TEST_SUITE_P(Screens, DialogTemplateTest, ::testing::ValuesIn(kDialogs), CaseName());

struct MenuRow {
    std::uint16_t command;  // 0 for a popup
    const char16_t* text;
    // A vector of the type being defined, which std::vector allows since C++17. An empty one marks
    // a command.
    std::vector<MenuRow> items;  // a popup's
};

struct MenuCase {
    const char* name;
    int id;
    std::vector<MenuRow> items;
};

const MenuCase kMenus[] = {
    {"StartBar", IDM_START, {{IDM_OPEN_BOARD, u"Quenvale~", {}}, {IDM_LEAVE, u"종료", {}}}},
    {"ListBar",
     IDM_LIST,
     {{0, u"실행", {{IDM_REFRESH, u"새로고침", {}}, {IDM_FIRST_PAGE, u"첫페이지", {}}, {IDM_LEAVE, u"나가기", {}}}},
      {IDM_NEXT_PAGE, u"다음", {}}}},
    {"PostBar", IDM_POST, {{IDM_REFRESH, u"새로고침", {}}, {IDM_LEAVE, u"목록으로", {}}}},
};

// Each item as expected: a popup (MF_POPUP, no number) when it has items, else a command.
void ExpectItems(const std::vector<MenuItemDescription>& items, const std::vector<MenuRow>& expected) {
    // Inside a helper ASSERT leaves only this call, not the test, but it does keep the loop from
    // indexing past the shorter list.
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(std::string("item ") + std::to_string(i));
        // A command is expected to have no flags even when it is last on its level, so the reader
        // must not report MF_END here. The byte comparison in the test covers that flag.
        EXPECT_EQ(items[i].flags, expected[i].items.empty() ? 0 : MF_POPUP);
        EXPECT_EQ(items[i].id, expected[i].command);
        EXPECT_EQ(items[i].text, expected[i].text);
        // Goes one level down for a popup. For a command both lists are empty and the call ends at
        // once.
        ExpectItems(items[i].items, expected[i].items);
    }
}

class MenuTemplateTest : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuTemplateTest, HoldsTheSoftKeysInOrder) {
    const MenuCase& expected = GetParam();
    const ResourceEntry* entry = Find(RT_MENU, MAKEINTRESOURCEW(expected.id));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->language, kKorean);
    std::vector<MenuItemDescription> items;
    ASSERT_TRUE(ReadMenuTemplate(entry->data, entry->size, &items));
    ExpectItems(items, expected.items);
    // MF_END on the last item of each level, and nothing after it.
    EXPECT_EQ(WriteMenuTemplate(items), BytesOf(*entry));
}

INSTANTIATE_TEST_SUITE_P(SoftKeys, MenuTemplateTest, ::testing::ValuesIn(kMenus), CaseName());

// Every number resource.h names is where its kind says: a dialog template
// (IDD_), a menu (IDM_ below 0x8000), a command of a menu (IDM_ from 0x8000), a
// control of a template (IDC_), so that a number named and never placed fails.
TEST(ResourceNumbers, EveryNumberOfTheHeaderIsInTheResources) {
    // Read as text while the test runs, because a macro leaves no name behind in the compiled
    // program to go through.
    const std::string header = FileText(PQV_RESOURCE_DIR "/resource.h");
    ASSERT_FALSE(header.empty());
    std::vector<int> controls, commands;
    for (const ResourceEntry* entry = programResources; entry->data != nullptr; ++entry) {
        if (entry->type == RT_DIALOG) {
            DialogDescription dialog;
            ASSERT_TRUE(ReadDialogTemplate(entry->data, entry->size, &dialog));
            for (const DialogItemDescription& item : dialog.items) controls.push_back(item.id);
        } else if (entry->type == RT_MENU) {
            std::vector<MenuItemDescription> items;
            ASSERT_TRUE(ReadMenuTemplate(entry->data, entry->size, &items));
            // The list grows while it is walked, so the size is read again on each pass and items
            // are reached by index. The list screen's menu starts with 2 items; its popup adds 3
            // more, and all 5 numbers are collected.
            for (std::size_t i = 0; i < items.size(); ++i) {
                commands.push_back(items[i].id);
                // The copy is needed because the insert may move the elements of items, and with
                // them the inner list it would be reading from.
                std::vector<MenuItemDescription> inner = items[i].items;  // a popup's, read after
                items.insert(items.end(), inner.begin(), inner.end());
            }
        }
    }
    auto holds = [](const std::vector<int>& numbers, int number) {
        return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
    };
    int named = 0;
    std::istringstream lines(header);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string define, name;
        int number = 0;
        // Takes only lines of the form #define, name, number, so include guards and comments fall
        // through. Numbers must be written in decimal: 0x8001 would be read as 0 and then looked
        // up as 0.
        if (!(words >> define >> name >> number) || define != "#define") continue;
        SCOPED_TRACE(name);
        ++named;
        if (name.rfind("IDD_", 0) == 0) {
            EXPECT_NE(Find(RT_DIALOG, MAKEINTRESOURCEW(number)), nullptr);
        } else if (name.rfind("IDM_", 0) == 0 && number < 0x8000) {
            EXPECT_NE(Find(RT_MENU, MAKEINTRESOURCEW(number)), nullptr);
        } else if (name.rfind("IDM_", 0) == 0) {
            EXPECT_TRUE(holds(commands, number)) << "no menu holds the command";
        } else if (name.rfind("IDC_", 0) == 0) {
            // Counted over all three templates together, so an IDC_ number used on two screens
            // fails as well as one used nowhere.
            EXPECT_EQ(std::count(controls.begin(), controls.end(), number), 1) << "one control of one template";
        } else if (name.rfind("IDI_", 0) == 0) {
            EXPECT_NE(Find(MAKEINTRESOURCEW(14), MAKEINTRESOURCEW(number)), nullptr);
        }
    }
    // If no line of the header were recognised, the loop would check nothing and the test would
    // pass without this.
    EXPECT_GT(named, 0);
}

TEST(ApplicationIcon, GroupNamesEightImagesOfTheRightSizesAndDepths) {
    const ResourceEntry* group = Find(MAKEINTRESOURCEW(14), MAKEINTRESOURCEW(IDI_APPLICATION_ICON));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->language, kKorean);
    Reader in{static_cast<const std::uint8_t*>(group->data), group->size};
    EXPECT_EQ(in.Word(), 0);
    EXPECT_EQ(in.Word(), 1) << "an icon group";
    ASSERT_EQ(in.Word(), 8);
    // Width in pixels and bits per pixel, in the order the group lists the images.
    const int kImages[8][2] = {{32, 4}, {16, 4}, {48, 8}, {32, 8}, {16, 8}, {48, 32}, {32, 32}, {16, 32}};
    for (const auto& image : kImages) {
        SCOPED_TRACE(std::to_string(image[0]) + " px at " + std::to_string(image[1]) + " bpp");
        // Width and height are one byte each and are read as one word: 48 by 48 pixels gives
        // 0x3030.
        std::uint16_t sizes = in.Word();
        EXPECT_EQ(sizes & 0xFF, image[0]);
        EXPECT_EQ(sizes >> 8, image[0]);
        // The colour count is a single byte, so 256 colours or more are stored as 0. The byte
        // above it is masked off and not checked.
        EXPECT_EQ(in.Word() & 0xFF, image[1] == 4 ? 16 : 0) << "colour count";
        EXPECT_EQ(in.Word(), 1) << "planes";
        EXPECT_EQ(in.Word(), image[1]);
        std::uint32_t bytes = in.Dword();
        // The group holds no image data, only this number, under which the image is stored as an
        // icon resource (type 3) of its own.
        std::uint16_t id = in.Word();
        const ResourceEntry* icon = Find(MAKEINTRESOURCEW(3), MAKEINTRESOURCEW(id));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->size, bytes);
        Reader bitmap{static_cast<const std::uint8_t*>(icon->data), icon->size};
        EXPECT_EQ(bitmap.Dword(), 40u) << "BITMAPINFOHEADER";
        EXPECT_EQ(bitmap.Dword(), static_cast<std::uint32_t>(image[0]));
        // The height in the header covers the colour rows and the one-bit mask rows stacked on
        // each other, so a 16 pixel image says 32.
        EXPECT_EQ(bitmap.Dword(), static_cast<std::uint32_t>(2 * image[0])) << "colour bits and mask";
        EXPECT_EQ(bitmap.Word(), 1);
        EXPECT_EQ(bitmap.Word(), image[1]);
        // Each row is padded to a multiple of 4 bytes. For 16 pixels at 4 bits a colour row takes
        // (64 + 31) / 32 * 4 = 8 bytes and a mask row (16 + 31) / 32 * 4 = 4.
        int row = (image[0] * image[1] + 31) / 32 * 4, maskRow = (image[0] + 31) / 32 * 4;
        // Four bytes for each of the 2^bits colours, so 64 bytes at 4 bits and 1024 at 8; at 32
        // bits there is no palette. The 16 pixel image at 4 bits is then 40 + 64 + (8 + 4) * 16 =
        // 296 bytes.
        int palette = image[1] <= 8 ? 4 << image[1] : 0;
        EXPECT_EQ(icon->size, static_cast<DWORD>(40 + palette + (row + maskRow) * image[0]));
    }
    // Nothing may follow the last image: a 6 byte header and 8 entries of 14 bytes make 118.
    EXPECT_EQ(in.at, group->size);
}

TEST(ApplicationIcon, FileInTheSourcesIsWhatTheGeneratorDraws) {
    std::ifstream in(PQV_RESOURCE_DIR "/pocket_quenvale.ico", std::ios::binary);
    ASSERT_TRUE(in) << "ui/resources/pocket_quenvale.ico";
    // The extra parentheses around the first iterator keep this from being parsed as the
    // declaration of a function.
    std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(file == icon::ApplicationIconFile()) << "regenerate it with pqv-make-icon";
}

TEST(HighResolutionMarker, IsOneSixteenBitValueOfOne) {
    // Type and name are both strings here, so this lookup goes through the text comparison of
    // SameId.
    const ResourceEntry* marker = Find(u"CEUX", u"HI_RES_AWARE");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->language, kKorean);
    ASSERT_EQ(marker->size, 2u);
    const auto* bytes = static_cast<const std::uint8_t*>(marker->data);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 0);
}

TEST(ResourceTable, EveryEntryIsKoreanAndTheTableEndsWithANullEntry) {
    int count = 0;
    const ResourceEntry* entry = programResources;
    for (; entry->data != nullptr; ++entry, ++count) EXPECT_EQ(entry->language, kKorean);
    // The loop stops on null data alone; these two checks make sure that the end entry has no type
    // or name either.
    EXPECT_EQ(entry->type, nullptr);
    EXPECT_EQ(entry->name, nullptr);
    // 16 entries in all. The total is fixed, so adding a resource to the program means changing
    // this sum too.
    EXPECT_EQ(count, 3 + 3 + 8 + 1 + 1) << "dialogs, menus, icon images, icon group, marker";
}

}  // namespace
