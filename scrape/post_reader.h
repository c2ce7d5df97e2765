// The post page: fetched, then read into the post screen's text box.
#pragma once

// Loads the post of row selectedRow into text box 1011 of postWindow and focuses it.
void LoadPost();

// Assembles the post text of a fetched post page (code page 949, NUL-terminated)
// into postText (65000 bytes): author line, title line, separator, body,
// separator, one line a comment; as far as the page's markers go. Returns its
// length. Works on the page alone; allocates nothing.
int ReadPost(const char* page, char* postText);
