// pqv-icon-png: writes one image of an icon file as a PNG file.
//   pqv-icon-png input.ico SIZE output.png
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/icon/icon_png.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: pqv-icon-png input.ico SIZE output.png\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<std::uint8_t> ico((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    // A SIZE that does not start with a number becomes 0, which matches no image, as a zero width
    // byte counts as 256. An input that cannot be opened gives an empty ico, refused as not an
    // icon file.
    std::vector<std::uint8_t> png = icon::PngOfIconImage(ico, std::atoi(argv[2]), &why);
    if (png.empty()) {
        std::fprintf(stderr, "pqv-icon-png: %s: %s\n", argv[1], why.c_str());
        return 1;
    }
    // Opened only once the PNG exists, so a failed conversion leaves an earlier output file alone.
    std::ofstream out(argv[3], std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return out ? 0 : 1;
}
