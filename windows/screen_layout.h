// The desktop's frame and layout of a screen as plain arithmetic over its dialog
// template's style and its rectangles, with no window calls: the style that makes
// a screen a window of its own, and how the template's rectangles are scaled to
// the display.
#pragma once

#include <windows.h>

// The style of a screen on the desktop, from its template's: a top-level window
// with a caption, a frame and a close box (WS_CAPTION, WS_SYSMENU). DS_CONTROL goes:
// it makes a dialog a part of the window beneath it, which the desktop's dialog
// manager takes literally (it drops the caption and the system menu, and lets the
// owner's dialog keys reach into the screen and the screen's reach the owner).
// Every other bit stays.
DWORD DesktopScreenStyle(DWORD templateStyle);

// rect, given in a box of fromWidth x fromHeight, in a box of toWidth x toHeight:
// each edge scaled and rounded to the nearest pixel, so neighbours stay neighbours.
// A box of no width or height leaves rect as it is.
RECT ScaleRect(const RECT& rect, LONG fromWidth, LONG fromHeight, LONG toWidth, LONG toHeight);

// The least display width, at least templateWidth, at which a left-aligned text
// textWidth wide fits in its line when the screen's rectangles are scaled from
// templateWidth to that width: the line starts at left (in the template's
// pixels) and keeps as much room right of the text as left of it. A line whose
// margins leave it no room asks for nothing more than templateWidth.
LONG WidthToFit(LONG templateWidth, LONG left, LONG textWidth);

// The height of a list box that shows only whole rows: height less its part
// beyond frame (the border, not rows) rounded down to a whole number of rows of
// rowHeight, at least one row. A row height of 0 or less leaves height as it is.
LONG WholeRowsHeight(LONG height, LONG frame, LONG rowHeight);

enum {
    kMostCoveringControls = 64,  // the controls ShrinkY counts as covering; a template of ours has 12 at most
};

// y of a template's box fromHeight high in a lower box toHeight high, the bands
// that no control covers (covered: coveredCount rectangles of controls, in the
// box; the first kMostCoveringControls count) taking all of the difference: each
// control keeps its height and its place in the order, the empty bands shrink in
// proportion. When the empty bands are fewer pixels than the difference, every y
// is scaled alike (as ScaleRect does).
LONG ShrinkY(LONG y, const RECT* covered, int coveredCount, LONG fromHeight, LONG toHeight);
