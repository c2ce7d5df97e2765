/*
 * Turns parsed dialogs, menus and icon images into the byte layouts a Windows resource holds, and
 * takes .ico files apart. The template functions append to a Writer, which sets the byte order,
 * string form and alignment in one place, and return its bytes. For icons, ReadIconFile comes
 * first; its images then go to GroupIconDirectory, which lists them by number in place of their
 * file offsets.
 */
#include "tools/rc/layouts.h"

namespace rc {

namespace {

// Appends little-endian values whatever the host's byte order: Word(0x1234) gives 34 12. Nothing
// is padded unless AlignDword is called.
struct Writer {
    std::vector<std::uint8_t> bytes;

    void Byte(std::uint8_t value) { bytes.push_back(value); }
    void Word(std::uint16_t value) {
        Byte(static_cast<std::uint8_t>(value & 0xFF));
        Byte(static_cast<std::uint8_t>(value >> 8));
    }
    void Dword(std::uint32_t value) {
        Word(static_cast<std::uint16_t>(value & 0xFFFF));
        Word(static_cast<std::uint16_t>(value >> 16));
    }
    void Short(std::int16_t value) { Word(static_cast<std::uint16_t>(value)); }
    // The closing zero is written for an empty text too, so an absent caption still takes one
    // word.
    void Text(const std::u16string& text) {
        for (char16_t unit : text) Word(unit);
        Word(0);
    }
    // An ordinal is 0xFFFF and the number; a name is its text.
    void Id(const ResourceId& id) {
        if (id.isOrdinal) {
            Word(0xFFFF);
            Word(id.ordinal);
        } else {
            Text(id.name);
        }
    }
    // Counts from the start of bytes, so a template must begin at offset 0 of its Writer. A size
    // of 26 grows to 28; 28 stays.
    void AlignDword() {
        while (bytes.size() % 4 != 0) Byte(0);
    }
};

enum : std::uint16_t { kMenuPopup = 0x0010, kMenuEnd = 0x0080 };

// Writes depth first: a popup's items follow its text directly, ahead of its next sibling. No
// counts or lengths are stored, so a reader finds the end of a level only by the kMenuEnd flag on
// its last item.
void MenuItems(Writer& out, const std::vector<MenuItem>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        std::uint16_t flags = (i + 1 == items.size()) ? kMenuEnd : 0;
        if (item.popup) {
            out.Word(flags | kMenuPopup);
            out.Text(item.text);
            MenuItems(out, item.items);
        } else {
            out.Word(flags);
            // A separator is written as a plain item with number 0 and empty text.
            out.Word(item.separator ? 0 : item.id);
            out.Text(item.separator ? u"" : item.text);
        }
    }
}

// Each byte is widened before its shift, as a top byte of 0x80 or more would not fit an int after
// << 24. The caller checks the range.
std::uint32_t ReadDword(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}
std::uint16_t ReadWord(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

}  // namespace

std::vector<std::uint8_t> DialogTemplate(const Dialog& dialog) {
    Writer out;
    out.Dword(dialog.style);
    out.Dword(dialog.exStyle);
    out.Word(static_cast<std::uint16_t>(dialog.controls.size()));
    out.Short(dialog.x);
    out.Short(dialog.y);
    out.Short(dialog.width);
    out.Short(dialog.height);
    out.Word(0);  // no menu
    out.Word(0);  // the dialog manager's own class
    out.Text(dialog.caption);
    // The font fields are present only when the style has DS_SETFONT, so hasFont must agree with
    // dialog.style, which is written above as it stands.
    if (dialog.hasFont) {
        out.Word(dialog.pointSize);
        out.Text(dialog.typeface);
    }
    for (const DialogControl& control : dialog.controls) {
        // Aligned before each control and not after, so the last one has no padding. Without a
        // font, the caption "A" ends the header at byte 26 and the first control starts at 28.
        out.AlignDword();
        out.Dword(control.style);
        out.Dword(control.exStyle);
        out.Short(control.x);
        out.Short(control.y);
        out.Short(control.width);
        out.Short(control.height);
        out.Word(control.id);
        out.Id(control.windowClass);
        out.Text(control.text);
        out.Word(0);  // no creation data
    }
    return out.bytes;
}

std::vector<std::uint8_t> MenuTemplate(const std::vector<MenuItem>& items) {
    Writer out;
    out.Word(0);  // version
    out.Word(0);  // the items follow the header at once
    MenuItems(out, items);
    return out.bytes;
}

std::vector<IconImage> ReadIconFile(const std::vector<std::uint8_t>& file, const std::string& path) {
    // Throws, so the code after each check may rely on what was tested.
    auto fail = [&](const std::string& why) -> void { throw ScriptError{path + ": " + why}; };
    if (file.size() < 6 || ReadWord(file, 0) != 0 || ReadWord(file, 2) != 1) fail("not an icon file");
    std::size_t count = ReadWord(file, 4);
    if (count == 0) fail("an icon file without images");
    // Eight images need 6 + 128 = 134 bytes before any image data.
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
        // The offset is tested first so that the subtraction cannot wrap round. The minimum of 40
        // keeps the header reads below inside the image.
        if (offset > file.size() || size > file.size() - offset || size < 40) fail("icon image out of the file");
        image.data.assign(file.begin() + offset, file.begin() + offset + size);
        // The first field of the header is its own size. An image stored as PNG fails here, too.
        if (ReadDword(image.data, 0) != 40) fail("icon image is not a BITMAPINFOHEADER bitmap");
        image.planes = ReadWord(image.data, 12);
        image.bitCount = ReadWord(image.data, 14);
        images.push_back(std::move(image));
    }
    return images;
}

// The entries carry numbers and not offsets, so the images must be stored as resources in this
// same order: with firstId 1, the third is number 3.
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
        out.Word(static_cast<std::uint16_t>(firstId + i));
    }
    return out.bytes;
}

}  // namespace rc
