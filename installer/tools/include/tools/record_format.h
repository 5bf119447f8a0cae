// The executor record layout, shared by every writer of records.
#pragma once

#include <chrono>
#include <ostream>
#include <string>

namespace galdren {

// ESC "[" colour ";1m": switches on a colour in bold.
std::string colour_on(const std::string& colour);

inline constexpr const char* kBold = "\x1b[0;1m";
inline constexpr const char* kReset = "\x1b[0m";

// The time field: UTC "%FT%T", ".", milliseconds padded to three digits.
std::string record_time(std::chrono::system_clock::time_point when);

// Writes one "log" record (without flushing). With `colours` the level is
// coloured and the message bold; the detail is never coloured.
void write_log_record(std::ostream& out, bool colours, std::chrono::system_clock::time_point when,
                      const std::string& level, const std::string& colour, const std::string& where,
                      const std::string& message, const std::string& detail);

}  // namespace galdren
