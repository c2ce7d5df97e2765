// Menu templates in the binary layout of an RT_MENU resource: the one reader and
// the one writer of that layout (the window core, the resource compiler, tests).
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct MenuItemDescription {
    WORD flags = 0;  // MF_POPUP, MF_GRAYED, MF_SEPARATOR, ... (MF_END dropped)
    WORD id = 0;     // 0 for a popup, which has no number
    std::u16string text;
    std::vector<MenuItemDescription> items;  // a popup's own items
};

// Reads a MENUITEMTEMPLATEHEADER (version 0) and the items after it (offset
// bytes after the header): an item is its flags, its number unless MF_POPUP, and
// its text; a popup's items follow it, and MF_END marks the last item of each
// level. Returns false for a template that runs past size, nests too deep or is
// in the extended layout.
bool ReadMenuTemplate(const void* data, std::size_t size, std::vector<MenuItemDescription>* items);

// The template of items, in the layout ReadMenuTemplate reads: the header
// (version 0, then offset: zero bytes left between it and the items), each item's
// flags with MF_END on the last of its level, its number unless MF_POPUP, its text,
// and a popup's items after it.
std::vector<std::uint8_t> WriteMenuTemplate(const std::vector<MenuItemDescription>& items, WORD offset = 0);
