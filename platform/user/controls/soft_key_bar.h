// The shell's soft-key bar: a top-level window owned by its dialog, with up to
// two keys (left, right) made from a menu's top-level items. A key that is a
// command sends WM_COMMAND with its number to the dialog; a popup key opens its
// menu, whose items do the same when chosen. Only the layer includes this.
#pragma once

#include <vector>

#include "common/menu_template.h"
#include "platform/user/view.h"
#include "platform/user/window.h"

// The bar's own messages (its class's range).
constexpr UINT SKB_PRESS = WM_USER + 1;   // wParam: the key, 0 left, 1 right
constexpr UINT SKB_CHOOSE = WM_USER + 2;  // wParam: the item of the open menu, from 0
constexpr UINT SKB_CLOSE = WM_USER + 3;   // closes the open menu

// Makes a bar for dialog from a menu's top-level items (empty: a bar without keys).
HWND CreateSoftKeyBar(HWND dialog, const std::vector<MenuItemDescription>& items, bool visible);

// Whether bar has a menu open.
bool SoftKeyBarMenuIsOpen(HWND bar);

// Fills view from bar; false for another window.
bool DescribeSoftKeyBar(HWND bar, SoftKeyBarView* view);
