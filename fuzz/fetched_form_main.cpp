// pqv-fetched-form FILE...: rewrites each file in place as the fetch would leave
// its body for the readers: the first 64999 bytes, converted from UTF-8 to code
// page 949. Turns the sample board's pages into seeds for the reader targets.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "board/board_state.h"
#include "board/convert.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        std::vector<char> page(kBufferSize, '\0');
        body.copy(page.data(), kBufferSize - 1);
        Utf8ToNarrowInPlace(page.data());
        std::ofstream out(argv[i], std::ios::binary | std::ios::trunc);
        out << page.data();
        if (!out) {
            std::fprintf(stderr, "pqv-fetched-form: cannot write %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
