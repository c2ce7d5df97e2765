// Reading and writing menu templates: the header, then each level's items up to
// the one flagged MF_END. Little-endian WORDs.
#include "common/menu_template.h"

#include <cstdint>

#include "common/template_words.h"

namespace {

// Turns menu template bytes into a tree of MenuItemDescription and back. ReadMenuTemplate and
// WriteMenuTemplate handle the header, then ReadLevel and WriteLevel go through the items depth
// first, calling themselves for a popup's own items straight after its text. The reader uses
// MF_END to end a level and strips it from the item; the writer sets it again from the item's
// position. The limit here bounds the recursion on malformed input: the top level is 1, so a ninth
// level is refused.
constexpr int kDeepestLevel = 8;

bool ReadLevel(TemplateReader& reader, int depth, std::vector<MenuItemDescription>& items) {
    if (depth > kDeepestLevel) return false;
    for (;;) {
        MenuItemDescription item;
        WORD flags = reader.Word();
        if ((flags & MF_POPUP) == 0) item.id = reader.Word();
        item.text = reader.Text();
        if (reader.failed) return false;
        item.flags = static_cast<WORD>(flags & ~MF_END);
        if ((flags & MF_POPUP) != 0 && !ReadLevel(reader, depth + 1, item.items)) return false;
        items.push_back(std::move(item));
        // The test uses the WORD as read, since item.flags has lost MF_END and item has been moved
        // from.
        if ((flags & MF_END) != 0) return true;
    }
}

void WriteLevel(TemplateWriter& writer, const std::vector<MenuItemDescription>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItemDescription& item = items[i];
        WORD flags = static_cast<WORD>(item.flags | (i + 1 == items.size() ? MF_END : 0));
        writer.Word(flags);
        if ((flags & MF_POPUP) == 0) writer.Word(item.id);
        writer.Text(item.text);
        if ((flags & MF_POPUP) != 0) WriteLevel(writer, item.items);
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
    // offset counts from the end of the header: with 4, the items start at byte 8.
    reader.at += offset;
    if (reader.at > size) return false;
    return ReadLevel(reader, 1, *items);
}

std::vector<std::uint8_t> WriteMenuTemplate(const std::vector<MenuItemDescription>& items, WORD offset) {
    TemplateWriter writer;
    writer.Word(0);
    writer.Word(offset);
    writer.bytes.resize(writer.bytes.size() + offset, 0);
    WriteLevel(writer, items);
    return std::move(writer.bytes);
}
