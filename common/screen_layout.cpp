// The desktop's frame and layout of a screen, as arithmetic.
#include "common/screen_layout.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// value * to / from, rounded to the nearest whole number (halves away from zero).
LONG Scaled(LONG value, LONG from, LONG to) {
    // The product needs 64 bits, as LONG has 32. Division cuts toward zero, so half is added above
    // zero and subtracted below: 7 from 240 to 320 gives (2240 + 120) / 240 = 9, and -7 gives -9.
    // from must be above zero, which the callers see to.
    long long product = static_cast<long long>(value) * to;
    long long half = from / 2;
    return static_cast<LONG>(product >= 0 ? (product + half) / from : (product - half) / from);
}

}  // namespace

DWORD DesktopScreenStyle(DWORD templateStyle) {
    return (templateStyle & ~static_cast<DWORD>(DS_CONTROL)) | WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX |
           WS_MAXIMIZEBOX | WS_SYSMENU;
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
    // Rounded up, so the text is not a pixel short. With templateWidth 240, left 10 and textWidth
    // 275, room is 220 and the result 300; there each margin scales to 12.5 and leaves 275.
    long long needed = (static_cast<long long>(textWidth) * templateWidth + room - 1) / room;
    return needed > templateWidth ? static_cast<LONG>(needed) : templateWidth;
}

LONG WholeRowsHeight(LONG height, LONG frame, LONG rowHeight) {
    if (rowHeight <= 0) return height;
    LONG rows = (height - frame) / rowHeight;
    // One row is kept even if the result is then higher than height: 10 with frame 2 and rows of
    // 15 gives 17, while 100 gives 6 rows and 92.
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
    // Sorting by top lets one pass merge overlaps: with reach at 40, a band from 30 to 50 adds
    // only 40 to 50, and one ending by 40 adds nothing.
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
    // Covered pixels above y count in full, free ones shrink. In a box of 100 going to 80 with
    // controls at 20-40 and 50-80, 50 free pixels become 30: y 50 gives 20 + 18 = 38 and y 80
    // gives 50 + 18 = 68, so the lower control is still 30 high. A y below the box keeps its
    // distance from the bottom edge.
    return coveredToY + Scaled(freeToY, freeAll, freeAll - excess) + std::max<LONG>(0, y - fromHeight);
}

namespace {

bool OverlapDown(const RECT& a, const RECT& b) { return a.top < b.bottom && b.top < a.bottom; }

void MoveAcross(RECT* rect, LONG by) {
    rect->left += by;
    rect->right += by;
}

}  // namespace

void GrowLayout(const LaidControl* laid, int count, int grower, LONG baseWidth, LONG addedWidth, LONG addedHeight,
                RECT* grown) {
    const LONG across = std::max<LONG>(addedWidth, 0);
    const LONG down = std::max<LONG>(addedHeight, 0);
    const LONG edge = baseWidth / 10;
    auto reachesRight = [&](const RECT& rect) { return baseWidth - rect.right <= edge; };
    // Decisions below read laid and changes go to grown, so a control already moved does not
    // affect how the next is judged.
    for (int i = 0; i < count; ++i) grown[i] = laid[i].rect;
    if (grower >= 0 && grower < count) {
        for (int i = 0; i < count; ++i) {
            if (i != grower && laid[i].rect.top >= laid[grower].rect.bottom) {
                grown[i].top += down;
                grown[i].bottom += down;
            }
        }
        grown[grower].bottom += down;
        if (reachesRight(laid[grower].rect)) grown[grower].right += across;
    }
    // Rows: each control takes the row of the first control before it whose
    // height overlaps its own, or of one that overlaps that, and so on.
    int row[kMostCoveringControls];
    const int counted = std::min(count, static_cast<int>(kMostCoveringControls));
    for (int i = 0; i < counted; ++i) row[i] = i;
    for (int i = 0; i < counted; ++i) {
        if (i == grower) continue;
        for (int j = 0; j < i; ++j) {
            if (j == grower || !OverlapDown(laid[i].rect, laid[j].rect)) continue;
            // The whole row of i is relabelled, which joins two rows that i bridges. With heights
            // 0-10, 20-30 and 5-25, control 2 first joins row 0, then all three become row 1. A
            // row's label stays the index of one of its members, which the row[first] != first
            // test relies on.
            const int from = row[i], to = row[j];
            for (int k = 0; k <= i; ++k)
                if (row[k] == from) row[k] = to;
        }
    }
    for (int first = 0; first < counted; ++first) {
        if (first == grower || row[first] != first) continue;
        LONG left = laid[first].rect.left, right = laid[first].rect.right;
        int last = first;  // the row's last control: the one reaching furthest right
        for (int i = 0; i < counted; ++i) {
            if (i == grower || row[i] != first) continue;
            left = std::min(left, laid[i].rect.left);
            if (laid[i].rect.right > right) {
                right = laid[i].rect.right;
                last = i;
            }
        }
        const RECT box = {left, 0, right, 0};
        // With baseWidth 240 the tolerance is 24. A row from 10 to 230 widens its last control or,
        // if that is a button, moves by half, as its margins are equal; one from 80 to 160 moves
        // by half; one from 10 to 100 stays.
        if (reachesRight(box) && !laid[last].button) {
            grown[last].right += across;
        } else if (std::abs(left - (baseWidth - right)) <= edge) {
            for (int i = 0; i < counted; ++i)
                if (i != grower && row[i] == first) MoveAcross(&grown[i], across / 2);
        }
    }
}
