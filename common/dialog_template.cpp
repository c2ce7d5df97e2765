// Reading and writing dialog templates: the DLGTEMPLATE header; the menu, class
// and title; with DS_SETFONT the point size and face name; then each
// DLGITEMTEMPLATE on a DWORD boundary with its class, title and creation data.
// Little-endian WORDs.
#include "common/dialog_template.h"

#include <cstdint>

#include "common/template_words.h"

namespace {

// 0x0000: none; 0xFFFF: a number follows; else a text.
TemplateName ReadName(TemplateReader& reader) {
    TemplateName name;
    // The first WORD settles the form: after 0xFFFF the next WORD is the number, while another
    // nonzero WORD is already the text's first unit, so TextFrom is given it. Zero leaves the name
    // at its defaults.
    WORD first = reader.Word();
    if (first == 0xFFFF) {
        name.isOrdinal = true;
        name.ordinal = reader.Word();
    } else if (first != 0) {
        name.text = reader.TextFrom(first);
    }
    return name;
}

// 0x0000 for none, 0xFFFF and the number, or the text.
void WriteName(TemplateWriter& writer, const TemplateName& name) {
    if (name.isOrdinal) {
        writer.Word(0xFFFF);
        writer.Word(name.ordinal);
    } else {
        writer.Text(name.text);
    }
}

}  // namespace

bool ReadDialogTemplate(const void* data, std::size_t size, DialogDescription* description) {
    if (data == nullptr || description == nullptr) return false;
    TemplateReader reader{static_cast<const std::uint8_t*>(data), size};
    *description = DialogDescription{};
    // The extended layout opens with a version WORD of 1 and a signature WORD of 0xFFFF. The bytes
    // are looked at directly, before the reader moves, so that an ordinary template still has its
    // style read from offset 0.
    if (size >= 4 && reader.base[0] == 1 && reader.base[1] == 0 && reader.base[2] == 0xFF &&
        reader.base[3] == 0xFF)
        return false;  // DLGTEMPLATEEX
    description->style = reader.Dword();
    description->exStyle = reader.Dword();
    WORD count = reader.Word();
    description->x = reader.Short();
    description->y = reader.Short();
    description->cx = reader.Short();
    description->cy = reader.Short();
    description->menu = ReadName(reader);
    description->windowClass = ReadName(reader);
    description->title = ReadName(reader).text;
    // These two fields are present only with DS_SETFONT. Reading them without it, or skipping them
    // with it, would shift everything that follows.
    if ((description->style & DS_SETFONT) != 0) {
        description->pointSize = reader.Word();
        description->fontName = reader.TextFrom(reader.Word());
    }
    // A failed read ends the loop, so a large count over short data does not go on adding items.
    for (WORD i = 0; i < count && !reader.failed; ++i) {
        reader.AlignTo(4);
        DialogItemDescription item;
        item.style = reader.Dword();
        item.exStyle = reader.Dword();
        item.x = reader.Short();
        item.y = reader.Short();
        item.cx = reader.Short();
        item.cy = reader.Short();
        WORD id = reader.Word();
        item.id = id == 0xFFFF ? -1 : id;
        item.windowClass = ReadName(reader);
        item.title = ReadName(reader);
        // The position is kept before the size WORD is read, since creationData starts at that
        // WORD. With dataAt 100 and a size of 6 the data runs to 106 while the reader stands at
        // 102, so it is moved on to 106. A size of 1 moves it by 2, which keeps it from stepping
        // back into the size WORD.
        std::size_t dataAt = reader.at;
        WORD dataSize = reader.Word();
        if (dataSize != 0 && !reader.failed) {
            // The size counts the size WORD itself.
            std::size_t end = dataAt + (dataSize < 2 ? 2 : dataSize);
            if (end > size) return false;
            // The pointer goes into the caller's buffer and nothing is copied, so data must
            // outlive the description.
            item.creationData = reader.base + dataAt;
            item.creationDataSize = dataSize;
            reader.at = end;
        }
        description->items.push_back(std::move(item));
    }
    return !reader.failed;
}

std::vector<std::uint8_t> WriteDialogTemplate(const DialogDescription& description) {
    TemplateWriter writer;
    writer.Dword(description.style);
    writer.Dword(description.exStyle);
    writer.Word(static_cast<WORD>(description.items.size()));
    writer.Short(description.x);
    writer.Short(description.y);
    writer.Short(description.cx);
    writer.Short(description.cy);
    WriteName(writer, description.menu);
    WriteName(writer, description.windowClass);
    writer.Text(description.title);
    if ((description.style & DS_SETFONT) != 0) {
        writer.Word(description.pointSize);
        writer.Text(description.fontName);
    }
    for (const DialogItemDescription& item : description.items) {
        writer.AlignTo(4);
        writer.Dword(item.style);
        writer.Dword(item.exStyle);
        writer.Short(item.x);
        writer.Short(item.y);
        writer.Short(item.cx);
        writer.Short(item.cy);
        writer.Word(static_cast<WORD>(item.id));
        WriteName(writer, item.windowClass);
        WriteName(writer, item.title);
        if (item.creationData == nullptr || item.creationDataSize == 0) {
            writer.Word(0);
        } else {
            const auto* data = static_cast<const std::uint8_t*>(item.creationData);
            // No size is written separately: the first WORD of these bytes is the size, as the
            // reader left it.
            writer.bytes.insert(writer.bytes.end(), data, data + item.creationDataSize);
            writer.AlignTo(2);
        }
    }
    // bytes is a member, so without std::move the return would copy the buffer.
    return std::move(writer.bytes);
}
