// What the three screens share: their record, their run, their bar, their close, Enter.
#include "ui/screens.h"

#include <aygshell.h>

ScreenState screens = {};

void ResetScreenState() { screens = {}; }

namespace {

enum {
    kMenuBarInfoSize = 36,  // the size of SHMENUBARINFO on the device
};

}  // namespace

void RunDialog(int templateId, HWND owner, DLGPROC procedure) {
    // Each step needs the handle from the one before, and a null at any of them returns before a
    // window is made.
    HRSRC found = FindResourceW(screens.instance, MAKEINTRESOURCEW(templateId), RT_DIALOG);
    if (found == nullptr) return;
    HGLOBAL loaded = LoadResource(screens.instance, found);
    if (loaded == nullptr) return;
    LPCDLGTEMPLATEW dialogTemplate = static_cast<LPCDLGTEMPLATEW>(LockResource(loaded));
    if (dialogTemplate == nullptr) return;
    // The size goes along because RunDesktopScreen copies the whole template before it changes the
    // style.
    if constexpr (kDesktopWindows) {
        RunDesktopScreen(dialogTemplate, SizeofResource(screens.instance, found), owner, procedure);
        return;
    }
    DialogBoxIndirectParamW(screens.instance, dialogTemplate, owner, procedure, 0);
}

HWND CreateScreenMenuBar(HWND dialog, UINT menuId) {
    SHMENUBARINFO info = {};
    info.cbSize = kMenuBarInfoSize;
    info.hwndParent = dialog;
    info.dwFlags = SHCMBF_HMENU;
    info.nToolBarId = menuId;
    info.hInstRes = screens.instance;
    if (!SHCreateMenuBar(&info)) return nullptr;
    return info.hwndMB;
}

void DestroyScreenMenuBar(HWND bar) {
    if (bar != nullptr) DestroyWindow(bar);
}

void CloseScreen(HWND dialog) {
    if (kDesktopWindows) {
        EndDialog(dialog, 0);
        return;
    }
    DestroyWindow(dialog);
}

LRESULT WantEnterKey(LRESULT code, LPARAM lParam) {
    const MSG* asked = reinterpret_cast<const MSG*>(lParam);
    // A null asked means the query is about no particular key. The flag is ORed in, so the
    // control's own answer bits survive.
    if (asked != nullptr && asked->message == WM_KEYDOWN && asked->wParam == VK_RETURN) return code | DLGC_WANTALLKEYS;
    return code;
}
