// The dialog manager's own record of a dialog, and what the rest of the layer
// asks of it. Only the layer includes this.
#pragma once

#include <vector>

#include "platform/user/window.h"

struct DialogState {
    DLGPROC procedure = nullptr;
    int templateNumber = 0;     // the RT_DIALOG resource it came from; 0 when unknown
    LONG_PTR messageResult = 0; // DWLP_MSGRESULT
    int fontPointSize = 0;      // with DS_SETFONT
    bool ended = false;         // EndDialog was called
    INT_PTR result = 0;         // EndDialog's result
};

// The dialog manager's record of window; null when it is not a dialog it made.
DialogState* DialogOf(HWND window);

// The first control of dialog, in template order, that takes the focus by Tab:
// WS_TABSTOP, WS_VISIBLE in its own style, and enabled. Null when none does.
HWND FirstTabStop(HWND dialog);

// Whether window is a push button (plain or default).
bool IsPushButton(HWND window);

// The running modal dialogs that are alive and not ended, innermost last.
std::vector<HWND> ModalScreens();

// Builds a dialog and its controls from a template, owned by owner's top-level
// window, without WM_INITDIALOG yet; null when the template cannot be read or a
// control cannot be made.
HWND BuildDialog(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner, DLGPROC procedure);

// Sends WM_INITDIALOG with the first tab stop as wParam; when the procedure
// answers TRUE, that control gets the focus.
void InitializeDialog(HWND dialog, LPARAM initParam);

// Forgets every modal run, for ResetWindowSystem.
void ForgetModalRuns();
