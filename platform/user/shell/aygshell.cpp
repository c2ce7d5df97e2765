// The Windows Mobile shell's calls: the extra controls (nothing to prepare here)
// and the soft-key bar built from a menu resource.
#include <aygshell.h>

#include "platform/user/controls/soft_key_bar.h"

BOOL SHInitExtraControls() { return TRUE; }

// Builds the bar from info. The record's size is not checked: the program fills
// it as on the 32-bit device (36 bytes), smaller than the record is here.
BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
    if (info == nullptr || !IsWindow(info->hwndParent)) return FALSE;
    std::vector<MenuItemDescription> items;
    if ((info->dwFlags & SHCMBF_HMENU) != 0) {
        HRSRC resource = FindResourceW(info->hInstRes, MAKEINTRESOURCEW(info->nToolBarId), RT_MENU);
        if (resource == nullptr) return FALSE;
        const void* data = LoadResource(info->hInstRes, resource);
        if (!ReadMenuTemplate(data, SizeofResource(info->hInstRes, resource), &items)) return FALSE;
    } else if ((info->dwFlags & SHCMBF_EMPTYBAR) == 0) {
        return FALSE;  // toolbar resources are not supported
    }
    HWND bar = CreateSoftKeyBar(info->hwndParent, items, (info->dwFlags & SHCMBF_HIDDEN) == 0);
    if (bar == nullptr) return FALSE;
    info->hwndMB = bar;
    return TRUE;
}
