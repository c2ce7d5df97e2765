// The post page reader: a fetched post page turned into the post's plain text.
#pragma once

// Assembles the post text of a fetched post page (code page 949, NUL-terminated)
// into postText (kBufferSize bytes): author line, title line, separator, body,
// separator, one line a comment; as far as the page's markers go. Returns its
// length. Works on the page alone; allocates nothing.
int ReadPost(const char* page, char* postText);
