// Plain text out of a stretch of a page: the bytes outside tags, with a few entities handled.
#pragma once

// Copies the text of a page's stretch [start, end) that lies outside tags into out,
// dropping one "&nbsp;" a step. Returns the bytes written, not counting the
// terminating NUL. Out has room for the stretch's length and a NUL; the bytes
// read never pass the page's NUL.
int ExtractText(const char* start, const char* end, char* out);

// As ExtractText, for a post's body: "<BR>"/"<br>" become CR LF, blanks go in
// pairs, tabs are dropped, "&amp;" becomes '&'.
int ExtractBodyText(const char* start, const char* end, char* out);

// As ExtractText, for a comment's name and text: "&amp;" becomes '&', nothing else.
int ExtractCommentText(const char* start, const char* end, char* out);
