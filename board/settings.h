// The program's two settings, fixed when it is built.
#pragma once

#include <windows.h>

// The board host, which serves list.php at its root over plain HTTP.
extern const WCHAR boardHost[];
// The host of the board site's layout images; part of the list anchor marker (narrow text).
extern const char staticHost[];
