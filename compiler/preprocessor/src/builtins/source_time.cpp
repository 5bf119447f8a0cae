/*
 * Settles the time on the first call and keeps the outcome in source_time_error: 0 means not asked
 * yet, negative values are kinds, and others are a saved errno, restored on each later call.
 */
#include "builtins/builtins.h"

#include <cerrno>

source_time_kind get_source_time(cpp_engine* engine, std::time_t* time)
{
    cpp_engine_internals* in = cpp_internals(engine);
    if (in->source_time_error == 0) {
        const auto epoch = in->callbacks.source_date_epoch;
        const std::time_t fixed = epoch != nullptr ? epoch(engine) : std::time_t(-1);
        if (fixed != std::time_t(-1)) {
            in->source_time = fixed;
            in->source_time_error = SOURCE_TIME_FIXED;
        } else {
            // A clock value of -1 can be genuine, so errno tells it from a failure.
            errno = 0;
            in->source_time = std::time(nullptr);
            in->source_time_error = in->source_time != std::time_t(-1) || errno == 0 ? int(SOURCE_TIME_CURRENT) : errno;
        }
    }
    *time = in->source_time;
    if (in->source_time_error < 0)
        return static_cast<source_time_kind>(in->source_time_error);
    errno = in->source_time_error;
    return SOURCE_TIME_UNKNOWN;
}
