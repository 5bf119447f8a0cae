/*
 * Reads the digits with strtoumax, then multiplies by the unit that the suffix letter selects,
 * saturating at UINTMAX_MAX. The result code is built by OR-ing bits, so an overflow and a bad
 * suffix can be reported together as 3. When NUM_INVALID is returned, *value has not been written;
 * with the other results it has.
 */
#include "fileutils/number_parse.h"

#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>

// The C library's assertion report, also in builds without assertions.
extern "C" [[noreturn]] void __assert_fail(const char* assertion, const char* file, unsigned int line,
                                           const char* function);

namespace {

bool is_blank_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Multiplies in place, saturating; NUM_OVERFLOW when it did.
int scale(uintmax_t* value, unsigned factor, int power)
{
    // With factor 1024 and power 2, 3 becomes 3145728. Once saturated, the value overflows again
    // in each further round and so stays at the maximum.
    int result = NUM_OK;
    for (int i = 0; i < power; ++i) {
        if (__builtin_mul_overflow(*value, factor, value)) {
            *value = UINTMAX_MAX;
            result = NUM_OVERFLOW;
        }
    }
    return result;
}

// The power of the unit base a suffix letter stands for, or -1.
int unit_power(char suffix)
{
    static constexpr struct {
        char letter;
        int power;
    } units[] = {
        {'k', 1}, {'K', 1}, {'m', 2}, {'M', 2}, {'g', 3}, {'G', 3}, {'t', 4},
        {'T', 4}, {'P', 5}, {'E', 6}, {'Z', 7}, {'Y', 8}, {'R', 9}, {'Q', 10},
    };
    for (const auto& u : units)
        if (u.letter == suffix)
            return u.power;
    return -1;
}

}  // namespace

num_parse_result xstrtoumax(const char* text, char** end, int base, uintmax_t* value, const char* allowed_suffixes)
{
    // A base beyond the C library's range is a caller's error.
    const int strtol_base = base;
    if (!(0 <= strtol_base && strtol_base <= 36))
        __assert_fail("0 <= strtol_base && strtol_base <= 36", "lib/xstrtol", __LINE__, "xstrtoumax");

    char* scratch;
    char** p = end ? end : &scratch;
    errno = 0;
    const char* q = text;
    while (is_blank_space(*q))
        ++q;
    // strtoumax would accept a minus sign and wrap the number around, so it is refused before the
    // conversion.
    if (*q == '-')
        return NUM_INVALID;

    uintmax_t number = strtoumax(text, p, base);
    int result = NUM_OK;
    // No digits: a lone allowed suffix counts as one unit, so "k" gives 1024.
    if (*p == text) {
        if (!allowed_suffixes || !**p || !strchr(allowed_suffixes, **p))
            return NUM_INVALID;
        number = 1;
    } else if (errno != 0) {
        if (errno != ERANGE)
            return NUM_INVALID;
        result = NUM_OVERFLOW;
    }

    // Without a suffix list, trailing text is no error here; the caller finds it through *end.
    if (!allowed_suffixes || !**p) {
        *value = number;
        return static_cast<num_parse_result>(result);
    }
    if (!strchr(allowed_suffixes, **p)) {
        *value = number;
        return static_cast<num_parse_result>(result | NUM_BAD_SUFFIX);
    }

    unsigned unit = 1024;
    int suffix_length = 1;
    const char letter = **p;
    // The character '0' in the list switches on the longer forms: "2k" and "2KiB" give 2048, "2kB"
    // gives 2000.
    if (strchr(allowed_suffixes, '0') && strchr("EGKMPQRTYZgkmt", letter)) {
        if ((*p)[1] == 'i' && (*p)[2] == 'B')
            suffix_length = 3;
        else if ((*p)[1] == 'B' || (*p)[1] == 'D') {
            unit = 1000;
            suffix_length = 2;
        }
    }

    int scaled;
    switch (letter) {
    case 'b':
        scaled = scale(&number, 512, 1);
        break;
    case 'B':
        scaled = scale(&number, 1024, 1);
        break;
    case 'c':
        scaled = NUM_OK;
        break;
    case 'w':
        scaled = scale(&number, 2, 1);
        break;
    default: {
        int power = unit_power(letter);
        // An allowed letter without a unit leaves the number unscaled and *end at the letter.
        if (power < 0) {
            *value = number;
            return static_cast<num_parse_result>(result | NUM_BAD_SUFFIX);
        }
        scaled = scale(&number, unit, power);
    }
    }
    result |= scaled;
    *p += suffix_length;
    // Text after the suffix still leaves the scaled value: "4kx" stores 4096, with *end at "x".
    if (**p)
        result |= NUM_BAD_SUFFIX;
    *value = number;
    return static_cast<num_parse_result>(result);
}
