/*
 * Makes a dialog's soft-key bar from a menu resource in board.instance, and destroys it given the
 * window handle that the making returned.
 */
#include "ui/soft_key_bar.h"

#include <aygshell.h>

#include "board/board_state.h"

enum {
    kMenuBarInfoSize = 36,  // the size of SHMENUBARINFO on the device
};

HWND CreateSoftKeyBar(HWND dialog, UINT menuId) {
    SHMENUBARINFO info = {};
    info.cbSize = kMenuBarInfoSize;
    info.hwndParent = dialog;
    info.dwFlags = SHCMBF_HMENU;
    // SHCMBF_HMENU makes the shell read this as a menu resource.
    info.nToolBarId = menuId;
    info.hInstRes = board.instance;
    if (!SHCreateMenuBar(&info)) return nullptr;
    return info.hwndMB;
}

void DestroySoftKeyBar(HWND bar) {
    if (bar != nullptr) DestroyWindow(bar);
}
