// A diagnostic hook for tests: every report of an engine is kept with its
// level, reason and formatted text.
#pragma once

#include "cpp_services/cpp_services.h"

#include <cstdarg>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

struct recorded_report {
    cpp_diagnostic_level level;
    cpp_warning_reason reason;
    std::string text;

    bool operator==(const recorded_report&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const recorded_report& report)
{
    return out << "{" << report.level << ", " << report.reason << ", \"" << report.text << "\"}";
}

inline std::vector<recorded_report>& recorded_reports()
{
    // The static inside an inline function gives one list to the whole test program, so reports
    // outlive an engine and pile up until they are cleared, as create_engine does.
    static std::vector<recorded_report> reports;
    return reports;
}

inline bool record_report(cpp_engine*, cpp_diagnostic_level level, cpp_warning_reason reason, annotated_location*,
                          const char* message, va_list* arguments)
{
    va_list copy;
    // Formatting consumes a va_list, so it works on a copy and the caller's list stays usable.
    va_copy(copy, *arguments);
    // A message over 1023 characters is cut off here.
    char text[1024];
    std::vsnprintf(text, sizeof text, message, copy);
    va_end(copy);
    recorded_reports().push_back({level, reason, text});
    return true;
}
