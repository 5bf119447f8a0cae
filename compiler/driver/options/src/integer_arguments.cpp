// Integer and byte-size arguments of options.
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "options/option_lookup.h"

namespace {

// Parses the integer argument of an option, with a byte-size suffix if allowed, and reports
// failure through an error slot or, without one, through errno. Plain decimal is tried first; if
// text is left over, the parser turns either to another base or to the unit table, whose
// multiplier scales the number.
struct size_unit {
    const char* name;
    bool exact_case;
    std::uint64_t multiplier;
};

constexpr std::uint64_t power(std::uint64_t base, int exponent)
{
    std::uint64_t result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= base;
    return result;
}

// kB is 1000 but KB is 1024, so both need an exact match; kb fits neither and is rejected.
const size_unit size_units[] = {
    {"kB", true, 1000},           {"KiB", false, 1024},         {"KB", true, 1024},
    {"MB", true, power(10, 6)},   {"MiB", false, power(2, 20)}, {"GB", false, power(10, 9)},
    {"GiB", false, power(2, 30)}, {"TB", false, power(10, 12)}, {"TiB", false, power(2, 40)},
    {"PB", false, power(10, 15)}, {"PiB", false, power(2, 50)}, {"EB", false, power(10, 18)},
    {"EiB", false, power(2, 60)},
};

std::uint64_t size_multiplier(const char* suffix)
{
    for (const size_unit& unit : size_units) {
        bool equal = unit.exact_case ? std::strcmp(suffix, unit.name) == 0 : strcasecmp(suffix, unit.name) == 0;
        if (equal)
            return unit.multiplier;
    }
    return 0;
}

std::int64_t fail(int* error_out, int error)
{
    if (error_out)
        *error_out = error;
    else
        errno = error;
    return -1;
}

}  // namespace

std::int64_t parse_integer_argument(const char* text, int* error_out, bool allow_byte_size)
{
    // strtoull would accept leading blanks and a sign, so -5 has to be refused here.
    if (!std::isdigit(static_cast<unsigned char>(text[0])))
        return fail(error_out, EINVAL);
    errno = 0;
    char* end = nullptr;
    std::uint64_t value = std::strtoull(text, &end, 10);
    int conversion_error = errno;
    // Trying base 10 first makes 010 mean ten, not octal eight. 0x1F stops at the x and reaches
    // base 0 below, giving 31.
    if (*end == '\0') {
        if (error_out)
            *error_out = conversion_error;
        else
            errno = conversion_error;
        return static_cast<std::int64_t>(value);
    }
    if (!allow_byte_size) {
        errno = 0;
        value = std::strtoull(text, &end, 0);
        if (*end != '\0')
            return fail(error_out, errno != 0 ? errno : EINVAL);
        if (error_out)
            *error_out = errno;
        return static_cast<std::int64_t>(value);
    }
    std::uint64_t multiplier = size_multiplier(end);
    if (multiplier == 0)
        return fail(error_out, EINVAL);
    std::uint64_t product = value * multiplier;
    // Wraparound is found by dividing back: 20EB exceeds 64 bits, the quotient differs from the
    // multiplier, and the product saturates to all ones. The zero test avoids a division by zero.
    if (value != 0 && product / value != multiplier)
        product = ~std::uint64_t{0};
    if (error_out)
        *error_out = 0;
    else
        errno = 0;
    return static_cast<std::int64_t>(product);
}
