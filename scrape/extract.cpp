// The extraction family: the text of a stretch of a page, outside its tags.
//
// Each walk is defined step by step (a step at every position it reaches, the end
// tested before every step, a step begun below the end carried through). The code
// below takes runs of bytes that a step would only copy (or only pass over, while
// copying is off) in one scan and runs the exact step on every other byte, so the
// result is byte for byte that of the step-by-step walk.
#include "scrape/extract.h"

#include "scrape/byte_scan.h"

namespace {

// True when the six bytes at p are "&nbsp;". Compared one byte after another and
// given up at the first mismatch, so it never reads past the page's NUL.
inline bool IsNbsp(const char* p) {
    return p[0] == '&' && p[1] == 'n' && p[2] == 'b' && p[3] == 's' && p[4] == 'p' && p[5] == ';';
}

// True when the four bytes after the '&' at p are "amp;" (same care as IsNbsp).
inline bool IsAmpTail(const char* p) {
    return p[1] == 'a' && p[2] == 'm' && p[3] == 'p' && p[4] == ';';
}

// True when the four bytes at p are "<BR>" or "<br>", these two forms only.
inline bool IsLineBreak(const char* p) {
    return p[0] == '<' &&
           ((p[1] == 'B' && p[2] == 'R') || (p[1] == 'b' && p[2] == 'r')) && p[3] == '>';
}

// One step of the plain walk at p; returns the position of the next step.
inline const char* PlainStep(const char* p, char*& o, bool& copying) {
    if (IsNbsp(p)) p += 6;
    char b = *p;
    if (b == '<') copying = false;
    else if (b == '>') copying = true;
    else if (copying) *o++ = b;
    return p + 1;
}

// One step of the body walk at p; returns the position of the next step.
inline const char* BodyStep(const char* p, char*& o, bool& copying) {
    if (IsNbsp(p)) p += 6;
    if (IsLineBreak(p)) {
        *o++ = '\r';
        *o++ = '\n';
        p += 3;  // onto the tag's '>', which turns copying on below
    }
    char b = *p;
    if (b == ' ' && p[1] == ' ') return p + 2;  // a pair of blanks is dropped
    // A tab is dropped and the very next byte is examined by the next step. (An
    // advance of two here would pass over that byte unexamined, so a '<' right
    // behind a tab would be missed and the tag's text would leak into the body.)
    if (b == '\t') return p + 1;
    if (b == '<') copying = false;
    else if (b == '>') copying = true;
    else if (copying) *o++ = b;
    if (b == '&' && IsAmpTail(p)) p += 4;
    return p + 1;
}

// One step of the comment walk at p; returns the position of the next step.
inline const char* CommentStep(const char* p, char*& o, bool& copying) {
    char b = *p;
    if (b == '<') copying = false;
    else if (b == '>') copying = true;
    else if (copying) *o++ = b;
    if (b == '&' && IsAmpTail(p)) p += 4;
    return p + 1;
}

// The walk shared by the plain and comment texts: nothing is written until a
// '>', runs of ordinary bytes are copied whole, and every other byte goes
// through step. Returns the length written.
template <const char* (*step)(const char*, char*&, bool&)>
int TagWalk(const char* start, const char* end, char* out) {
    char* o = out;
    const char* p = start;
    bool copying = false;
    while (p < end) {
        if (!copying) {
            // Until a '>' nothing is written and nothing else changes the state: an
            // "&nbsp;" or "&amp;" holds no '>', and its advance never passes one.
            p = scan::FindByte(p, end, '>');
            if (p == end) break;
            copying = true;
            ++p;
            continue;
        }
        scan::Stop stop = scan::CopyToMarkup(p, end, o);
        p = stop.at;
        o = stop.out;
        if (p == end) break;
        p = step(p, o, copying);
    }
    *o = '\0';
    return static_cast<int>(o - out);
}

}  // namespace

// Copies the text of [start, end) that lies outside tags into out, dropping
// one "&nbsp;" a step; returns its length. Empty for an empty or reversed range.
int ExtractText(const char* start, const char* end, char* out) {
    return TagWalk<PlainStep>(start, end, out);
}

// The body's walk: as ExtractText, and besides "<BR>"/"<br>" give CR LF whatever
// the copying state, blanks go in pairs, tabs are dropped, "&amp;" gives '&'.
int ExtractBodyText(const char* start, const char* end, char* out) {
    char* o = out;
    const char* p = start;
    bool copying = false;
    while (p < end) {
        if (copying) {
            scan::Stop stop = scan::CopyBodyRun(p, end, o);
            p = stop.at;
            o = stop.out;
        } else {
            // While copying is off only a '<' (a line break), a '>' or an '&' (whose
            // advance may carry the last step past the end onto a line break) can
            // have an effect; blanks and tabs only pass.
            p = scan::FindAny3(p, end, '<', '>', '&');
        }
        if (p >= end) break;
        p = BodyStep(p, o, copying);
    }
    *o = '\0';
    return static_cast<int>(o - out);
}

// The comments' walk: tags dropped, "&amp;" gives '&', every other byte kept.
int ExtractCommentText(const char* start, const char* end, char* out) {
    return TagWalk<CommentStep>(start, end, out);
}
