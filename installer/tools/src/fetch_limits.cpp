/*
 * Reads the two download limits from the environment, falling back to the struct's default for
 * each one separately.
 */
#include "tools/fetch_limits.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace galdren {
namespace {

// Longest limit taken from the environment: a day.
constexpr long kLongestLimit = 86400;

long seconds_from(const char* variable, long fallback)
{
    const char* text = std::getenv(variable);
    // strtol would skip leading blanks and take a sign; requiring a digit first refuses those and
    // the empty string.
    if (!text || *text < '0' || *text > '9')
        return fallback;
    char* end = nullptr;
    errno = 0;
    const long seconds = std::strtol(text, &end, 10);
    // Refuses overflow, trailing text such as "30s", zero and anything above 86400, which itself
    // is accepted.
    if (errno != 0 || *end != '\0' || seconds <= 0 || seconds > kLongestLimit)
        return fallback;
    return seconds;
}

}  // namespace

FetchLimits fetch_limits_from_environment()
{
    FetchLimits limits;
    limits.connect_seconds = seconds_from("GSCRIPT_FETCH_CONNECT_LIMIT", limits.connect_seconds);
    limits.stall_seconds = seconds_from("GSCRIPT_FETCH_STALL_LIMIT", limits.stall_seconds);
    return limits;
}

}  // namespace galdren
