/*
 * Wraps strtol and strtoul so that a result is stored only when the conversion succeeds.
 */
#include "acct-tools/number_parsing.h"

#include <cerrno>
#include <cstdlib>

int getlong(const char* numstr, long* result)
{
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(numstr, &end, 10);
    if (end == numstr || *end != '\0' || errno != 0)
        return 0;
    *result = value;
    return 1;
}

int getulong(const char* numstr, unsigned long* result)
{
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(numstr, &end, 10);
    // strtoul takes "-1" without an error and wraps it to the largest value, hence the sign test.
    if (end == numstr || *end != '\0' || errno != 0 || *numstr == '-')
        return 0;
    *result = value;
    return 1;
}
