// One image of an .ico file as a PNG file.
#include "tools/icon/icon_png.h"

#include <zlib.h>

namespace icon {

namespace {

// Walks from the last byte down, so the first byte ends up least significant: 00 01 gives 256.
// There is no range check here, so a caller must first know that at + count lies inside bytes.
std::uint32_t Little(const std::vector<std::uint8_t>& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

// PNG numbers have their most significant byte first, the reverse of what Little reads: 32 becomes
// 00 00 00 20.
void PutBig(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A chunk: length, type, data and the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, const char type[5], const std::vector<std::uint8_t>& data) {
    PutBig(out, static_cast<std::uint32_t>(data.size()));
    // Marks where the type begins, after the length, so that the CRC leaves the length out. With
    // empty data, as for IEND, it covers just the four type letters.
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + start, static_cast<uInt>(out.size() - start));
    PutBig(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::vector<std::uint8_t> PngOfIconImage(const std::vector<std::uint8_t>& ico, int size, std::string* why) {
    if (ico.size() < 6 || Little(ico, 0, 2) != 0 || Little(ico, 2, 2) != 1) {
        *why = "not an icon file";
        return {};
    }
    std::size_t count = Little(ico, 4, 2);
    for (std::size_t entry = 0; entry < count; ++entry) {
        std::size_t at = 6 + 16 * entry;
        // A directory cut short ends the search, and the caller gets the "no 32-bit image"
        // message.
        if (at + 16 > ico.size()) break;
        // The width is a single byte, in which 0 stands for 256.
        int width = ico[at] == 0 ? 256 : ico[at];
        int bits = static_cast<int>(Little(ico, at + 6, 2));
        std::size_t bytes = Little(ico, at + 8, 4);
        std::size_t offset = Little(ico, at + 12, 4);
        if (width != size || bits != 32 || offset + bytes > ico.size() || offset + 40 > ico.size()) continue;
        // BITMAPINFOHEADER; the height counts the colour and the mask image.
        std::size_t header = Little(ico, offset, 4);
        if (Little(ico, offset + 4, 4) != static_cast<std::uint32_t>(size) ||
            Little(ico, offset + 8, 4) != static_cast<std::uint32_t>(2 * size) || Little(ico, offset + 14, 2) != 32)
            continue;
        std::size_t pixels = offset + header;
        std::size_t side = static_cast<std::size_t>(size);
        // Only the colour rows must fit; the mask after them is not read, as the alpha comes from
        // the fourth byte of each pixel.
        if (pixels + side * side * 4 > ico.size()) continue;
        // Rows top first, each led by filter 0; BGRA bottom-up in the icon.
        std::vector<std::uint8_t> raw;
        raw.reserve(side * (side * 4 + 1));
        for (std::size_t y = 0; y < side; ++y) {
            raw.push_back(0);
            // At size 32 a row is 128 bytes, so y = 0 reads from pixels + 3968, the last stored
            // row, and y = 31 from pixels itself.
            std::size_t row = pixels + (side - 1 - y) * side * 4;
            for (std::size_t x = 0; x < side; ++x) {
                const std::uint8_t* bgra = &ico[row + x * 4];
                raw.insert(raw.end(), {bgra[2], bgra[1], bgra[0], bgra[3]});
            }
        }
        // compressBound gives the worst case; compress2 replaces packedSize with the size used,
        // and the resize below drops the rest.
        uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
        std::vector<std::uint8_t> packed(packedSize);
        if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) {
            *why = "cannot compress the image";
            return {};
        }
        packed.resize(packedSize);
        std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        std::vector<std::uint8_t> head;
        PutBig(head, static_cast<std::uint32_t>(size));
        PutBig(head, static_cast<std::uint32_t>(size));
        head.insert(head.end(), {8, 6, 0, 0, 0});  // 8 bits a sample, RGBA, deflate, no filter kind, no interlace
        PutChunk(png, "IHDR", head);
        PutChunk(png, "IDAT", packed);
        PutChunk(png, "IEND", {});
        return png;
    }
    *why = "no 32-bit image of " + std::to_string(size) + "x" + std::to_string(size);
    return {};
}

}  // namespace icon
