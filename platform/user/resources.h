// The program's resources, as the layer finds them: one table generated at build
// time from the program's resource script (ui/resources/), ended by an entry
// whose data is null, and after it the installed front end's own (its part of
// the help: FrontEnd::resources, platform/user/front_end.h). Types and names are
// MAKEINTRESOURCEW numbers or strings.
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

// Makes the resource functions (FindResourceW, LoadResource, ...) read table;
// null returns them to programResources, or to no resources at all in a program
// that links no table. A test uses a small table of its own this way.
void SetResourceTable(const ResourceEntry* table);

// The entry whose data holds address (a template handed to DialogBoxIndirectParamW),
// or null.
const ResourceEntry* FindResourceHolding(const void* address);
