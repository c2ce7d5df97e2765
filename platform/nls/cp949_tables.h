// The code page 949 tables, generated at build time from iconv's CP949 (see
// platform/nls/gen/cp949_tables_gen.cpp), and the lookups over them.
#pragma once

#include <cstdint>

namespace nls {

inline constexpr int kCp949LeadFirst = 0x81;
inline constexpr int kCp949TrailFirst = 0x41;
inline constexpr int kCp949TrailLast = 0xFE;
inline constexpr int kCp949Leads = 0xFE - 0x81 + 1;
inline constexpr int kCp949Trails = 0xFE - 0x41 + 1;
inline constexpr char16_t kCp949NoSingle = 0xFFFF;

// Each byte on its own: ASCII is itself; kCp949NoSingle for a byte that is no
// character alone (every lead byte, and the bytes that begin nothing).
extern const char16_t kCp949SingleByte[256];

// Two-byte characters by [lead - 0x81][trail - 0x41]; 0 where the pair is none.
extern const char16_t kCp949Pairs[kCp949Leads][kCp949Trails];

// Encoding of a BMP code point c:
// kCp949EncodePages[kCp949EncodePageOf[c >> 8]][c & 0xFF] is 0 when code page 949
// lacks it (and for U+0000), else its bytes in the order they are written: the
// byte itself for ASCII (or another single byte), trail << 8 | lead for a pair
// (so a pair is always above 0xFF).
extern const std::uint8_t kCp949EncodePageOf[256];
extern const std::uint16_t kCp949EncodePages[][256];

// The encoding of every Hangul letter (compatibility jamo, U+3131..U+318E) and
// then every syllable (U+AC00..U+D7A3), each a pair, at Cp949LetterIndex(c).
inline constexpr unsigned kCp949JamoCount = 0x318E - 0x3131 + 1;
inline constexpr unsigned kCp949LetterCount = kCp949JamoCount + (0xD7A3 - 0xAC00 + 1);
extern const std::uint16_t kCp949Letters[kCp949LetterCount];

namespace {
inline std::uint16_t Cp949Encode(char16_t c) { return kCp949EncodePages[kCp949EncodePageOf[c >> 8]][c & 0xFF]; }
inline unsigned Cp949LetterIndex(char16_t c) { return c >= 0xAC00 ? c - 0xAC00 + kCp949JamoCount : c - 0x3131u; }
}  // namespace

}  // namespace nls
