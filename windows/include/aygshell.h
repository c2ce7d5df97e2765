// The handheld shell's soft-key bar for the desktop build, which has no such
// shell: the same declarations as the Linux layer's, over the real <windows.h>.
// windows/aygshell_desktop.cpp carries them out.
#pragma once

#include "../../platform/include/aygshell.h"
