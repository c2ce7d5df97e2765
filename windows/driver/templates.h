// The program's dialog templates as its .exe holds them, read from the file as
// data: which template a live screen was made from, and its controls in
// template order.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct DialogTemplateInfo {
    int number = 0;              // the template's resource number
    std::vector<WORD> controls;  // the controls' numbers in template order (0xFFFF for -1)
    std::vector<BYTE> menu;      // the screen's soft-key menu resource (MENUTEMPLATE), or empty
};

// The dialog templates of the executable at path, each with the menu resource
// its screen builds its soft keys from (the pairs of ui/resources/resource.h);
// empty when the file cannot be read.
std::vector<DialogTemplateInfo> ReadDialogTemplates(const std::wstring& path);

// The template numbered number, or null.
const DialogTemplateInfo* FindTemplate(const std::vector<DialogTemplateInfo>& templates, int number);

// The number of the template in templates whose controls are the children of
// screen in that order (or, failing that, the one whose numbered controls the
// screen all has); 0 when none fits.
int TemplateOfScreen(const std::vector<DialogTemplateInfo>& templates, HWND screen);
