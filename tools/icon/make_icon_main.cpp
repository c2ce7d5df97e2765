// pqv-make-icon: writes the application icon file.
//   pqv-make-icon output.ico
#include <cstdio>
#include <fstream>

#include "tools/icon/application_icon.h"

// Exits with 2 on a wrong argument count and with 1 when the output stream has failed after the
// write, as when the file cannot be opened.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pqv-make-icon output.ico\n");
        return 2;
    }
    std::vector<std::uint8_t> file = icon::ApplicationIconFile();
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return out ? 0 : 1;
}
