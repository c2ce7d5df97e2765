// The one switch for desktop-only behaviour: true when the program is built for
// desktop Windows, whose system services, dialog manager and controls differ
// from the handheld's where a note beside each use says so; false on the
// handheld and on Linux.
#pragma once

#if defined(_WIN32) && !defined(_WIN32_WCE)
constexpr bool kDesktopWindows = true;
#else
constexpr bool kDesktopWindows = false;
#endif
