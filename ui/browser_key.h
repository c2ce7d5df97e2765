// The browser key of the list and post screens: Ctrl+O opens the page the screen
// shows (the list page, the post) in the user's browser.
#pragma once

#include <windows.h>

// What a subclassed control of a screen does with message: true when it was the
// browser key (Ctrl+O going down: buildPath makes the request path of the page
// shown, which is then opened), or the character Ctrl+O types; the control's
// own procedure then never sees it.
bool TakeBrowserKey(HWND owner, UINT message, WPARAM wParam, void (*buildPath)());
