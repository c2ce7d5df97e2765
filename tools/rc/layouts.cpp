/*
 * Turns a script's dialogs, menus and icon files into the bytes of their resources. Dialogs and
 * menus are copied field by field into description structures, which the shared template writers
 * then lay out. Icons take two steps: ReadIconFile splits the file into images, and
 * GroupIconDirectory writes the directory that refers to them by number. The images must therefore
 * be stored under consecutive ids from firstId, in the order ReadIconFile returned them.
 */
#include "tools/rc/layouts.h"

#include "common/dialog_template.h"
#include "common/menu_template.h"

namespace rc {

namespace {

// The icon group's directory, in little-endian bytes, words and DWORDs.
struct Writer {
    std::vector<std::uint8_t> bytes;

    void Byte(std::uint8_t value) { bytes.push_back(value); }
    // Low byte first, whatever the host's own byte order: 0x1234 goes out as 34 12.
    void Word(std::uint16_t value) {
        Byte(static_cast<std::uint8_t>(value & 0xFF));
        Byte(static_cast<std::uint8_t>(value >> 8));
    }
    void Dword(std::uint32_t value) {
        Word(static_cast<std::uint16_t>(value & 0xFFFF));
        Word(static_cast<std::uint16_t>(value >> 16));
    }
};

// A resource id as a template's name field.
TemplateName NameOf(const ResourceId& id) {
    TemplateName name;
    name.isOrdinal = id.isOrdinal;
    name.ordinal = id.ordinal;
    name.text = id.name;
    return name;
}

// The script's menu items as the template writer takes them.
std::vector<MenuItemDescription> MenuDescription(const std::vector<MenuItem>& items) {
    std::vector<MenuItemDescription> described;
    for (const MenuItem& item : items) {
        MenuItemDescription one;
        // A popup wins over the separator flag, and its id is not copied. A separator keeps the
        // description's default values.
        if (item.popup) {
            one.flags = MF_POPUP;
            one.text = item.text;
            one.items = MenuDescription(item.items);
        } else if (!item.separator) {
            one.id = item.id;
            one.text = item.text;
        }
        described.push_back(std::move(one));
    }
    return described;
}

// The caller must have checked that at + 4 bytes exist. Each byte is widened to unsigned before
// its shift, since a top byte of 0x80 or more shifted by 24 would not fit an int.
std::uint32_t ReadDword(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}
std::uint16_t ReadWord(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

}  // namespace

std::vector<std::uint8_t> DialogTemplate(const Dialog& dialog) {
    DialogDescription description;
    description.style = dialog.style;
    description.exStyle = dialog.exStyle;
    description.x = dialog.x;
    description.y = dialog.y;
    description.cx = dialog.width;
    description.cy = dialog.height;
    description.title = dialog.caption;  // no menu; the dialog manager's own class
    description.pointSize = dialog.pointSize;
    description.fontName = dialog.typeface;
    for (const DialogControl& control : dialog.controls) {
        DialogItemDescription item;
        item.style = control.style;
        item.exStyle = control.exStyle;
        item.x = control.x;
        item.y = control.y;
        item.cx = control.width;
        item.cy = control.height;
        item.id = control.id;
        item.windowClass = NameOf(control.windowClass);
        item.title.text = control.text;  // no creation data
        description.items.push_back(std::move(item));
    }
    return WriteDialogTemplate(description);
}

std::vector<std::uint8_t> MenuTemplate(const std::vector<MenuItem>& items) {
    return WriteMenuTemplate(MenuDescription(items));
}

std::vector<IconImage> ReadIconFile(const std::vector<std::uint8_t>& file, const std::string& path) {
    // Throws, so the code after each check can rely on what was checked.
    auto fail = [&](const std::string& why) -> void { throw ScriptError{path + ": " + why}; };
    // The size test comes first and keeps the two reads inside the file.
    if (file.size() < 6 || ReadWord(file, 0) != 0 || ReadWord(file, 2) != 1) fail("not an icon file");
    std::size_t count = ReadWord(file, 4);
    if (count == 0) fail("an icon file without images");
    // Six bytes of header and 16 for each entry: two images need at least 38 bytes.
    if (file.size() < 6 + 16 * count) fail("icon directory cut short");
    std::vector<IconImage> images;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t entry = 6 + 16 * i;
        IconImage image;
        image.width = file[entry];
        image.height = file[entry + 1];
        image.colorCount = file[entry + 2];
        std::uint32_t size = ReadDword(file, entry + 8);
        std::uint32_t offset = ReadDword(file, entry + 12);
        // The offset is tested first so that the subtraction cannot wrap, as offset + size could
        // in 32 bits. In a file of 100 bytes, offset 90 leaves 10, so a size of 40 is refused. The
        // minimum of 40 keeps the header reads below in bounds.
        if (offset > file.size() || size > file.size() - offset || size < 40) fail("icon image out of the file");
        image.data.assign(file.begin() + offset, file.begin() + offset + size);
        // This also refuses images stored as PNG, which begin with a signature instead of a header
        // size.
        if (ReadDword(image.data, 0) != 40) fail("icon image is not a BITMAPINFOHEADER bitmap");
        image.planes = ReadWord(image.data, 12);
        image.bitCount = ReadWord(image.data, 14);
        images.push_back(std::move(image));
    }
    return images;
}

// An entry here takes 14 bytes, not the file's 16, because a 16-bit id replaces the 32-bit file
// offset. Three images give 6 + 3 * 14 = 48 bytes.
std::vector<std::uint8_t> GroupIconDirectory(const std::vector<IconImage>& images, std::uint16_t firstId) {
    Writer out;
    out.Word(0);
    out.Word(1);  // icons
    out.Word(static_cast<std::uint16_t>(images.size()));
    for (std::size_t i = 0; i < images.size(); ++i) {
        const IconImage& image = images[i];
        out.Byte(image.width);
        out.Byte(image.height);
        out.Byte(image.colorCount);
        out.Byte(0);
        out.Word(image.planes);
        out.Word(image.bitCount);
        out.Dword(static_cast<std::uint32_t>(image.data.size()));
        // With firstId 5, three images get 5, 6 and 7; the sum must stay within 16 bits, or the
        // cast wraps it.
        out.Word(static_cast<std::uint16_t>(firstId + i));
    }
    return out.bytes;
}

}  // namespace rc
