// The BSTR allocator of OLE Automation, as far as this program uses it.
#pragma once

#include <windef.h>

typedef WCHAR* BSTR;

// A wide string of length units plus a terminator, copied from source when it is
// given (uninitialised otherwise, but for the terminator). Null when memory cannot be had.
BSTR SysAllocStringLen(const WCHAR* source, UINT length);
// A block of length bytes plus a two-byte terminator, copied from source when it is
// given (uninitialised otherwise, but for the terminator), freed with SysFreeString.
// Null when memory cannot be had.
BSTR SysAllocStringByteLen(LPCSTR source, UINT length);
// Frees a string of either allocator; a null text is ignored.
void SysFreeString(BSTR text);
