// pqv-windows-driver --script PROGRAM: runs PROGRAM (the desktop build of the
// reader) and drives it from outside its process with the headless program's
// script, read from standard input, printing the same JSON screen lines
// (front/headless/headless.h has the verbs). The desktop's own:
//   wait       real time: until no load runs (the title bar says when one does),
//              the program's thread takes messages at once and the screen line has
//              stayed the same for a quiet period (the screens load from a 100 ms
//              timer)
//   type       each UTF-16 unit posted as WM_CHAR to the control with the focus
//   key NAME   a real key press (SendInput) to the program, its screen brought
//              to the foreground first; SHIFT+TAB holds Shift down, CTRL+O Control
//   softkey    the top screen's menu bar, which stands for the soft keys on the
//              desktop: item 0 or 1; a popup item opens its menu for `menu N`, a
//              command item posts its WM_COMMAND
//   menu N     posts the WM_COMMAND of item N of the menu opened by softkey
//   command    posts WM_COMMAND to the top screen
//   select, dblclick  mouse messages posted at the entry's place in the list box
//   focus      SetFocus from the program's input state (AttachThreadInput)
//   set        WM_SETTEXT
//   trace      not reported on the desktop (noted once on standard error)
//   close      the desktop's own: the close box, WM_SYSCOMMAND SC_CLOSE posted to
//              the top screen as its title bar sends it
//   loading    the desktop's own: waits until a load runs, checks that the title
//              bar has room for the whole caption (the hint at its end), then for a second
//              sends the screen WM_NULL every 100 ms, each to be answered within
//              200 ms (the times and what the screen showed on standard error)
//   loaded MS  the desktop's own: waits until the load has ended, at most MS ms
//   mark       the desktop's own: notes the program's threads and TCP connections
//   rested MS  the desktop's own: waits until the program holds no more threads
//              and connections than at the mark, at most MS ms (the counts on
//              standard error)
// The WinINet proxy of the user's Internet settings is set from http_proxy
// ("http://HOST:PORT") before the program starts. Exit status as the headless
// program's: 2 after a line that is not a command, 3 when input ended with a
// screen still open (the program is then ended), else the program's exit code;
// 4 when the program could not be started; 5 when `loading`, `loaded`, `mark` or
// `rested` failed.
#pragma once

#include <string>

// The script mode's own exit statuses, beside the program's exit code: the
// first two the headless program's (front/headless/headless.h).
enum ScriptExit {
    kScriptExitBadLine = 2,      // a line that is not a command
    kScriptExitScreenOpen = 3,   // input ended with a screen still open (the program is then ended)
    kScriptExitNotStarted = 4,   // the program could not be started
    kScriptExitCheckFailed = 5,  // loading, loaded, mark or rested failed
};

int RunScript(const std::wstring& program);
