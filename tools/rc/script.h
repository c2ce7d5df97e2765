// The resources a script describes, in the subset of the resource language this
// program's script uses: LANGUAGE; DIALOG with STYLE, EXSTYLE, CAPTION, FONT and
// CONTROL statements; MENU with MENUITEM, MENUITEM SEPARATOR and POPUP; ICON;
// and resources of a type of the script's own holding 16- and 32-bit numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/rc/token.h"

namespace rc {

// A resource type or name: a 16-bit ordinal or an upper-case string.
struct ResourceId {
    bool isOrdinal = true;
    std::uint16_t ordinal = 0;
    std::u16string name;
};

struct DialogControl {
    std::u16string text;
    std::uint16_t id = 0;
    ResourceId windowClass;  // the four standard classes become their ordinals
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::int16_t x = 0, y = 0, width = 0, height = 0;
};

struct Dialog {
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::int16_t x = 0, y = 0, width = 0, height = 0;
    std::u16string caption;
    std::uint16_t pointSize = 0;
    std::u16string typeface;
    std::vector<DialogControl> controls;
};

struct MenuItem {
    bool popup = false;
    bool separator = false;
    std::u16string text;
    std::uint16_t id = 0;
    std::vector<MenuItem> items;  // a popup's own items
};

struct Resource {
    ResourceId type;
    ResourceId name;
    std::uint16_t language = 0;
    std::vector<std::uint8_t> data;  // in the layout the platform reads
};

// Parses the preprocessed tokens of a script and lays every resource out.
// locateFile finds a file the script names (an icon) and returns its path or "".
std::vector<Resource> ParseScript(const std::vector<Token>& tokens,
                                  std::string (*locateFile)(const std::string& file, void* context),
                                  void* context);

}  // namespace rc
