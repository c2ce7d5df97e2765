// Reading menu templates: the header, then each level's items up to the one
// flagged MF_END. Little-endian WORDs.
#include "platform/user/shell/menu_template.h"

#include <cstdint>

#include "platform/user/template_reader.h"

namespace {

// Bounds the recursion on nested popups; the top level counts as depth 1.
constexpr int kDeepestLevel = 8;

bool ReadLevel(TemplateReader& reader, int depth, std::vector<MenuItemDescription>& items) {
    if (depth > kDeepestLevel) return false;
    for (;;) {
        MenuItemDescription item;
        WORD flags = reader.Word();
        if ((flags & MF_POPUP) == 0) item.id = reader.Word();
        item.text = reader.Text();
        // Has to be tested on every turn: a failed reader keeps returning 0, which never carries
        // MF_END, and the loop would not finish.
        if (reader.failed) return false;
        item.flags = static_cast<WORD>(flags & ~MF_END);
        // A popup's items come before its next sibling, so they are read even when the popup is
        // the last of its level; its own MF_END is looked at only afterwards.
        if ((flags & MF_POPUP) != 0 && !ReadLevel(reader, depth + 1, item.items)) return false;
        items.push_back(std::move(item));
        if ((flags & MF_END) != 0) return true;
    }
}

}  // namespace

bool ReadMenuTemplate(const void* data, std::size_t size, std::vector<MenuItemDescription>* items) {
    if (data == nullptr || items == nullptr) return false;
    items->clear();
    TemplateReader reader{static_cast<const std::uint8_t*>(data), size};
    WORD version = reader.Word();
    WORD offset = reader.Word();
    if (reader.failed || version != 0) return false;
    // Counted from the end of the four header bytes: an offset of 4 puts at on 8.
    reader.at += offset;
    if (reader.at > size) return false;
    return ReadLevel(reader, 1, *items);
}
