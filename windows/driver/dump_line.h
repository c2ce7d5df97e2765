// The script mode's dump: the program's top screen as one JSON line, in the
// shape the headless program prints (platform/front/headless/dump.cpp).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "windows/driver/program.h"
#include "windows/driver/templates.h"

// The texts of the items of menu bar (or popup) menu, in order; empty for none.
// Each item's command number (its submenu's items when it opens one) in *commands
// and its submenu (or null) in *submenus, when given.
std::vector<std::wstring> MenuItems(HMENU menu, std::vector<UINT>* commands = nullptr,
                                    std::vector<HMENU>* submenus = nullptr);

// The menu bar of screen: its live menu when this process can read it, else
// (Wine keeps a menu's items in the process that made it) the menu resource
// the screen's template goes with, read from the program's file; null when the
// screen has no menu bar. Destroy a result with DestroyMenu when *own is set.
HMENU MenuBarOf(HWND screen, const std::vector<DialogTemplateInfo>& templates, bool* own);

// The top screen of program as one JSON line (no line feed): its template number
// (from templates), caption, focused control, controls in template order with
// number, kind, visibility and text (a list box: selection and entries), and
// the texts of its menu bar's top items as the soft keys.
std::string DumpLine(const ProgramUnderTest& program, const std::vector<DialogTemplateInfo>& templates);
