// A plain, one-byte-at-a-time UTF-8 decoder with U+FFFD for each maximal
// ill-formed subpart, written from the Unicode Standard's table of well-formed
// byte sequences; the fast converters are checked against it.
#pragma once

#include <cstddef>
#include <string>

// Decodes length bytes at s into UTF-16, reading no byte beyond them. The lead byte fixes how many
// bytes must follow and the range allowed for the first of those. A complete sequence gives one or
// two units, a broken one gives a single U+FFFD, and decoding resumes at the byte that broke it.
inline std::u16string ReferenceUtf8ToUtf16(const unsigned char* s, std::size_t length) {
    std::u16string out;
    std::size_t i = 0;
    while (i < length) {
        const unsigned lead = s[i];
        std::size_t need = 0;
        unsigned low = 0x80;
        unsigned high = 0xBF;
        char32_t code = 0;
        if (lead < 0x80) {
            out.push_back(static_cast<char16_t>(lead));
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            need = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            need = 2;
            code = lead & 0x0F;
            // The narrowed ranges shut out overlong forms, surrogates and values above U+10FFFF.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            need = 3;
            code = lead & 0x07;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        std::size_t j = 1;
        for (; j <= need; ++j) {
            if (i + j >= length || s[i + j] < low || s[i + j] > high) break;
            code = code << 6 | (s[i + j] & 0x3F);
            low = 0x80;
            high = 0xBF;
        }
        if (j <= need) {
            out.push_back(0xFFFD);
            // For E2 82 41, j stops at 2: one U+FFFD, then 41 is read as "A".
            i += j;
            continue;
        }
        if (code >= 0x10000) {
            // U+1F600 becomes D83D DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += need + 1;
    }
    return out;
}
