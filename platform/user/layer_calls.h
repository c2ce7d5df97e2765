// The calls a front end makes into the layer, one declared set: the other way
// from the table the layer calls a front end by (front_end.h, which has its
// InstallFrontEnd too), as a terminal program's back end is to its front end.
// What a front end reads to draw is view.h's, which sends nothing; what it
// changes or asks of the layer beyond the input it hands over is here.
#pragma once

#include <windows.h>

#include <cstdint>

// The program's one module, handed to WinMain as its instance.
HINSTANCE ProgramInstance();

// Destroys every window (and frees every window record) and forgets every modal
// run, timer, queued message, the quit request, the focus and the standard
// output the console holds: the window system as at start, after a program ran
// (and for tests). The front end and the resource table stay as they are.
void ResetWindowSystem();

// What a front end's wait for input wakes for beside its input: the time (of
// sys.nowMilliseconds) at which the layer wants to be asked again, UINT64_MAX
// for none, and a descriptor that becomes readable when the layer has work
// (the network changed), -1 for none. The front end asks before each wait
// (inputCame: input came since it last asked) and again at that time or when
// the descriptor is readable; the layer's parts that wait (the HTTP layer's
// connection opened ahead, its network watch) answer through it
// (input_wait.h).
struct LayerWait {
    std::uint64_t callAgainAt;
    int descriptor;
};
LayerWait LayerWaitForInput(bool inputCame);

// The cells the front end shows a control in, when its layout scales the
// dialog (0, 0: the rect on the grid again). List boxes and edits then page,
// wrap and scroll by those rows and columns, and a tap's dialog units map onto
// them in proportion. A change is sent to the control as WM_SIZE (lParam:
// columns, rows).
void SetShownCells(HWND window, int columns, int rows);

// The cells an East Asian ambiguous character takes, 1 (the default) or 2: the
// front end sets it once at start, from what its terminal was measured to do.
void SetAmbiguousCells(int cells);

// Scrolls control by rows (down when positive), as a wheel does: a list box's
// first shown row, an edit's first shown line.
void ScrollShown(HWND control, int rows);
