/*
 * Finds, loads and locks the template, then blocks in the dialog's own message loop.
 */
#include "ui/dialog_run.h"

#include "board/board_state.h"

void RunDialog(int templateId, HWND owner, DLGPROC procedure) {
    HRSRC found = FindResourceW(board.instance, MAKEINTRESOURCEW(templateId), RT_DIALOG);
    if (found == nullptr) return;
    HGLOBAL loaded = LoadResource(board.instance, found);
    if (loaded == nullptr) return;
    // The pointer stays valid while the module is loaded, so nothing is unlocked or freed.
    LPCDLGTEMPLATEW dialogTemplate = static_cast<LPCDLGTEMPLATEW>(LockResource(loaded));
    if (dialogTemplate == nullptr) return;
    DialogBoxIndirectParamW(board.instance, dialogTemplate, owner, procedure, 0);
}
