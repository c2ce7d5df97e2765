// What the three screens share: their record (windows, soft-key bars, saved
// procedures), running a screen from its template, its soft-key bar, Enter in a
// subclassed control (the switch for desktop-only behaviour is board/desktop.h).
#pragma once

#include <windows.h>

#include "board/desktop.h"

enum {
    kBoardIdReadCount = 100,  // units read from board ID box IDC_BOARD_ID: 99 characters and the terminator
};

// The screens' windows as they open, their bars and the procedures their
// subclassed controls had (null while a screen has not opened); and the board ID
// the program was started with.
struct ScreenState {
    HINSTANCE instance;        // the program's module, which holds the resources
    HWND startWindow;
    HWND listWindow;
    HWND postWindow;
    HWND startMenuBar;
    HWND listMenuBar;
    HWND postMenuBar;
    WNDPROC startEditProc;     // board ID box IDC_BOARD_ID before subclassing
    WNDPROC listBoxProc;       // list box IDC_LIST_ROWS before subclassing
    WNDPROC postTextProc;      // text box IDC_POST_TEXT before subclassing
    WCHAR openingBoard[kBoardIdReadCount];  // the command line's board ID, as far as box
                                            // IDC_BOARD_ID is read, opened at start; or empty
};

// The one instance, zero-filled at start.
extern ScreenState screens;

// Puts screens back as the program starts with it (for the tests and
// benchmarks, which run many programs' worth in one process).
void ResetScreenState();

// Whether board ID box IDC_BOARD_ID's own procedure gets the Enter key that opened the
// board. The handheld's edit control does nothing with it. The desktop's
// single-line edit control, inside a dialog, passes Enter on to the default push
// button, the start button here, which would open the board a second time; so on
// the desktop the key stops at the subclass procedure.
constexpr bool kBoardIdBoxTakesEnter = !kDesktopWindows;

// Finds dialog template templateId (RT_DIALOG) among the program's resources,
// loads it and runs it modally under owner with procedure and initialisation
// value 0; returns when that screen has closed. A template that cannot be found
// or loaded is passed over, as if its screen had opened and closed again.
void RunDialog(int templateId, HWND owner, DLGPROC procedure);

// Desktop builds only (windows/desktop_screen.cpp; RunDialog calls it there and
// nowhere else): runs procedure on a copy of dialogTemplate (size bytes) made a
// top-level window with a caption, a frame and a close box, fitted to the
// display: the start screen sized to its texts and centred, every screen above
// it at its owner's place and size, its controls scaled to that. The desktop
// has no display of a handheld's size for a screen to fill.
void RunDesktopScreen(LPCDLGTEMPLATEW dialogTemplate, DWORD size, HWND owner, DLGPROC procedure);

// Builds the soft-key bar of dialog from menu resource menuId. Returns the bar's
// window, or null when the shell could not make it (the screen then has no soft keys).
HWND CreateScreenMenuBar(HWND dialog, UINT menuId);

// Destroys a bar made by CreateScreenMenuBar; a null bar is left alone.
void DestroyScreenMenuBar(HWND bar);

// Closes screen dialog on commands IDOK and IDCANCEL (on the desktop also Escape,
// the close box and Enter where no control takes it, which come as these). The
// handheld destroys the window, which ends the screen's modal run there. The
// desktop's dialog manager ends a modal run only on EndDialog: a destroyed
// screen would leave its run going and its owner disabled, the program stuck. So
// on the desktop the screen ends its dialog, which enables and activates the
// owner (the focus back where it was) and then destroys the window; WM_DESTROY
// comes as on the handheld, and on the start screen the program ends with 0.
void CloseScreen(HWND dialog);

// Enter for the subclassed board ID box and list box: the screens act on Enter in
// the control itself, never as a click of a default button. code: a control's own
// answer to WM_GETDLGCODE; lParam: the message asked about (a MSG, or null).
// Returns code with DLGC_WANTALLKEYS added when that message is Enter going down,
// so a dialog manager that asks before taking Enter for the default button hands
// the key to the control; any other key keeps code as it is (Tab and Escape stay
// the dialog manager's).
LRESULT WantEnterKey(LRESULT code, LPARAM lParam);
