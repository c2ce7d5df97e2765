// The BSTR allocator of OLE Automation, as far as this program uses it.
#pragma once

#include <windef.h>

typedef WCHAR* BSTR;

// A wide string of length units plus a terminator, copied from source when it is
// given (uninitialised otherwise, but for the terminator). Null when memory cannot be had.
BSTR SysAllocStringLen(const WCHAR* source, UINT length);
void SysFreeString(BSTR text);
