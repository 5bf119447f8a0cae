// The line number of "#line" and of line markers.

#include "conditionals/conditionals.h"

#include <limits>

// Accepts decimal digits with single quotes between them: "1'000" gives 1000, while "'1", "1'" and
// "1''0" fail.
line_number parse_line_number(const unsigned char* digits, std::size_t length)
{
    line_number result{true, 0, false};
    constexpr std::uint32_t max = std::numeric_limits<std::uint32_t>::max();
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = digits[i];
        if (c == '\'' && i > 0 && digits[i - 1] != '\'' && i + 1 < length)
            continue;
        if (c < '0' || c > '9')
            return {false, 0, false};
        const std::uint32_t digit = c - '0';
        // Overflow is recorded and parsing goes on modulo 2^32, so 4294967296 ends as value 0 with
        // wrapped set.
        if (result.value > max / 10)
            result.wrapped = true;
        result.value *= 10;
        if (result.value > max - digit)
            result.wrapped = true;
        result.value += digit;
    }
    return result;
}
