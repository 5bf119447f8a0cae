// The preprocessor's reporting routines.

#include "diagnostics/cpp_diagnostics.h"

#include <cerrno>
#include <libintl.h>

#include "diagnostics/annotated_location.h"
#include "diagnostics/internal_error.h"
#include "diagnostics/line_map.h"
#include "support/alloc_or_exit.h"

// Sends preprocessor diagnostics to the engine's on_diagnostic hook, which must be installed
// before anything is reported. The public functions translate the message, settle its location and
// hand both over with the arguments as a va_list; the hook's result is returned to the caller.
// Functions without a location parameter use cpp_diagnostic_location, which steps back from the
// current token by cpp_token_record_size bytes. While that size is 0 the current token itself is
// used.
size_t cpp_token_record_size = 0;

namespace {

const char PREPROCESSOR_CATALOGUE[] = "tessivo";

// Without a translation dgettext returns the message id itself. Restoring errno keeps the lookup
// invisible to callers that report or test it later.
const char* translate(const char* message_id)
{
    const int saved = errno;
    const char* text = dgettext(PREPROCESSOR_CATALOGUE, message_id);
    errno = saved;
    return text;
}

// Reads the first bytes of the token as its location, so the location must stay the first member
// of pp_token.
location_t token_location(const pp_token* token) { return *reinterpret_cast<const location_t*>(token); }

// The hook gets the message already translated.
bool emit_at(cpp_engine* engine, cpp_diagnostic_level level, cpp_warning_reason reason, annotated_location* location,
             const char* text, va_list* arguments)
{
    // Reporting has no fallback output: a missing hook is an internal error and does not silently
    // drop the message.
    if (!engine->on_diagnostic)
        internal_check_failed(__FILE__, __LINE__, "cpp_diagnostic_at");
    return engine->on_diagnostic(engine, level, reason, location, text, arguments);
}

bool emit_at_location(cpp_engine* engine, cpp_diagnostic_level level, cpp_warning_reason reason, location_t where,
                      const char* text, va_list* arguments)
{
    if (!engine->on_diagnostic)
        internal_check_failed(__FILE__, __LINE__, "cpp_diagnostic_at");
    // The location object lives on this stack frame, so it is valid for the hook only during the
    // call.
    annotated_location location(engine->line_maps, where);
    return engine->on_diagnostic(engine, level, reason, &location, text, arguments);
}

// Exists to build a va_list from arguments made up in this file; text goes to the hook as it is,
// without a lookup.
bool emit_translated_at(cpp_engine* engine, cpp_diagnostic_level level, location_t where, const char* text, ...)
{
    va_list arguments;
    va_start(arguments, text);
    const bool issued = emit_at_location(engine, level, CPP_WARN_NONE, where, text, &arguments);
    va_end(arguments);
    return issued;
}

}  // namespace

location_t cpp_diagnostic_location(cpp_engine* engine)
{
    // Traditional mode does not use tokens for positions: it reports the directive's line inside a
    // directive, else the highest line mapped so far.
    if (engine->options.traditional) {
        if (engine->in_directive)
            return engine->directive_location;
        return engine->line_maps ? engine->line_maps->highest_line : UNKNOWN_LOCATION;
    }
    // The first token of a run has no predecessor within that run, so stepping back would leave
    // the run's storage.
    if (!engine->cur_token || engine->cur_token == engine->cur_run_first)
        return UNKNOWN_LOCATION;
    if (cpp_token_record_size == 0)
        return token_location(engine->cur_token);
    // The step is done in bytes because the record size is held in a variable, not taken from the
    // pp_token type.
    const auto* previous = reinterpret_cast<const unsigned char*>(engine->cur_token) - cpp_token_record_size;
    return token_location(reinterpret_cast<const pp_token*>(previous));
}

bool cpp_diagnostic_with_line(cpp_engine* engine, cpp_diagnostic_level level, cpp_warning_reason reason,
                              location_t location, unsigned column, const char* message_id, va_list* arguments)
{
    if (!engine->on_diagnostic)
        internal_check_failed(__FILE__, __LINE__, "cpp_diagnostic_with_line");
    const char* text = translate(message_id);
    annotated_location where(engine->line_maps, location);
    // Column 0 means that the location keeps its own column.
    if (column)
        where.override_column(static_cast<int>(column));
    return engine->on_diagnostic(engine, level, reason, &where, text, arguments);
}

bool cpp_diagnostic_at_token(cpp_engine* engine, cpp_diagnostic_level level, cpp_warning_reason reason,
                             const char* message_id, va_list* arguments)
{
    // Translation happens here, so callers pass the raw message id; translating first would look
    // up the translated text again.
    const char* text = translate(message_id);
    return emit_at_location(engine, level, reason, cpp_diagnostic_location(engine), text, arguments);
}

// The variadic forms differ only in level, reason and location; each is a
// va_list wrapper around one of the three emitters.
#define CPP_VARIADIC(call)                                                                                             \
    va_list arguments;                                                                                                 \
    va_start(arguments, message_id);                                                                                   \
    const bool issued = (call);                                                                                        \
    va_end(arguments);                                                                                                 \
    return issued

// The macro body names message_id in va_start, so in each function that uses it the last named
// parameter must be called message_id. It also declares locals and returns, which makes it the
// whole function body.
bool cpp_report(cpp_engine* engine, cpp_diagnostic_level level, const char* message_id, ...)
{
    CPP_VARIADIC(cpp_diagnostic_at_token(engine, level, CPP_WARN_NONE, message_id, &arguments));
}

bool cpp_report_warning(cpp_engine* engine, cpp_warning_reason reason, const char* message_id, ...)
{
    CPP_VARIADIC(cpp_diagnostic_at_token(engine, CPP_LEVEL_WARNING, reason, message_id, &arguments));
}

bool cpp_report_pedantic(cpp_engine* engine, cpp_warning_reason reason, const char* message_id, ...)
{
    CPP_VARIADIC(cpp_diagnostic_at_token(engine, CPP_LEVEL_PEDWARN, reason, message_id, &arguments));
}

bool cpp_report_syshdr_warning(cpp_engine* engine, cpp_warning_reason reason, const char* message_id, ...)
{
    CPP_VARIADIC(cpp_diagnostic_at_token(engine, CPP_LEVEL_WARNING_SYSHDR, reason, message_id, &arguments));
}

bool cpp_report_warning_at(cpp_engine* engine, cpp_warning_reason reason, annotated_location* location,
                           const char* message_id, ...)
{
    // Unlike the token and line emitters, emit_at does no translation, so the id is translated in
    // the call. The caller's location object reaches the hook unchanged, with any ranges or flags
    // set on it.
    CPP_VARIADIC(emit_at(engine, CPP_LEVEL_WARNING, reason, location, translate(message_id), &arguments));
}

bool cpp_report_pedantic_at(cpp_engine* engine, cpp_warning_reason reason, annotated_location* location,
                            const char* message_id, ...)
{
    CPP_VARIADIC(emit_at(engine, CPP_LEVEL_PEDWARN, reason, location, translate(message_id), &arguments));
}

bool cpp_report_with_line(cpp_engine* engine, cpp_diagnostic_level level, location_t location, unsigned column,
                          const char* message_id, ...)
{
    // The id goes on untranslated, because cpp_diagnostic_with_line does the lookup itself.
    CPP_VARIADIC(cpp_diagnostic_with_line(engine, level, CPP_WARN_NONE, location, column, message_id, &arguments));
}

bool cpp_report_warning_with_line(cpp_engine* engine, cpp_warning_reason reason, location_t location, unsigned column,
                                  const char* message_id, ...)
{
    CPP_VARIADIC(cpp_diagnostic_with_line(engine, CPP_LEVEL_WARNING, reason, location, column, message_id, &arguments));
}

bool cpp_report_pedantic_with_line(cpp_engine* engine, cpp_warning_reason reason, location_t location, unsigned column,
                                   const char* message_id, ...)
{
    CPP_VARIADIC(cpp_diagnostic_with_line(engine, CPP_LEVEL_PEDWARN, reason, location, column, message_id, &arguments));
}

bool cpp_report_syshdr_warning_with_line(cpp_engine* engine, cpp_warning_reason reason, location_t location,
                                         unsigned column, const char* message_id, ...)
{
    CPP_VARIADIC(
        cpp_diagnostic_with_line(engine, CPP_LEVEL_WARNING_SYSHDR, reason, location, column, message_id, &arguments));
}

bool cpp_report_at(cpp_engine* engine, cpp_diagnostic_level level, location_t location, const char* message_id, ...)
{
    // The message is translated here since emit_at_location expects finished text; the other
    // location forms built on cpp_diagnostic_with_line differ in this.
    CPP_VARIADIC(emit_at_location(engine, level, CPP_WARN_NONE, location, translate(message_id), &arguments));
}

bool cpp_report_at_ranges(cpp_engine* engine, cpp_diagnostic_level level, annotated_location* location,
                          const char* message_id, ...)
{
    CPP_VARIADIC(emit_at(engine, level, CPP_WARN_NONE, location, translate(message_id), &arguments));
}

#undef CPP_VARIADIC

bool cpp_report_errno(cpp_engine* engine, cpp_diagnostic_level level, const char* message_id)
{
    // The error text is fetched first, before any other call has a chance to change errno.
    const char* error = errno_text(errno);
    // The message is an argument of "%s: %s", not the format, so a percent sign in it is printed
    // literally and consumes nothing.
    return emit_translated_at(engine, level, cpp_diagnostic_location(engine), "%s: %s", translate(message_id), error);
}

bool cpp_report_errno_for_file(cpp_engine* engine, cpp_diagnostic_level level, const char* file_name,
                               location_t location)
{
    const char* error = errno_text(errno);
    // A null or empty name stands for standard output and is shown by that translated word.
    if (!file_name || !*file_name)
        file_name = translate("stdout");
    return emit_translated_at(engine, level, location, "%s: %s", file_name, error);
}
