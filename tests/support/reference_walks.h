// The three text walks written out step by step, one byte a step, as plainly as
// they are defined: the yardstick the fast extractors are compared with, in the
// tests and in the fuzz targets. Same arguments and results as ExtractText & co.
#pragma once

#include <cstring>

namespace reference {

// Byte-by-byte comparison that stops at the first mismatch (never past a NUL).
inline bool At(const char* p, const char* text) {
    for (; *text != '\0'; ++p, ++text)
        if (*p != *text) return false;
    return true;
}

inline int ExtractText(const char* start, const char* end, char* out) {
    int length = 0;
    bool copying = false;
    for (const char* p = start; p < end; ++p) {
        if (At(p, "&nbsp;")) p += 6;
        char b = *p;
        if (b == '<') copying = false;
        else if (b == '>') copying = true;
        else if (copying) out[length++] = b;
    }
    out[length] = '\0';
    return length;
}

inline int ExtractBodyText(const char* start, const char* end, char* out) {
    int length = 0;
    bool copying = false;
    for (const char* p = start; p < end; ++p) {
        if (At(p, "&nbsp;")) p += 6;
        if (At(p, "<BR>") || At(p, "<br>")) {
            out[length++] = '\r';
            out[length++] = '\n';
            p += 3;
        }
        char b = *p;
        if (b == ' ' && p[1] == ' ') {
            p += 1;
            continue;
        }
        if (b == '\t') continue;  // dropped; the next byte is the next step's
        if (b == '<') copying = false;
        else if (b == '>') copying = true;
        else if (copying) out[length++] = b;
        if (b == '&' && At(p + 1, "amp;")) p += 4;
    }
    out[length] = '\0';
    return length;
}

inline int ExtractCommentText(const char* start, const char* end, char* out) {
    int length = 0;
    bool copying = false;
    for (const char* p = start; p < end; ++p) {
        char b = *p;
        if (b == '<') copying = false;
        else if (b == '>') copying = true;
        else if (copying) out[length++] = b;
        if (b == '&' && At(p + 1, "amp;")) p += 4;
    }
    out[length] = '\0';
    return length;
}

}  // namespace reference
