/*
 * Builds log records: a UTC time, the word "log", the place, the level and the message, separated
 * by fixed marks, with escape sequences only when colours are asked for.
 */
#include "tools/record_format.h"

#include <cstdio>
#include <ctime>

namespace galdren {

std::string colour_on(const std::string& colour) { return "\x1b[" + colour + ";1m"; }

std::string record_time(std::chrono::system_clock::time_point when)
{
    const auto since_epoch = when.time_since_epoch();
    // Rounds down, not towards zero, so the remainder is 0 to 999 even before 1970: -1 ms gives
    // second -1 and 999 ms.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(since_epoch);
    const auto millis = std::chrono::floor<std::chrono::milliseconds>(since_epoch - seconds).count();

    const std::time_t whole = static_cast<std::time_t>(seconds.count());
    std::tm utc{};
    gmtime_r(&whole, &utc);
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, "%FT%T", &utc);
    std::snprintf(text + length, sizeof text - length, ".%03d", static_cast<int>(millis));
    return text;
}

void write_log_record(std::ostream& out, bool colours, std::chrono::system_clock::time_point when,
                      const std::string& level, const std::string& colour, const std::string& where,
                      const std::string& message, const std::string& detail)
{
    out << record_time(when) << "\tlog\t" << where << ": ";
    if (colours)
        out << colour_on(colour);
    out << level << ": ";
    // kBold also ends the level's colour, so the message is bold only.
    if (colours)
        out << kBold;
    out << message;
    if (colours)
        out << kReset;
    if (!detail.empty())
        out << ": " << detail;
    out << '\n';
}

}  // namespace galdren
