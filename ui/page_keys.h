// The list's page keys: characters a reader of text pages reaches for to turn
// pages, "[" or "<" for the previous page and "]" or ">" for the next. Each
// presses the screen's own button ("<" IDC_PREVIOUS_PAGE, ">" IDC_NEXT_PAGE),
// so that the button's command decides what happens.
#pragma once

#include <windows.h>

// What the subclassed list box of screen owner does with message: true when it
// was a page key's character (WM_CHAR), the button's click then told to owner
// as the button tells it; the list box's own procedure then never sees it.
bool TakePageKey(HWND owner, UINT message, WPARAM wParam);
