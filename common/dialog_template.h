// Dialog templates in the binary layout of an RT_DIALOG resource: the one reader
// of that layout (into a plain description) and its one writer. The window core
// reads the screens' templates with it; the resource compiler writes them with it;
// the desktop program rewrites a screen's style through it; tests make and check
// templates with it. Standard types and <windows.h>'s words only, so that every
// one of those builds it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A template field that is either a number (0xFFFF then the number) or a text.
struct TemplateName {
    bool isOrdinal = false;
    WORD ordinal = 0;
    std::u16string text;  // empty for 0x0000 (none)
};

struct DialogItemDescription {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    int id = 0;                        // 0xFFFF, the "no number" of statics, reads as -1
    TemplateName windowClass;          // 0x0080 button, 0x0081 edit, 0x0082 static, 0x0083 list box
    TemplateName title;
    const void* creationData = nullptr;  // its first WORD is its size in bytes, that WORD included
    WORD creationDataSize = 0;           // 0: none
};

struct DialogDescription {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    TemplateName menu;
    TemplateName windowClass;
    std::u16string title;
    WORD pointSize = 0;  // with DS_SETFONT
    std::u16string fontName;
    std::vector<DialogItemDescription> items;
};

// Reads a DLGTEMPLATE and its items from data, which holds size bytes. Each item
// starts on a DWORD boundary counted from the start of the template. Returns
// false, leaving description unspecified, for a template that runs past size or
// is in the extended layout (DLGTEMPLATEEX), which this layer does not read.
bool ReadDialogTemplate(const void* data, std::size_t size, DialogDescription* description);

// The template of description, in the layout ReadDialogTemplate reads: the
// DLGTEMPLATE header (its item count from items), the menu, class and title, with
// DS_SETFONT in style the point size and face name, then each item on a DWORD
// boundary (zero bytes between) with its class, title and creation data (its
// creationDataSize bytes, or one zero WORD for none). An item's id of -1 is 0xFFFF.
std::vector<std::uint8_t> WriteDialogTemplate(const DialogDescription& description);
