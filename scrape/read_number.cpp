// Decimal numbers in scraped text (a row's number, a post number).
#include "scrape/read_number.h"

#include <climits>

// Reads the number at the start of text (see the header). A number too large for
// 32 bits is held at the nearest limit: INT_MAX, or INT_MIN when negative.
int ReadNumber(const char* text) {
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > limit) value = limit;  // stays at the limit, whatever digits follow
    }
    return static_cast<int>(negative ? -value : value);
}
