/*
 * Builds the quoted texts of the date, time and timestamp built-ins and caches them. Date and time
 * come from a single reading through get_source_time and are kept in the engine internals, while a
 * timestamp is kept in its source buffer. A null cached pointer means the text has not been
 * computed yet. If the time cannot be found, a placeholder is cached in the same way, so the
 * warning is not repeated for each use.
 */
#include "builtins/builtin_texts.h"
#include "builtins/builtins.h"

#include "diagnostics/cpp_diagnostics.h"
#include "preprocessor/include_file.h"
#include "preprocessor/pool_storage.h"

#include <cstdio>
#include <cstring>

namespace {

// The placeholders bring their own quotes and have the same layout as the real texts, so they scan
// as ordinary strings.
constexpr const char* UNKNOWN_DATE = "\"??? ?? ????\"";
constexpr const char* UNKNOWN_TIME = "\"??:??:??\"";
constexpr const char* UNKNOWN_TIMESTAMP = "\"??? ??? ?? ??:??:?? ????\"";
constexpr const char* MONTH_NAMES[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Room for a quoted date or time with any year the C library can give.
constexpr std::size_t DATE_TIME_ROOM = 32;

unsigned char* pool_text(cpp_engine* engine, const char* text)
{
    return cpp_copy_to_pool(engine, reinterpret_cast<const unsigned char*>(text), std::strlen(text));
}

void compute_date_and_time(cpp_engine* engine)
{
    // Each path must fill both texts, because date_time_text looks at date_text alone to decide
    // whether this has run.
    cpp_engine_internals* in = cpp_internals(engine);
    std::time_t time;
    const source_time_kind kind = get_source_time(engine, &time);
    const std::tm* broken_down = nullptr;
    // A time supplied by the client is broken down as UTC, so the machine's time zone does not
    // affect the text; the clock's time is shown as local time.
    if (kind != SOURCE_TIME_UNKNOWN)
        broken_down = kind == SOURCE_TIME_FIXED ? std::gmtime(&time) : std::localtime(&time);
    if (broken_down == nullptr) {
        cpp_report_errno(engine, CPP_LEVEL_WARNING, "could not determine date and time");
        in->date_text = pool_text(engine, UNKNOWN_DATE);
        in->time_text = pool_text(engine, UNKNOWN_TIME);
        return;
    }
    char text[DATE_TIME_ROOM];
    // tm_mon counts from 0 and tm_year from 1900. %2d pads with a space, so month 0 and day 5
    // begin the text with "Jan", two spaces and 5.
    std::snprintf(text, sizeof text, "\"%s %2d %4d\"", MONTH_NAMES[broken_down->tm_mon], broken_down->tm_mday,
                  broken_down->tm_year + 1900);
    in->date_text = pool_text(engine, text);
    std::snprintf(text, sizeof text, "\"%02d:%02d:%02d\"", broken_down->tm_hour, broken_down->tm_min,
                  broken_down->tm_sec);
    in->time_text = pool_text(engine, text);
}

// asctime's text with its newline replaced by the closing quote.
const unsigned char* quoted_file_time(cpp_engine* engine, const include_file* file)
{
    const struct stat* status = include_file_status(file);
    // A failure at any step passes null on to the next, so the one test below covers them all.
    const std::tm* broken_down = status != nullptr ? std::localtime(&status->st_mtime) : nullptr;
    const char* text = broken_down != nullptr ? std::asctime(broken_down) : nullptr;
    if (text == nullptr) {
        cpp_report_errno(engine, CPP_LEVEL_WARNING, "could not determine file timestamp");
        return pool_text(engine, UNKNOWN_TIMESTAMP);
    }
    std::size_t length = std::strlen(text);
    if (length != 0 && text[length - 1] == '\n')
        --length;
    // The usual 25 characters of asctime shrink to 24 without the newline; 27 bytes then hold them
    // with two quotes and the NUL.
    unsigned char* quoted = cpp_unaligned_alloc(engine, length + 3);
    quoted[0] = '"';
    std::memcpy(quoted + 1, text, length);
    quoted[length + 1] = '"';
    quoted[length + 2] = '\0';
    return quoted;
}

}  // namespace

void warn_date_time_builtin(cpp_engine* engine, const ident_node* node)
{
    if (engine->options.warn_date_time)
        cpp_report_warning(engine, CPP_WARN_DATE_TIME, "macro \"%s\" might prevent reproducible builds",
                           node_name(node));
}

const unsigned char* date_time_text(cpp_engine* engine, bool date)
{
    cpp_engine_internals* in = cpp_internals(engine);
    if (in->date_text == nullptr)
        compute_date_and_time(engine);
    return date ? in->date_text : in->time_text;
}

const unsigned char* timestamp_text(cpp_engine* engine)
{
    source_buffer* buffer = cpp_internals(engine)->buffer;
    // The answer 1 is not cached; buffer->timestamp holds nothing but quoted texts.
    if (buffer == nullptr)
        return builtin_number_text(engine, 1);
    if (buffer->timestamp == nullptr) {
        if (buffer->file == nullptr)
            return builtin_number_text(engine, 1);
        buffer->timestamp = quoted_file_time(engine, buffer->file);
    }
    return buffer->timestamp;
}
