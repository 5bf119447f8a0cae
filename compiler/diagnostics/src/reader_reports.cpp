// Reporting character-set and reading problems through the preprocessor
// engine's hook.

#include "reader_reports.h"

#include <cerrno>
#include <cstdarg>
#include <libintl.h>

#include "diagnostics/annotated_location.h"
#include "diagnostics/internal_error.h"
#include "support/alloc_or_exit.h"

namespace {

// Translates message ids and passes the text with its arguments to the engine's on_diagnostic
// hook, whose result becomes the return value. The variadic entry points forward their own
// argument list to report_translated, while the errno ones build a "%s: %s" list through
// report_with. The errno entry points copy errno before doing anything else, because later calls
// may overwrite it.
const char PREPROCESSOR_CATALOGUE[] = "tessivo";

// Puts errno back after the catalogue lookup, so translating a message cannot disturb an error
// that is still to be reported.
const char* translated(const char* message_id)
{
    const int saved = errno;
    const char* text = dgettext(PREPROCESSOR_CATALOGUE, message_id);
    errno = saved;
    return text;
}

bool report_translated(cpp_engine* engine, cpp_diagnostic_level level, location_t where, const char* text,
                       va_list* arguments)
{
    // An engine without a hook is an internal failure here; the report is not silently dropped.
    if (!engine->on_diagnostic)
        internal_check_failed(__FILE__, __LINE__, "cpp_diagnostic_at");
    annotated_location location(engine->line_maps, where);
    return engine->on_diagnostic(engine, level, CPP_WARN_NONE, &location, text, arguments);
}

bool report_with(cpp_engine* engine, cpp_diagnostic_level level, location_t where, const char* text, ...)
{
    va_list arguments;
    va_start(arguments, text);
    const bool issued = report_translated(engine, level, where, text, &arguments);
    va_end(arguments);
    return issued;
}

}  // namespace

bool reader_report(cpp_engine* engine, cpp_diagnostic_level level, const char* message_id, ...)
{
    const char* text = translated(message_id);
    va_list arguments;
    // The list starts after message_id although text is what gets formatted, so a translation must
    // consume the same arguments as the original message.
    va_start(arguments, message_id);
    const bool issued = report_translated(engine, level, UNKNOWN_LOCATION, text, &arguments);
    va_end(arguments);
    return issued;
}

bool reader_report_at(cpp_engine* engine, cpp_diagnostic_level level, location_t location, const char* message_id, ...)
{
    const char* text = translated(message_id);
    va_list arguments;
    va_start(arguments, message_id);
    const bool issued = report_translated(engine, level, location, text, &arguments);
    va_end(arguments);
    return issued;
}

bool reader_report_errno(cpp_engine* engine, cpp_diagnostic_level level, const char* message_id)
{
    const int error = errno;
    return report_with(engine, level, UNKNOWN_LOCATION, "%s: %s", translated(message_id), errno_text(error));
}

bool reader_report_errno_for_file(cpp_engine* engine, cpp_diagnostic_level level, const char* file, location_t location)
{
    const int error = errno;
    // The name is dereferenced, so it must not be null; an empty one is replaced by a translated
    // word.
    if (!*file)
        file = translated("stdout");
    return report_with(engine, level, location, "%s: %s", file, errno_text(error));
}
