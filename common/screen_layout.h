// The desktop's frame and layout of a screen as plain arithmetic over its dialog
// template's style and its rectangles, with no window calls: the style that makes
// a screen a window of its own, and how the template's rectangles are scaled to
// the display.
#pragma once

#include <windows.h>

// The style of a screen on the desktop, from its template's: a top-level window
// with a caption, a sizing frame, a minimize and a maximize box and a close box
// (WS_CAPTION, WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX, WS_SYSMENU; for a
// top-level window the last two boxes' bits are those that a control's
// WS_GROUP and WS_TABSTOP have). DS_CONTROL goes:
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

// A control of a screen laid out at the display's size: its rectangle in the
// client area, and whether it is a button (which keeps its size).
struct LaidControl {
    RECT rect;
    bool button;
};

// The rectangles of count controls laid out for a client area baseWidth wide
// (laid), in a client area addedWidth wider and addedHeight higher (grown; a
// negative difference counts as none). The control at grower (the list box,
// the post's box; -1: none) takes the added height, and those below it move down
// by it. Across, the others go by rows (controls whose heights overlap, the
// grower apart): a row whose last control reaches the right edge (within a
// tenth of the width) and is no button widens that control by the added width
// (a title, a status line, a field); a row as far from one edge as from the
// other (within a tenth) moves by half of it, staying centred; any other row
// stays. The grower widens when it reaches the right edge.
void GrowLayout(const LaidControl* laid, int count, int grower, LONG baseWidth, LONG addedWidth, LONG addedHeight,
                RECT* grown);
