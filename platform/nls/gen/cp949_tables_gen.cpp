// Build-time generator of the code page 949 tables. Asks the host's iconv
// ("CP949": KS X 1001 with the extended Hangul of Unified Hangul Code) for every
// single byte, every two-byte sequence (lead 0x81..0xFE, trail 0x41..0xFE) and
// every BMP code point, and writes the C++ source of the decoding table
// (code page 949 -> UTF-16) and the encoding table (UTF-16 -> code page 949, two
// levels over the BMP) that platform/nls/cp949_tables.h declares.
//
// Usage: pqv_cp949_tables_gen OUTPUT.cpp
// Exits non-zero, writing nothing, when iconv lacks CP949 or answers in a way the
// tables cannot hold (a character outside the BMP, ASCII not itself, ...).
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <string>
#include <vector>

namespace {

constexpr int kLeadFirst = 0x81;
constexpr int kLeadLast = 0xFE;
constexpr int kTrailFirst = 0x41;
constexpr int kTrailLast = 0xFE;
constexpr int kLeads = kLeadLast - kLeadFirst + 1;
constexpr int kTrails = kTrailLast - kTrailFirst + 1;
constexpr std::uint16_t kNoSingle = 0xFFFF;  // the byte is no character on its own

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "pqv_cp949_tables_gen: %s\n", what);
    std::exit(1);
}

// Runs one conversion of the whole input; returns false when iconv refuses it
// (or leaves any of it unconverted).
bool Convert(iconv_t cd, const unsigned char* in, std::size_t inLength, std::vector<unsigned char>& out) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    unsigned char buffer[64];
    char* inPointer = reinterpret_cast<char*>(const_cast<unsigned char*>(in));
    char* outPointer = reinterpret_cast<char*>(buffer);
    std::size_t inLeft = inLength;
    std::size_t outLeft = sizeof buffer;
    std::size_t result = iconv(cd, &inPointer, &inLeft, &outPointer, &outLeft);
    if (result == static_cast<std::size_t>(-1) || inLeft != 0) return false;
    // Flush any shift state (none for CP949, but it costs nothing to ask).
    if (iconv(cd, nullptr, nullptr, &outPointer, &outLeft) == static_cast<std::size_t>(-1)) return false;
    out.assign(buffer, buffer + (sizeof buffer - outLeft));
    return true;
}

// Decodes input as exactly one code point, or returns -1.
long DecodeOne(iconv_t toUtf32, const unsigned char* in, std::size_t length) {
    std::vector<unsigned char> out;
    if (!Convert(toUtf32, in, length, out)) return -1;
    if (out.size() != 4) return -1;
    return static_cast<long>(out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<unsigned long>(out[3]) << 24));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) Fail("usage: pqv_cp949_tables_gen OUTPUT.cpp");

    iconv_t toUtf32 = iconv_open("UTF-32LE", "CP949");
    iconv_t fromUtf32 = iconv_open("CP949", "UTF-32LE");
    if (toUtf32 == reinterpret_cast<iconv_t>(-1) || fromUtf32 == reinterpret_cast<iconv_t>(-1)) {
        Fail("iconv has no CP949");
    }

    // Single bytes.
    std::vector<std::uint16_t> single(256, kNoSingle);
    for (int byte = 0; byte < 256; ++byte) {
        unsigned char in = static_cast<unsigned char>(byte);
        long code = DecodeOne(toUtf32, &in, 1);
        if (code > 0xFFFF) Fail("a single byte decodes outside the BMP");
        if (byte < 0x80 && code != byte) Fail("ASCII does not decode as itself");
        if (code >= 0) single[byte] = static_cast<std::uint16_t>(code);
    }

    // Two-byte sequences; 0 marks no character.
    std::vector<std::uint16_t> pairs(kLeads * kTrails, 0);
    int pairCount = 0;
    for (int lead = kLeadFirst; lead <= kLeadLast; ++lead) {
        for (int trail = kTrailFirst; trail <= kTrailLast; ++trail) {
            unsigned char in[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
            long code = DecodeOne(toUtf32, in, 2);
            if (code < 0) continue;
            if (code == 0 || code > 0xFFFF || (code >= 0xD800 && code <= 0xDFFF)) {
                Fail("a two-byte sequence decodes to no BMP character");
            }
            pairs[(lead - kLeadFirst) * kTrails + (trail - kTrailFirst)] = static_cast<std::uint16_t>(code);
            ++pairCount;
        }
    }

    // Encoding of every BMP code point but the surrogates; 0 marks no character
    // (and U+0000). The bytes are held in the order they are written: a single
    // byte b as b, a pair as trail << 8 | lead (at least 0x4181).
    std::vector<std::uint16_t> encode(0x10000, 0);
    int encodeCount = 0;
    for (long code = 1; code <= 0xFFFF; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF) continue;
        unsigned char in[4] = {static_cast<unsigned char>(code), static_cast<unsigned char>(code >> 8), 0, 0};
        std::vector<unsigned char> out;
        if (!Convert(fromUtf32, in, 4, out)) continue;
        if (code < 0x80) {
            if (out.size() != 1 || out[0] != code) Fail("ASCII does not encode as itself");
            encode[code] = static_cast<std::uint16_t>(code);  // so that a lookup needs no test for ASCII
            continue;
        }
        std::uint16_t value;
        if (out.size() == 1 && out[0] >= 0x80) {
            value = out[0];
        } else if (out.size() == 2 && out[0] >= kLeadFirst && out[0] <= kLeadLast && out[1] >= kTrailFirst &&
                   out[1] <= kTrailLast) {
            value = static_cast<std::uint16_t>(out[1] << 8 | out[0]);
        } else {
            Fail("a code point encodes as something other than one character");
        }
        encode[code] = value;
        ++encodeCount;
    }
    iconv_close(toUtf32);
    iconv_close(fromUtf32);

    // Two levels: a page number for each high byte; page 0 holds no character.
    std::vector<int> pageOf(256, 0);
    std::vector<int> pageHigh;  // high byte of each page after page 0
    for (int high = 0; high < 256; ++high) {
        bool any = false;
        for (int low = 0; low < 256; ++low) any = any || encode[high << 8 | low] != 0;
        if (!any && high != 0) continue;  // the ASCII page is always there
        pageHigh.push_back(high);
        pageOf[high] = static_cast<int>(pageHigh.size());
    }
    if (pageHigh.size() + 1 > 255) Fail("too many encoding pages");

    std::string text;
    text.reserve(1 << 20);
    char number[32];
    auto hex = [&](unsigned value) {
        std::snprintf(number, sizeof number, "0x%04X,", value);
        text += number;
    };
    text += "// Generated at build time by pqv_cp949_tables_gen from iconv's CP949. Do not edit.\n";
    text += "// " + std::to_string(pairCount) + " two-byte characters, " + std::to_string(encodeCount) +
            " encodable code points above ASCII, " + std::to_string(pageHigh.size()) + " encoding pages.\n";
    text += "#include \"platform/nls/cp949_tables.h\"\n\nnamespace nls {\n\n";

    text += "const char16_t kCp949SingleByte[256] = {\n";
    for (int byte = 0; byte < 256; ++byte) {
        hex(single[byte]);
        text += (byte % 16 == 15) ? "\n" : " ";
    }
    text += "};\n\n";

    text += "const char16_t kCp949Pairs[kCp949Leads][kCp949Trails] = {\n";
    for (int lead = 0; lead < kLeads; ++lead) {
        text += "{";
        for (int trail = 0; trail < kTrails; ++trail) {
            hex(pairs[lead * kTrails + trail]);
            text += (trail % 16 == 15) ? "\n" : " ";
        }
        text += "},\n";
    }
    text += "};\n\n";

    text += "const std::uint8_t kCp949EncodePageOf[256] = {\n";
    for (int high = 0; high < 256; ++high) {
        text += std::to_string(pageOf[high]) + ",";
        text += (high % 16 == 15) ? "\n" : " ";
    }
    text += "};\n\n";

    text += "const std::uint16_t kCp949EncodePages[][256] = {\n{},\n";
    for (int high : pageHigh) {
        text += "{";
        for (int low = 0; low < 256; ++low) {
            hex(encode[high << 8 | low]);
            text += (low % 16 == 15) ? "\n" : " ";
        }
        text += "},\n";
    }
    text += "};\n\n";

    text += "const std::uint16_t kCp949Letters[kCp949LetterCount] = {\n";
    int letter = 0;
    for (long code = 0x3131; code <= 0xD7A3; ++code) {
        if (code == 0x318F) code = 0xAC00;  // the compatibility jamo, then the syllables
        if (encode[code] <= 0xFF) Fail("a Hangul letter or syllable is not a two-byte character");
        hex(encode[code]);
        text += (letter++ % 16 == 15) ? "\n" : " ";
    }
    text += "\n};\n\n}  // namespace nls\n";

    std::string temporary = std::string(argv[1]) + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) Fail("cannot write the output");
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    written = (std::fclose(file) == 0) && written;
    if (!written || std::rename(temporary.c_str(), argv[1]) != 0) {
        std::remove(temporary.c_str());
        Fail("cannot write the output");
    }
    return 0;
}
