// The program's resources, as the layer finds them: one table generated at build
// time from the program's resource script (ui/resources/), ended by an entry
// whose data is null. Types and names are MAKEINTRESOURCEW numbers or strings.
#pragma once

#include <windows.h>

struct ResourceEntry {
    LPCWSTR type;
    LPCWSTR name;
    LANGID language;
    const void* data;
    DWORD size;
};

extern const ResourceEntry programResources[];
