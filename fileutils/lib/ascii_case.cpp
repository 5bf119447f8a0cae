/*
 * Compares strings with A to Z folded to lower case, independent of the locale.
 */
#include "fileutils/ascii_case.h"

namespace {

unsigned char lowered(char c)
{
    // Unsigned values make bytes above 127 sort after ASCII.
    unsigned char u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? u - 'A' + 'a' : u;
}

}  // namespace

int ascii_casecmp(const char* a, const char* b)
{
    if (a == b)
        return 0;
    for (;; ++a, ++b) {
        unsigned char x = lowered(*a);
        unsigned char y = lowered(*b);
        if (x == '\0' || x != y)
            return static_cast<int>(x) - static_cast<int>(y);
    }
}
