// The binary layouts of resources, as the platform's loader reads them: dialogs
// and menus through the platform's own writers of their templates.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/rc/script.h"

namespace rc {

enum : std::uint16_t {
    kTypeIcon = 3,
    kTypeMenu = 4,
    kTypeDialog = 5,
    kTypeGroupIcon = 14,
};

// DLGTEMPLATE, then its menu, class, caption and font (DS_SETFONT in its style),
// then each DLGITEMTEMPLATE on a DWORD boundary with its class, text and a zero
// creation-data count.
std::vector<std::uint8_t> DialogTemplate(const Dialog& dialog);

// MENUITEMTEMPLATEHEADER (version 0, offset 0), then the items: MF_POPUP items
// without an identifier, MF_END on the last item of every level.
std::vector<std::uint8_t> MenuTemplate(const std::vector<MenuItem>& items);

// One image of an icon file.
struct IconImage {
    std::uint8_t width = 0, height = 0, colorCount = 0;
    std::uint16_t planes = 0, bitCount = 0;
    std::vector<std::uint8_t> data;
};

// Reads an .ico file's images; planes and bit count are taken from each image's
// BITMAPINFOHEADER. Throws ScriptError naming path when the file is malformed.
std::vector<IconImage> ReadIconFile(const std::vector<std::uint8_t>& file, const std::string& path);

// The RT_GROUP_ICON directory for images numbered firstId, firstId + 1, ...
std::vector<std::uint8_t> GroupIconDirectory(const std::vector<IconImage>& images, std::uint16_t firstId);

}  // namespace rc
