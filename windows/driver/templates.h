// The program's dialog templates as its .exe holds them, found in the file as
// data and read by the system's dialog manager: which template a live screen
// was made from, and its controls in template order.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// A soft key as the desktop shows it: a top item of the screen's menu bar.
struct SoftKey {
    std::wstring label;
    UINT command = 0;         // the command it sends, when it opens no menu
    bool opensMenu = false;
    std::vector<UINT> menu;   // the commands of the menu it opens, in order
};

struct DialogTemplateInfo {
    int number = 0;                // the template's resource number
    std::vector<WORD> controls;    // the controls' numbers in template order (0xFFFF for -1)
    std::vector<SoftKey> softKeys; // the menu resource its screen builds its soft keys from
};

// The dialog templates of the executable at path, each with the soft keys of the
// menu resource its screen builds them from (the pairs of ui/resources/resource.h);
// empty when the file cannot be read.
std::vector<DialogTemplateInfo> ReadDialogTemplates(const std::wstring& path);

// The soft keys of menu bar menu (none for a null menu or one with no items).
std::vector<SoftKey> SoftKeysOfMenu(HMENU menu);

// The soft keys screen shows: its live menu bar when this process can read it,
// else (Wine keeps a menu's items in the process that made it) those of the
// menu resource its template info goes with (none when info is null).
std::vector<SoftKey> SoftKeysOf(HWND screen, const DialogTemplateInfo* info);

// The template numbered number, or null.
const DialogTemplateInfo* FindTemplate(const std::vector<DialogTemplateInfo>& templates, int number);

// The number of the template in templates whose controls are the children of
// screen in that order (or, failing that, the one whose numbered controls the
// screen all has); 0 when none fits.
int TemplateOfScreen(const std::vector<DialogTemplateInfo>& templates, HWND screen);
