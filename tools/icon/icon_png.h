// One image of an .ico file as a PNG file, for the desktop's icon theme: the
// 32-bit image of the size asked for, its alpha kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace icon {

// The PNG of the 32-bit, size by size image in ico; empty, with why set, when
// the file holds no such image or is not an icon file.
std::vector<std::uint8_t> PngOfIconImage(const std::vector<std::uint8_t>& ico, int size, std::string* why);

}  // namespace icon
