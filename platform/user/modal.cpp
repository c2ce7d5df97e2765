// The modal run of a dialog: its owner disabled, its own message loop through the
// dialog manager, until EndDialog, the dialog's destruction or the quit message.
#include <algorithm>
#include <vector>

#include "platform/user/dialog.h"
#include "platform/user/internal.h"

namespace {

struct ModalRun {
    HWND dialog;
    bool ended = false;
    INT_PTR result = 0;
};

std::vector<ModalRun*> runs;

ModalRun* RunOf(HWND dialog) {
    for (ModalRun* run : runs)
        if (run->dialog == dialog) return run;
    return nullptr;
}

bool FocusIsWithin(HWND dialog) {
    HWND focus = GetFocus();
    return focus != nullptr && (focus == dialog || IsChild(dialog, focus));
}

}  // namespace

std::vector<HWND> ModalScreens() {
    std::vector<HWND> screens;
    for (ModalRun* run : runs)
        if (!run->ended && IsWindow(run->dialog)) screens.push_back(run->dialog);
    return screens;
}

void ForgetModalRuns() { runs.clear(); }

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                                DLGPROC procedure, LPARAM initParam) {
    HWND dialog = BuildDialog(instance, dialogTemplate, owner, procedure);
    if (dialog == nullptr) return -1;
    ModalRun run{dialog};
    runs.push_back(&run);
    HWND previousFocus = GetFocus();
    InitializeDialog(dialog, initParam);

    HWND ownerWindow = dialog->owner;
    bool disabledOwner = false;
    if (IsWindow(dialog) && !run.ended && IsWindowEnabled(ownerWindow)) {
        EnableWindow(ownerWindow, FALSE);
        disabledOwner = true;
    }
    if (IsWindow(dialog) && !run.ended) {
        // A dialog that set no focus of its own starts with none: keys then go
        // to it, and the first one gives the focus to its first tab stop.
        if (!FocusIsWithin(dialog)) SetFocus(nullptr);
        ShowWindow(dialog, SW_SHOW);
    }
    while (IsWindow(dialog) && !run.ended) {
        MSG message;
        if (!GetMessageW(&message, nullptr, 0, 0)) {
            // Ends this run and, posted again, every run beneath it.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        // Front ends deliver typed characters themselves, as WM_CHAR: nothing
        // is translated.
        if (!IsDialogMessageW(dialog, &message)) DispatchMessageW(&message);
    }
    INT_PTR result = run.ended ? run.result : 0;
    if (disabledOwner) EnableWindow(ownerWindow, TRUE);
    if (IsWindow(dialog)) DestroyWindow(dialog);
    runs.erase(std::remove(runs.begin(), runs.end(), &run), runs.end());
    if (IsWindow(previousFocus) && IsWindowEnabled(TopLevelOf(previousFocus))) SetFocus(previousFocus);
    return result;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    if (DialogOf(dialog) == nullptr) return FALSE;
    if (ModalRun* run = RunOf(dialog)) {
        run->ended = true;
        run->result = result;
    } else {
        dialog->dialog->ended = true;
        dialog->dialog->result = result;
        ShowWindow(dialog, SW_HIDE);
    }
    return TRUE;
}
