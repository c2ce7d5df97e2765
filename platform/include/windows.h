// The part of the handheld's Windows API that this program uses, for building on Linux.
// Only the names the program needs are declared, with the values it relies on.
#pragma once

#include <windef.h>
#include <winerror.h>
#include <winbase.h>
#include <winuser.h>
#include <winnls.h>
#include <oleauto.h>
#include <wcrt.h>
#include <wincon.h>
#include <shellapi.h>
