// Printing the engine's diagnostics.

#include "client_reports.h"

#include "diagnostics/annotated_location.h"
#include "diagnostics/line_map.h"
#include "diagnostics/location_expansion.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Prints the engine's reports on standard error and remembers whether an error was among them.
// print_client_report finds the place, drops the warnings that system headers may hide, expands
// the message and writes it; a fatal report then runs the registered action and exits. Both
// variables belong to the whole process, and errors_reported is not cleared again once set.
bool errors_reported = false;
void (*fatal_error_action)() = nullptr;

// Pedantic warnings print as plain warnings, and they do not count as errors in
// print_client_report either.
const char* level_name(cpp_diagnostic_level level)
{
    switch (level) {
    case CPP_LEVEL_WARNING:
    case CPP_LEVEL_WARNING_SYSHDR:
    case CPP_LEVEL_PEDWARN:
        return "warning";
    case CPP_LEVEL_ERROR:
        return "error";
    case CPP_LEVEL_INTERNAL:
        return "internal error";
    case CPP_LEVEL_NOTE:
        return "note";
    case CPP_LEVEL_FATAL:
        return "fatal error";
    }
    return "error";
}

// The message's quotation directives "%<" and "%>" are plain quotes here.
std::string plain_format(const char* message)
{
    // "%<x%>" becomes "'x'". vsnprintf does not know these two directives, so they must be gone
    // before it sees the format.
    std::string format;
    for (const char* p = message; *p; ++p) {
        if (p[0] == '%' && (p[1] == '<' || p[1] == '>')) {
            format += '\'';
            ++p;
        } else {
            format += *p;
        }
    }
    return format;
}

// Formats twice, first to measure and then to write. Each pass consumes its own va_copy, so the
// caller's list stays usable.
std::string formatted_message(const char* message, va_list* arguments)
{
    const std::string format = plain_format(message);
    va_list copy;
    va_copy(copy, *arguments);
    const int length = std::vsnprintf(nullptr, 0, format.c_str(), copy);
    va_end(copy);
    if (length <= 0)
        return {};
    // The extra character is room for the terminating null, which pop_back removes: "abc" needs 4
    // bytes and ends with size 3.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    va_copy(copy, *arguments);
    std::vsnprintf(text.data(), text.size(), format.c_str(), copy);
    va_end(copy);
    text.pop_back();
    return text;
}

// Tokens from macro expansions are reported where the outermost expansion
// is; everything else at its own place (with any column the report set).
expanded_location place_of(annotated_location* location)
{
    if (!location || location->range_count() == 0)
        return {};
    const location_t where = location->location_at(0);
    if (global_line_maps && linemap_is_macro_location(global_line_maps, where))
        return location_expand(where);
    return location->expanded(0);
}

std::string place_prefix(const expanded_location& place)
{
    if (!place.file)
        return std::string(CLIENT_PROGRAM_NAME) + ": ";
    std::string prefix = place.file;
    if (place.line > 0) {
        prefix += ':' + std::to_string(place.line);
        if (place.column > 0)
            prefix += ':' + std::to_string(place.column);
    }
    return prefix + ": ";
}

// CPP_LEVEL_WARNING_SYSHDR is not listed, so such warnings are printed even for system headers.
bool suppressed_in_system_header(cpp_diagnostic_level level, const expanded_location& place)
{
    return place.sysp && (level == CPP_LEVEL_WARNING || level == CPP_LEVEL_PEDWARN);
}

}  // namespace

// False means the report was suppressed, true that it was printed. A fatal report does not return.
bool print_client_report(cpp_engine*, cpp_diagnostic_level level, cpp_warning_reason, annotated_location* location,
                         const char* message, va_list* arguments)
{
    const expanded_location place = place_of(location);
    if (suppressed_in_system_header(level, place))
        return false;
    const std::string text = formatted_message(message, arguments);
    // Pushes out buffered text first, so that it precedes the report when both streams go to the
    // same place.
    std::fflush(stdout);
    std::fprintf(stderr, "%s%s: %s\n", place_prefix(place).c_str(), level_name(level), text.c_str());
    if (level == CPP_LEVEL_ERROR || level == CPP_LEVEL_INTERNAL || level == CPP_LEVEL_FATAL)
        errors_reported = true;
    if (level == CPP_LEVEL_FATAL) {
        // The action may still write to standard output, so it runs before the last flush.
        // std::exit does not destroy the callers' local objects.
        if (fatal_error_action)
            fatal_error_action();
        std::fflush(stdout);
        std::exit(EXIT_FAILURE);
    }
    return true;
}

void set_fatal_error_action(void (*action)()) { fatal_error_action = action; }

bool client_reported_errors() { return errors_reported; }
