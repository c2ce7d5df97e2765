// The icon's images as PNG files for the desktop: well-formed chunks, the
// image's own pixels top row first with their alpha, and a clear answer for a
// size the icon does not have.
#include <zlib.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/icon/application_icon.h"
#include "tools/icon/icon_png.h"

namespace {

// Joins four bytes with the highest first, the order PNG uses for chunk lengths, CRCs and the
// IHDR's width and height. Bytes 0, 0, 0, 48 give 48. The caller must know that at + 3 is inside
// the vector, as the indexing is unchecked.
std::uint32_t Big(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

// The chunks after the signature, each checked against its CRC.
std::vector<Chunk> ChunksOf(const std::vector<std::uint8_t>& png) {
    std::vector<Chunk> chunks;
    std::size_t at = 8;
    // Twelve bytes are the length, type and CRC fields of four bytes each, so an IEND chunk
    // without data still gets in.
    while (at + 12 <= png.size()) {
        std::uint32_t length = Big(png, at);
        Chunk chunk;
        chunk.type.assign(png.begin() + static_cast<long>(at + 4), png.begin() + static_cast<long>(at + 8));
        chunk.data.assign(png.begin() + static_cast<long>(at + 8), png.begin() + static_cast<long>(at + 8 + length));
        // A chunk's CRC covers its type and data but not its length field, hence the start at at +
        // 4 and the four extra bytes.
        uLong crc = crc32(crc32(0L, Z_NULL, 0), png.data() + at + 4, length + 4);
        EXPECT_EQ(Big(png, at + 8 + length), static_cast<std::uint32_t>(crc)) << chunk.type;
        chunks.push_back(chunk);
        at += 12 + length;
    }
    // The chunks must fill the file exactly; leftover bytes too few for a chunk end the loop and
    // show up here.
    EXPECT_EQ(at, png.size());
    return chunks;
}

TEST(IconPngTest, EachImageOfTheIconAsAPngWithItsPixelsTopRowFirst) {
    std::vector<std::uint8_t> ico = icon::ApplicationIconFile();
    for (int size : {16, 32, 48}) {
        std::string why;
        std::vector<std::uint8_t> png = icon::PngOfIconImage(ico, size, &why);
        ASSERT_FALSE(png.empty()) << why;
        ASSERT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
                  (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
        std::vector<Chunk> chunks = ChunksOf(png);
        ASSERT_EQ(chunks.size(), 3u);
        EXPECT_EQ(chunks[0].type, "IHDR");
        EXPECT_EQ(Big(chunks[0].data, 0), static_cast<std::uint32_t>(size));
        EXPECT_EQ(Big(chunks[0].data, 4), static_cast<std::uint32_t>(size));
        EXPECT_EQ(chunks[0].data[9], 6);  // RGBA
        EXPECT_EQ(chunks[1].type, "IDAT");
        EXPECT_EQ(chunks[2].type, "IEND");
        std::size_t side = static_cast<std::size_t>(size);
        // Each row is a filter byte and four bytes a pixel: size 16 gives 16 * 65 = 1040 bytes.
        std::vector<std::uint8_t> raw(side * (side * 4 + 1));
        uLongf rawSize = static_cast<uLongf>(raw.size());
        ASSERT_EQ(uncompress(raw.data(), &rawSize, chunks[1].data.data(), static_cast<uLong>(chunks[1].data.size())),
                  Z_OK);
        // uncompress takes the room in rawSize and puts back the bytes it wrote, so a short image
        // is caught here.
        ASSERT_EQ(rawSize, raw.size());
        // The icon's 32-bit image of this size: BGRA rows, bottom row first.
        std::size_t entry = 0;
        // The directory has its image count in byte 4 and 16-byte entries from byte 6, with the
        // width at 0 and the bit depth at 6 of each. Since no entry can start at 0, 0 serves as
        // "not found".
        for (std::size_t i = 0; i < ico[4]; ++i)
            if (ico[6 + 16 * i] == size && ico[6 + 16 * i + 6] == 32) entry = 6 + 16 * i;
        ASSERT_NE(entry, 0u);
        std::size_t offset = ico[entry + 12] | (ico[entry + 13] << 8) | (ico[entry + 14] << 16);
        // The pixels follow the 40-byte BITMAPINFOHEADER.
        std::size_t pixels = offset + 40;
        int opaque = 0;
        for (std::size_t y = 0; y < side; ++y) {
            ASSERT_EQ(raw[y * (side * 4 + 1)], 0);  // filter: none
            for (std::size_t x = 0; x < side; ++x) {
                const std::uint8_t* rgba = &raw[y * (side * 4 + 1) + 1 + x * 4];
                // The rows are flipped: for size 16, y = 0 reads the icon's row 15, from pixel 240
                // on.
                const std::uint8_t* bgra = &ico[pixels + ((side - 1 - y) * side + x) * 4];
                ASSERT_EQ(rgba[0], bgra[2]);
                ASSERT_EQ(rgba[1], bgra[1]);
                ASSERT_EQ(rgba[2], bgra[0]);
                ASSERT_EQ(rgba[3], bgra[3]);
                opaque += rgba[3] == 0xFF ? 1 : 0;
            }
        }
        // For size 16 the count must lie between 65 and 255.
        EXPECT_GT(opaque, size * size / 4);  // the bubble
        EXPECT_LT(opaque, size * size);      // and clear corners
    }
}

TEST(IconPngTest, SaysWhyWhenThereIsNoSuchImage) {
    std::string why;
    EXPECT_TRUE(icon::PngOfIconImage(icon::ApplicationIconFile(), 64, &why).empty());
    EXPECT_EQ(why, "no 32-bit image of 64x64");
    // Three bytes are too few even for the six-byte directory header.
    EXPECT_TRUE(icon::PngOfIconImage({1, 2, 3}, 48, &why).empty());
    EXPECT_EQ(why, "not an icon file");
}

}  // namespace
