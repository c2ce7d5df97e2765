// Enter for the subclassed board ID box and list box: the screens act on Enter in
// the control itself, never as a click of a default button.
#pragma once

#include <windows.h>

// code: a control's own answer to WM_GETDLGCODE; lParam: the message asked about
// (a MSG, or null). Returns code with DLGC_WANTALLKEYS added when that message is
// Enter going down, so a dialog manager that asks before taking Enter for the
// default button hands the key to the control; any other key keeps code as it is
// (Tab and Escape stay the dialog manager's).
LRESULT WantEnterKey(LRESULT code, LPARAM lParam);

// Whether board ID box 1025's own procedure gets the Enter key that opened the
// board. The handheld's edit control does nothing with it. The desktop's
// single-line edit control, inside a dialog, passes Enter on to the default push
// button, the start button here, which would open the board a second time; so on
// the desktop the key stops at the subclass procedure.
#if defined(_WIN32) && !defined(_WIN32_WCE)
constexpr bool kBoardIdBoxTakesEnter = false;
#else
constexpr bool kBoardIdBoxTakesEnter = true;
#endif
