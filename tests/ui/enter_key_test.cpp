// The subclassed board ID box and list box ask the dialog manager for Enter going
// down, and for nothing else: Tab and Escape stay the dialog manager's.
#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include "ui/screens.h"

namespace {

constexpr LRESULT kEditCode = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;  // a single-line edit's answer

struct EnterKeyCase {
    const char* name;
    bool hasMessage;   // false: WM_GETDLGCODE asked with no message
    UINT message;
    WPARAM key;
    LRESULT code;      // the control's own answer
    LRESULT answer;
};

const EnterKeyCase kCases[] = {
    {"EnterGoingDownIsAskedFor", true, WM_KEYDOWN, VK_RETURN, kEditCode, kEditCode | DLGC_WANTALLKEYS},
    {"EnterOfAListBoxIsAskedFor", true, WM_KEYDOWN, VK_RETURN, DLGC_WANTARROWS | DLGC_WANTCHARS,
     DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS},
    {"TabStaysTheDialogManagers", true, WM_KEYDOWN, VK_TAB, kEditCode, kEditCode},
    {"EscapeStaysTheDialogManagers", true, WM_KEYDOWN, VK_ESCAPE, kEditCode, kEditCode},
    {"EnterAsACharacterKeepsTheAnswer", true, WM_CHAR, VK_RETURN, kEditCode, kEditCode},
    {"EnterGoingUpKeepsTheAnswer", true, WM_KEYUP, VK_RETURN, kEditCode, kEditCode},
    {"NoMessageKeepsTheAnswer", false, 0, 0, kEditCode, kEditCode},
    {"AControlWantingAllKeysKeepsItsAnswer", true, WM_KEYDOWN, VK_RETURN, DLGC_WANTALLKEYS, DLGC_WANTALLKEYS},
};

class WantEnterKeyTest : public ::testing::TestWithParam<EnterKeyCase> {};

TEST_P(WantEnterKeyTest, AddsAllKeysForEnterOnly) {
    const EnterKeyCase& c = GetParam();
    MSG asked = {};
    asked.message = c.message;
    asked.wParam = c.key;
    LPARAM lParam = c.hasMessage ? reinterpret_cast<LPARAM>(&asked) : 0;
    EXPECT_EQ(WantEnterKey(c.code, lParam), c.answer);
}

INSTANTIATE_TEST_SUITE_P(Asked, WantEnterKeyTest, ::testing::ValuesIn(kCases), CaseName());

}  // namespace
