/*
 * Draws a speech bubble with three lines of text and returns it as the bytes of an icon file
 * holding eight images. The design is a function of a point on the unit square, so each size is
 * sampled from the same shape instead of being scaled from a bitmap. Coverage counts the paints
 * found inside a pixel, and Image turns those counts into palette indexes or into colour with
 * alpha, plus a mask. ApplicationIconFile then writes the directory and appends the images in the
 * same order. The only shared state is constant tables, several of them indexed by Paint, so its
 * order must match theirs.
 */
#include "tools/icon/application_icon.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace icon {

namespace {

struct Color {
    std::uint8_t red, green, blue;
};

// What a point of the design is.
enum Paint { kClear, kOutline, kFill, kText, kPaints };

// Indexed by Paint. The clear entry is black because icons without alpha are drawn by masking the
// screen and then XORing the colours: black under a set mask bit leaves the screen as it was.
const Color kColors[kPaints] = {{0, 0, 0}, {0x12, 0x35, 0x7A}, {0x2B, 0x6C, 0xD6}, {0xFF, 0xFF, 0xFF}};
// The nearest of the sixteen standard colours, for the 4-bit images: navy, blue, white.
const std::uint8_t kStandardIndex[kPaints] = {0, 4, 12, 15};
// In red, green, blue order. The positions matter, since kStandardIndex points into this table: 4
// is navy, 12 blue and 15 white.
const std::uint8_t kStandardPalette[16][3] = {
    {0, 0, 0},       {0x80, 0, 0},    {0, 0x80, 0},    {0x80, 0x80, 0},
    {0, 0, 0x80},    {0x80, 0, 0x80}, {0, 0x80, 0x80}, {0xC0, 0xC0, 0xC0},
    {0x80, 0x80, 0x80}, {0xFF, 0, 0}, {0, 0xFF, 0},    {0xFF, 0xFF, 0},
    {0, 0, 0xFF},    {0xFF, 0, 0xFF}, {0, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}};

// The bubble: a rounded rectangle and a tail below its left half, on the unit square.
bool InBubble(double x, double y) {
    // Clamping finds the nearest point of an inner rectangle inset by radius, so only the corners
    // can fail the distance test. For (0.07, 0.11) that point is (0.22, 0.26), and 0.045 exceeds
    // 0.0256: outside. A point that fails still goes on to the tail test.
    const double left = 0.06, right = 0.94, top = 0.10, bottom = 0.70, radius = 0.16;
    if (x >= left && x <= right && y >= top && y <= bottom) {
        double cx = std::clamp(x, left + radius, right - radius);
        double cy = std::clamp(y, top + radius, bottom - radius);
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) return true;
    }
    // The tail: the triangle (0.22, 0.64), (0.46, 0.64), (0.18, 0.93).
    const double ax = 0.22, ay = 0.64, bx = 0.46, by = 0.64, px = 0.18, py = 0.93;
    // The sign tells on which side of the line from point 1 to point 2 the third point lies. A
    // point is in the triangle when the three signs do not conflict, whichever way the corners
    // run; zero, on an edge, counts as inside.
    auto side = [](double x1, double y1, double x2, double y2, double x3, double y3) {
        return (x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1);
    };
    double d1 = side(ax, ay, bx, by, x, y), d2 = side(bx, by, px, py, x, y), d3 = side(px, py, ax, ay, x, y);
    bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

bool InTextLine(double x, double y) {
    // Each row is left, right and top; the lines share a height of 0.075.
    static const double kLines[3][3] = {{0.22, 0.78, 0.24}, {0.22, 0.78, 0.37}, {0.22, 0.60, 0.50}};
    for (const auto& line : kLines)
        if (x >= line[0] && x <= line[1] && y >= line[2] && y <= line[2] + 0.075) return true;
    return false;
}

// The order decides: outside is clear, then a point is outline if a step of that length in some
// direction leaves the bubble, and only then can it be text. The outline thus lies within the
// shape and does not enlarge it.
Paint PaintAt(double x, double y, double outline) {
    if (!InBubble(x, y)) return kClear;
    // Eight directions around the point, as fixed numbers so every build draws alike.
    static const double kDirections[8][2] = {{1, 0},  {0.7071, 0.7071},   {0, 1},  {-0.7071, 0.7071},
                                             {-1, 0}, {-0.7071, -0.7071}, {0, -1}, {0.7071, -0.7071}};
    for (const auto& direction : kDirections)
        if (!InBubble(x + outline * direction[0], y + outline * direction[1])) return kOutline;
    return InTextLine(x, y) ? kText : kFill;
}

// How much of each paint covers pixel (column, row) of a size x size image.
std::array<int, kPaints> Coverage(int size, int column, int row) {
    const int samples = 4;
    // Keeps the outline at least one pixel wide. At size 16, 1 / 16 = 0.0625 wins; at 32 and 48
    // the fixed 0.05 does, about 1.6 and 2.4 pixels.
    double outline = std::max(1.0 / size, 0.05);
    std::array<int, kPaints> counts{};
    for (int sy = 0; sy < samples; ++sy)
        for (int sx = 0; sx < samples; ++sx) {
            // Samples sit at the centres of a 4 x 4 grid within the pixel, so the counts always
            // add up to 16.
            double x = (column + (sx + 0.5) / samples) / size;
            double y = (row + (sy + 0.5) / samples) / size;
            ++counts[PaintAt(x, y, outline)];
        }
    return counts;
}

// The paint a pixel takes in an image without alpha: clear unless half of it is covered.
Paint SolidPaint(const std::array<int, kPaints>& counts) {
    // Exactly half clear still gets a paint: 8 clear, 4 outline and 4 fill give outline, because
    // ties below also keep the earlier paint.
    if (counts[kClear] * 2 > counts[kClear] + counts[kOutline] + counts[kFill] + counts[kText]) return kClear;
    Paint best = kOutline;
    for (Paint paint : {kFill, kText})
        if (counts[paint] > counts[best]) best = paint;
    return best;
}

// Writes the low byte first, as the icon format requires; PutDword relies on it and sends its low
// word first.
void PutWord(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void PutDword(std::vector<std::uint8_t>& out, std::uint32_t value) {
    PutWord(out, static_cast<std::uint16_t>(value));
    PutWord(out, static_cast<std::uint16_t>(value >> 16));
}

// Rounds a row up to whole 32-bit units: a 48-pixel mask row needs 6 bytes and takes 8.
int RowBytes(int bits) { return (bits + 31) / 32 * 4; }

// One image: BITMAPINFOHEADER (twice the height: colour bits, then the mask),
// palette, colour rows and mask rows, each bottom-up and padded to 4 bytes.
std::vector<std::uint8_t> Image(int size, int bitCount) {
    int colorRow = RowBytes(size * bitCount), maskRow = RowBytes(size);
    int paletteEntries = bitCount <= 8 ? 1 << bitCount : 0;
    std::vector<std::uint8_t> out;
    PutDword(out, 40);
    PutDword(out, static_cast<std::uint32_t>(size));
    PutDword(out, static_cast<std::uint32_t>(size * 2));
    PutWord(out, 1);
    PutWord(out, static_cast<std::uint16_t>(bitCount));
    PutDword(out, 0);  // no compression
    PutDword(out, static_cast<std::uint32_t>((colorRow + maskRow) * size));
    PutDword(out, 0);
    PutDword(out, 0);
    // Zero colours used means the full palette for the depth, so the loop below has to write all
    // 16 or 256 entries.
    PutDword(out, 0);
    PutDword(out, 0);
    for (int i = 0; i < paletteEntries; ++i) {
        // Eight-bit images: the standard sixteen, then the design's own colours at 16 to 18.
        Color color{0, 0, 0};
        // Entries 16 to 18 take paints 1 to 3, hence i - 15; the remaining entries stay black. A
        // 4-bit palette ends before them.
        if (i < 16) color = {kStandardPalette[i][0], kStandardPalette[i][1], kStandardPalette[i][2]};
        else if (i < 16 + kPaints - 1) color = kColors[i - 15];
        out.push_back(color.blue);
        out.push_back(color.green);
        out.push_back(color.red);
        out.push_back(0);
    }
    // Kept apart while the rows are drawn, because all colour rows must precede the first mask
    // row.
    std::vector<std::uint8_t> colors, mask;
    for (int row = size - 1; row >= 0; --row) {
        std::vector<std::uint8_t> colorBits(static_cast<std::size_t>(colorRow), 0);
        std::vector<std::uint8_t> maskBits(static_cast<std::size_t>(maskRow), 0);
        for (int column = 0; column < size; ++column) {
            std::array<int, kPaints> counts = Coverage(size, column, row);
            Paint solid = SolidPaint(counts);
            bool clear;
            if (bitCount == 32) {
                int total = 0, covered = 0;
                double red = 0, green = 0, blue = 0;
                // Clear samples are left out, and the sums are divided by covered, so edge pixels
                // keep their full colour and only alpha fades them.
                for (int paint = kOutline; paint < kPaints; ++paint) {
                    covered += counts[paint];
                    red += counts[paint] * kColors[paint].red;
                    green += counts[paint] * kColors[paint].green;
                    blue += counts[paint] * kColors[paint].blue;
                }
                total = covered + counts[kClear];
                // With alpha, one covered sample is enough to unmask the pixel; the palette images
                // mask it once more than half is clear.
                clear = covered == 0;
                std::uint8_t* pixel = &colorBits[static_cast<std::size_t>(column * 4)];
                if (!clear) {
                    pixel[0] = static_cast<std::uint8_t>(std::lround(blue / covered));
                    pixel[1] = static_cast<std::uint8_t>(std::lround(green / covered));
                    pixel[2] = static_cast<std::uint8_t>(std::lround(red / covered));
                    // Rounded to nearest: 8 of 16 samples give (2040 + 8) / 16 = 128.
                    pixel[3] = static_cast<std::uint8_t>((covered * 255 + total / 2) / total);
                }
            } else {
                clear = solid == kClear;
                // 15 + solid gives 16 to 18, the entries the palette loop filled with the design's
                // own colours.
                int index = bitCount == 4 ? kStandardIndex[solid] : (clear ? 0 : 15 + solid);
                // Two pixels share a byte, the left one in the high half, so the halves are ORed
                // into a zeroed row.
                if (bitCount == 4)
                    colorBits[static_cast<std::size_t>(column / 2)] |=
                        static_cast<std::uint8_t>(column % 2 == 0 ? index << 4 : index);
                else
                    colorBits[static_cast<std::size_t>(column)] = static_cast<std::uint8_t>(index);
            }
            // A set bit means transparent, with the leftmost pixel in the highest bit: column 10
            // sets 0x20 in byte 1.
            if (clear) maskBits[static_cast<std::size_t>(column / 8)] |= static_cast<std::uint8_t>(0x80 >> (column % 8));
        }
        colors.insert(colors.end(), colorBits.begin(), colorBits.end());
        mask.insert(mask.end(), maskBits.begin(), maskBits.end());
    }
    out.insert(out.end(), colors.begin(), colors.end());
    out.insert(out.end(), mask.begin(), mask.end());
    return out;
}

}  // namespace

std::vector<std::uint8_t> ApplicationIconFile() {
    // Size and bits per pixel. This order serves both the directory and the image data. The count
    // of eight is repeated in the lines below, so adding an image means changing each of them.
    static const int kImages[8][2] = {{32, 4}, {16, 4}, {48, 8}, {32, 8}, {16, 8}, {48, 32}, {32, 32}, {16, 32}};
    std::vector<std::vector<std::uint8_t>> images;
    for (const auto& image : kImages) images.push_back(Image(image[0], image[1]));
    std::vector<std::uint8_t> out;
    PutWord(out, 0);
    PutWord(out, 1);  // an icon
    PutWord(out, 8);
    // Image data starts after the 6-byte header and eight 16-byte entries, at 134. The first image
    // takes 40 + 64 + 640 = 744 bytes, so the second starts at 878.
    std::uint32_t offset = 6 + 16 * 8;
    for (std::size_t i = 0; i < 8; ++i) {
        // Width and height have one byte each, which these sizes fit.
        out.push_back(static_cast<std::uint8_t>(kImages[i][0]));
        out.push_back(static_cast<std::uint8_t>(kImages[i][0]));
        // The colour count is a single byte too, so 256 cannot be stored and 0 stands for 8 bits
        // or more.
        out.push_back(static_cast<std::uint8_t>(kImages[i][1] == 4 ? 16 : 0));
        out.push_back(0);
        PutWord(out, 1);
        PutWord(out, static_cast<std::uint16_t>(kImages[i][1]));
        PutDword(out, static_cast<std::uint32_t>(images[i].size()));
        PutDword(out, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}

}  // namespace icon
