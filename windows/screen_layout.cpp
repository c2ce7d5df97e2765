// The desktop's frame and layout of a screen, as arithmetic.
#include "windows/screen_layout.h"

#include <algorithm>
#include <utility>

namespace {

// value * to / from, rounded to the nearest whole number (halves away from zero).
LONG Scaled(LONG value, LONG from, LONG to) {
    long long product = static_cast<long long>(value) * to;
    long long half = from / 2;
    return static_cast<LONG>(product >= 0 ? (product + half) / from : (product - half) / from);
}

}  // namespace

DWORD DesktopScreenStyle(DWORD templateStyle) {
    return (templateStyle & ~static_cast<DWORD>(DS_CONTROL)) | WS_CAPTION | WS_SYSMENU;
}

RECT ScaleRect(const RECT& rect, LONG fromWidth, LONG fromHeight, LONG toWidth, LONG toHeight) {
    if (fromWidth <= 0 || fromHeight <= 0) return rect;
    RECT scaled;
    scaled.left = Scaled(rect.left, fromWidth, toWidth);
    scaled.right = Scaled(rect.right, fromWidth, toWidth);
    scaled.top = Scaled(rect.top, fromHeight, toHeight);
    scaled.bottom = Scaled(rect.bottom, fromHeight, toHeight);
    return scaled;
}

LONG WidthToFit(LONG templateWidth, LONG left, LONG textWidth) {
    // Scaled by s = width / templateWidth the line has width - 2 * left * s for
    // its text: width * (templateWidth - 2 * left) / templateWidth >= textWidth.
    LONG room = templateWidth - 2 * left;
    if (room <= 0) return templateWidth;
    long long needed = (static_cast<long long>(textWidth) * templateWidth + room - 1) / room;
    return needed > templateWidth ? static_cast<LONG>(needed) : templateWidth;
}

LONG WholeRowsHeight(LONG height, LONG frame, LONG rowHeight) {
    if (rowHeight <= 0) return height;
    LONG rows = (height - frame) / rowHeight;
    if (rows < 1) rows = 1;
    return rows * rowHeight + frame;
}

LONG ShrinkY(LONG y, const RECT* covered, int coveredCount, LONG fromHeight, LONG toHeight) {
    if (fromHeight <= 0) return y;
    // The covered bands within the box, merged: the covered length up to y and in all.
    std::pair<LONG, LONG> bands[kMostCoveringControls];
    int bandCount = 0;
    for (int i = 0; i < coveredCount && i < kMostCoveringControls; ++i) {
        LONG top = std::max<LONG>(covered[i].top, 0);
        LONG bottom = std::min<LONG>(covered[i].bottom, fromHeight);
        if (bottom > top) bands[bandCount++] = {top, bottom};
    }
    std::sort(bands, bands + bandCount);
    LONG coveredAll = 0;
    LONG coveredToY = 0;
    LONG reach = 0;  // the bottom of the bands so far
    for (int i = 0; i < bandCount; ++i) {
        const auto& [top, bottom] = bands[i];
        LONG from = std::max(top, reach);
        if (bottom <= from) continue;
        coveredAll += bottom - from;
        coveredToY += std::max<LONG>(0, std::min(bottom, y) - from);
        reach = bottom;
    }
    LONG freeAll = fromHeight - coveredAll;
    LONG excess = fromHeight - toHeight;
    if (excess <= 0 || excess > freeAll) return Scaled(y, fromHeight, toHeight);
    LONG freeToY = std::min(y, fromHeight) - coveredToY;
    return coveredToY + Scaled(freeToY, freeAll, freeAll - excess) + std::max<LONG>(0, y - fromHeight);
}
