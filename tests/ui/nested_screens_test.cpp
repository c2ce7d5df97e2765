// The screens run in this process under a scripted front end whose clock stands
// still, so no load ever fires: what is checked is the order of the nested modal
// runs, the messages the subclassed controls hand on, and the board state.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/board_state.h"
#include "platform/user/resources.h"
#include "platform/user/view.h"
#include "tests/user/user_support.h"
#include "ui/resources/resource.h"
#include "ui/screens.h"

namespace {

// A key handed on by a subclass procedure, and whether the screen it opens was still open then.
struct HandedKey {
    WPARAM key;
    bool nestedScreenOpen;
};

// These three are globals because a window procedure is a plain function and can capture nothing.
// A test sets handedTo and nestedScreen in the step that installs RecordingProc, before any key is
// sent.
std::vector<HandedKey> handed;
WNDPROC handedTo = nullptr;
// Points at the field of screens and not at a window, because the nested window does not exist yet
// when the recorder is installed. The field is read again for each key.
HWND* nestedScreen = nullptr;

// Stands between a subclass procedure and the control's own procedure.
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Records the key before passing it on, so nestedScreenOpen tells the state at the moment of
    // handing over. Messages of other kinds go through unrecorded.
    if (message == WM_KEYDOWN) handed.push_back({wParam, IsWindow(*nestedScreen) != FALSE});
    return CallWindowProcW(handedTo, window, message, wParam, lParam);
}

// Gives 0 when no screen is open, which matches none of the IDD_ numbers the tests compare with.
int TopTemplate() { return TopScreen() != nullptr ? ScreenTemplateNumber(TopScreen()) : 0; }

// SendMessage returns only when the screen has handled the command. A command that opens a modal
// screen therefore returns after that screen has closed, and the front end's next steps run inside
// this call.
void Command(HWND screen, int command, int notification = 0) {
    SendMessageW(screen, WM_COMMAND, MAKEWPARAM(command, notification), 0);
}

// Puts rows into the list screen as a load would, with none highlighted.
void FillList(int rows) {
    // Entry i of the list box and index i of the row tables must describe the same row, since the
    // screens go from the highlighted entry to the tables by index. Row i gets number 100 + i and
    // post number 500 + i, so the two cannot be confused.
    HWND list = GetDlgItem(screens.listWindow, IDC_LIST_ROWS);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < rows; ++i) {
        board.rowNumbers[i] = 100 + i;
        board.rowPostNumbers[i] = 500 + i;
        std::strcpy(board.rowAuthors[i], "writer");
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"title"));
    }
    board.rowCount = rows;
}

class NestedScreensTest : public ::testing::Test {
  protected:
    // The record is global and would otherwise carry keys over from the test before.
    void SetUp() override { handed.clear(); }

    // Runs the whole program in this thread and returns when the start screen has closed, so all
    // steps must be queued before the call. Without an argument WinMain gets a null command line;
    // with u"" it gets a pointer to an empty one. The line is copied because WinMain takes a
    // writable string.
    int RunProgram(const char16_t* commandLine = nullptr) {
        std::u16string line = commandLine != nullptr ? commandLine : u"";
        return WinMain(GetModuleHandleW(nullptr), nullptr, commandLine != nullptr ? line.data() : nullptr, 0);
    }

    user_test::ScriptedFrontEnd front_;
};

TEST_F(NestedScreensTest, EnterInTheBoardIdBoxOpensTheListOnceThenReachesTheBox) {
    int topInside = 0, topAfter = 0;
    // A value the record cannot reach, so the check for 0 fails if the step that measures it never
    // runs.
    std::size_t handedInside = 99;
    front_.Run([] {
        // The subclass procedure passes messages on through this field, so putting RecordingProc
        // there and keeping the old value in handedTo shows what the box would receive.
        handedTo = screens.startEditProc;
        screens.startEditProc = RecordingProc;
        nestedScreen = &screens.listWindow;
        SetDlgItemTextW(screens.startWindow, IDC_BOARD_ID, u"cats");
        SetFocus(GetDlgItem(screens.startWindow, IDC_BOARD_ID));
    });
    // The subclass procedure opens the list screen while it handles this key. The step that
    // follows runs inside that modal screen, before the key has been passed on to the box.
    front_.Key(VK_RETURN);
    front_.Run([&] {
        topInside = TopTemplate();
        handedInside = handed.size();
        Command(screens.listWindow, IDM_LEAVE);
    });
    front_.Run([&] {
        topAfter = TopTemplate();
        Command(screens.startWindow, IDOK);
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(topInside, IDD_LIST);
    EXPECT_EQ(handedInside, 0u) << "the key waits while the list screen runs";
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].key, static_cast<WPARAM>(VK_RETURN));
    // The list window was already gone when the box got the key, so the nested run had ended
    // completely first.
    EXPECT_FALSE(handed[0].nestedScreenOpen);
    EXPECT_EQ(topAfter, IDD_START) << "one list screen, and nothing else opened";
    EXPECT_STREQ(board.boardId, "cats");
}

TEST_F(NestedScreensTest, EnterInTheListBoxOpensThePostOnceThenReachesTheList) {
    int topInside = 0, topAfter = 0;
    std::size_t handedInside = 99;
    front_.Run([] {
        SetDlgItemTextW(screens.startWindow, IDC_BOARD_ID, u"cats");
        Command(screens.startWindow, IDC_START_BUTTON);  // the list screen runs inside this step
    });
    front_.Run([] {
        FillList(3);
        HWND list = GetDlgItem(screens.listWindow, IDC_LIST_ROWS);
        // LB_SETCURSEL sends no LBN_SELCHANGE, so the selected row of 2 checked at the end comes
        // from the Enter key reading the highlight.
        SendMessageW(list, LB_SETCURSEL, 2, 0);
        handedTo = screens.listBoxProc;
        screens.listBoxProc = RecordingProc;
        nestedScreen = &screens.postWindow;
        SetFocus(list);
    });
    front_.Key(VK_RETURN);
    front_.Run([&] {
        topInside = TopTemplate();
        handedInside = handed.size();
        Command(screens.postWindow, IDM_LEAVE);
    });
    front_.Run([&] {
        topAfter = TopTemplate();
        Command(screens.listWindow, IDM_LEAVE);
    });
    front_.Run([] { Command(screens.startWindow, IDOK); });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(topInside, IDD_POST);
    EXPECT_EQ(handedInside, 0u) << "the key waits while the post screen runs";
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].key, static_cast<WPARAM>(VK_RETURN));
    EXPECT_FALSE(handed[0].nestedScreenOpen);
    EXPECT_EQ(topAfter, IDD_LIST);
    EXPECT_EQ(board.selectedRow, 2);
}

TEST_F(NestedScreensTest, DoubleTapOrEnterWithoutHighlightSetsNoRowAndOpensNothing) {
    int selectedAfterTap = 0, topAfterTap = 0, selectedAfterEnter = 0, topAfterEnter = 0;
    front_.Run([] { Command(screens.startWindow, IDC_START_BUTTON); });
    front_.Run([] {
        FillList(4);
        // Differs from the expected -1, as does the 1 set before the Enter key, so each check
        // shows that the row was written again and not merely left alone.
        board.selectedRow = 3;
        HWND list = GetDlgItem(screens.listWindow, IDC_LIST_ROWS);
        SendMessageW(screens.listWindow, WM_COMMAND, MAKEWPARAM(IDC_LIST_ROWS, LBN_DBLCLK),
                     reinterpret_cast<LPARAM>(list));
    });
    front_.Run([&] {
        selectedAfterTap = board.selectedRow;
        topAfterTap = TopTemplate();
        board.selectedRow = 1;
        SetFocus(GetDlgItem(screens.listWindow, IDC_LIST_ROWS));
    });
    front_.Key(VK_RETURN);
    front_.Run([&] {
        selectedAfterEnter = board.selectedRow;
        topAfterEnter = TopTemplate();
        Command(screens.listWindow, IDCANCEL);
    });
    front_.Run([] { Command(screens.startWindow, IDCANCEL); });
    EXPECT_EQ(RunProgram(), 0);
    // With nothing highlighted LB_GETCURSEL answers LB_ERR, which is -1, and that value ends up as
    // the selected row.
    EXPECT_EQ(selectedAfterTap, -1);
    EXPECT_EQ(topAfterTap, IDD_LIST);
    EXPECT_EQ(selectedAfterEnter, -1);
    EXPECT_EQ(topAfterEnter, IDD_LIST);
}

TEST_F(NestedScreensTest, HighlightShowsTheRowsNumberUnsignedAndItsAuthor) {
    std::u16string number, author;
    int selected = 0;
    front_.Run([] { Command(screens.startWindow, IDC_START_BUTTON); });
    front_.Run([&] {
        FillList(2);
        // The number is shown as an unsigned 32-bit value: 4294967296 - 7 = 4294967289.
        board.rowNumbers[1] = -7;
        std::strcpy(board.rowAuthors[1], "\xB0\xA1 kim");  // "가 kim"
        HWND list = GetDlgItem(screens.listWindow, IDC_LIST_ROWS);
        SendMessageW(list, LB_SETCURSEL, 1, 0);
        // Sent by hand, because a highlight set with LB_SETCURSEL does not notify the parent.
        SendMessageW(screens.listWindow, WM_COMMAND, MAKEWPARAM(IDC_LIST_ROWS, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
        number = TextOfWindow(GetDlgItem(screens.listWindow, IDC_ROW_NUMBER));
        author = TextOfWindow(GetDlgItem(screens.listWindow, IDC_ROW_AUTHOR));
        selected = board.selectedRow;
        Command(screens.listWindow, IDM_LEAVE);
        Command(screens.startWindow, IDOK);
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(number, u"4294967289");
    EXPECT_EQ(author, u"가 kim");
}

TEST_F(NestedScreensTest, EveryScreenDestroysItsOwnSoftKeyBar) {
    HWND startBar = nullptr, listBar = nullptr, postBar = nullptr;
    // Both start as true, so that false at the end must have been measured by a step.
    bool listBarAfter = true, postBarAfter = true;
    front_.Run([] { Command(screens.startWindow, IDC_START_BUTTON); });
    front_.Run([] {
        FillList(1);
        SendMessageW(GetDlgItem(screens.listWindow, IDC_LIST_ROWS), LB_SETCURSEL, 0, 0);
        Command(screens.listWindow, IDC_LIST_ROWS, LBN_DBLCLK);
    });
    front_.Run([&] {
        // All three bars exist together only while the post screen is open, so their handles are
        // taken here. Each of the two inner bars is then looked at from the screen below, once its
        // own screen has closed.
        startBar = screens.startMenuBar;
        listBar = screens.listMenuBar;
        postBar = screens.postMenuBar;
        Command(screens.postWindow, IDOK);
    });
    front_.Run([&] {
        postBarAfter = IsWindow(postBar) != FALSE;
        Command(screens.listWindow, IDC_BACK_BUTTON);  // not a list screen command
        Command(screens.listWindow, IDCANCEL);
    });
    front_.Run([&] {
        listBarAfter = IsWindow(listBar) != FALSE;
        // A notification code other than 0 goes with the command here, and the start screen still
        // closes.
        Command(screens.startWindow, IDM_LEAVE, 3);
    });
    EXPECT_EQ(RunProgram(), 0);
    ASSERT_NE(startBar, nullptr);
    ASSERT_NE(listBar, nullptr);
    ASSERT_NE(postBar, nullptr);
    EXPECT_FALSE(postBarAfter);
    EXPECT_FALSE(listBarAfter);
    EXPECT_FALSE(IsWindow(startBar));
}

// The program's resources without their menus: the shell cannot make a soft-key bar.
std::vector<ResourceEntry> WithoutMenus() {
    std::vector<ResourceEntry> table;
    for (const ResourceEntry* entry = programResources; entry->data != nullptr; ++entry)
        if (entry->type != RT_MENU) table.push_back(*entry);
    // Readers of the table stop at the entry with null data, so the copy needs its own end entry.
    // The other entries still point at the program's resource data.
    table.push_back(ResourceEntry{nullptr, nullptr, 0, nullptr, 0});
    return table;
}

TEST_F(NestedScreensTest, WithoutSoftKeyBarsTheButtonsStillOpenAndClose) {
    std::vector<ResourceEntry> table = WithoutMenus();
    SetResourceTable(table.data());
    // A handle that is not null, so the checks for null fail unless the step below has read the
    // real fields.
    HWND startBar = reinterpret_cast<HWND>(1), listBar = reinterpret_cast<HWND>(1);
    int top = 0;
    front_.Run([] {
        SetDlgItemTextW(screens.startWindow, IDC_BOARD_ID, u"dogs");
        Command(screens.startWindow, IDC_START_BUTTON);
    });
    front_.Run([&] {
        startBar = screens.startMenuBar;
        listBar = screens.listMenuBar;
        top = TopTemplate();
        Command(screens.listWindow, IDOK);
    });
    front_.Run([] { Command(screens.startWindow, IDOK); });
    int status = RunProgram();
    // The replacement table is local to this test, so it is taken out again as soon as the program
    // has ended and before any check.
    SetResourceTable(nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(startBar, nullptr);
    EXPECT_EQ(listBar, nullptr);
    EXPECT_EQ(top, IDD_LIST);
    EXPECT_STREQ(board.boardId, "dogs");
}

// A board ID on the command line is in box 1025 when the start screen runs and
// opens its list at once, as the left soft key would, with no key pressed.
TEST_F(NestedScreensTest, ABoardOnTheCommandLineOpensItsListWithoutAKey) {
    int topInside = 0, topAfter = 0;
    std::u16string boxInside;
    front_.Run([&] {
        topInside = TopTemplate();
        WCHAR text[100] = {};
        GetDlgItemTextW(screens.startWindow, IDC_BOARD_ID, text, 100);
        boxInside = text;
        Command(screens.listWindow, IDM_LEAVE);
    });
    front_.Run([&] {
        topAfter = TopTemplate();
        Command(screens.startWindow, IDOK);
    });
    // The quotes keep the blank inside one argument and do not become part of the board ID. The
    // ampersand must reach the box as it is, not as a mnemonic mark.
    EXPECT_EQ(RunProgram(u"\"a&b c\""), 0);
    EXPECT_EQ(topInside, IDD_LIST);
    EXPECT_EQ(boxInside, u"a&b c");
    EXPECT_STREQ(board.boardId, "a&b c");
    EXPECT_EQ(topAfter, IDD_START) << "the list opened once";
}

TEST_F(NestedScreensTest, AnEmptyCommandLineOpensNothing) {
    int top = 0;
    front_.Run([&] {
        top = TopTemplate();
        Command(screens.startWindow, IDOK);
    });
    EXPECT_EQ(RunProgram(u""), 0);
    EXPECT_EQ(top, IDD_START);
}

}  // namespace
