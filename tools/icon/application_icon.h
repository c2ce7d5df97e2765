// The application icon, drawn by program: a speech bubble holding three lines of
// text. The same bytes every time, so the icon file in ui/resources/ can be
// checked against it.
#pragma once

#include <cstdint>
#include <vector>

namespace icon {

// An .ico file with eight images, in this order: 32x32 and 16x16 at 4 bits per
// pixel; 48x48, 32x32 and 16x16 at 8; 48x48, 32x32 and 16x16 at 32 (with alpha).
std::vector<std::uint8_t> ApplicationIconFile();

}  // namespace icon
