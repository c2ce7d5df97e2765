// Reading a decimal number out of scraped text.
#pragma once

// Reads text as a signed decimal number: leading white space (blank, tab, LF, VT,
// FF, CR) skipped, an optional '+' or '-', then digits up to the first byte that
// is not one. No digits give 0; a value beyond 32 bits gives INT_MAX or INT_MIN.
int ReadNumber(const char* text);
