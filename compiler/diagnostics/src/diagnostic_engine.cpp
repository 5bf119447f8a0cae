// The engine record: set-up, colour and width settings, the text of
// locations and prefixes, notices, and the end of the engine.

#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/diagnostic_layers.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/ioctl.h>
#include <unistd.h>

#include "diagnostics/color.h"
#include "containers/container_checks.h"
#include "diagnostics/internal_error.h"
#include "diagnostics/localization.h"
#include "diagnostics/location_expansion.h"
#include "diagnostics/source_file_cache.h"
#include "location_set.h"
#include "support/alloc_or_exit.h"

namespace {

// The pointer global_diagnostic_engine refers to this record from the start, but it has no printer
// or tables until diagnostic_engine_init has run.
diagnostic_engine the_engine;

const char CWE_SITE[] = "https://cwe.mitre.org";

}  // namespace

// Returns -1 when there is no column. Display columns depend on the text of the line, so they need
// a file name and the hook; without either, the byte column is returned unchanged.
int diagnostic_column_in_unit(expanded_location expanded, diagnostic_column_unit unit, int tab_stop)
{
    if (expanded.column <= 0)
        return -1;
    switch (unit) {
    case COLUMN_UNIT_BYTE:
        return expanded.column;
    case COLUMN_UNIT_DISPLAY: {
        // The hook comes from the global engine, as the caller passes none.
        const diagnostic_engine* engine = global_diagnostic_engine;
        if (engine && engine->display_column_hook && expanded.file)
            return engine->display_column_hook(expanded.file, expanded.line, expanded.column, tab_stop);
        return expanded.column;
    }
    }
    internal_check_failed(__FILE__, __LINE__, "convert_column_unit");
}

diagnostic_engine* global_diagnostic_engine = &the_engine;
location_t current_input_location = 0;
const char* program_name = nullptr;
int active_output_format = 0;

diagnostic_client_data_hooks::~diagnostic_client_data_hooks() = default;

// The record is overwritten without freeing what it held, so an engine in use has to go through
// diagnostic_engine_finish before it is set up again.
void diagnostic_engine_init(diagnostic_engine* engine, int option_count)
{
    container_check_handler = internal_check_failed;
    *engine = diagnostic_engine{};
    engine->printer = new pp_context(0);
    engine->option_count = option_count;
    // At least one element is allocated, so the table pointer is valid even for an option count of
    // zero.
    engine->option_kinds = static_cast<diagnostic_kind*>(
        calloc_or_exit(size_t(option_count > 0 ? option_count : 1), sizeof(diagnostic_kind)));
    // Needs the printer created above: a cutoff of 0 makes this look at the printer's stream.
    diagnostic_set_max_source_width(engine, engine->printer->wrapping.line_cutoff);
    engine->caret_chars[0] = engine->caret_chars[1] = engine->caret_chars[2] = '^';
    engine->begin_hook = diagnostic_default_begin;
    engine->start_span_hook = diagnostic_default_start_span;
    engine->end_hook = diagnostic_default_end;

    // Only these two exact values have an effect; any other text leaves the default from the fresh
    // record.
    if (const char* extra = std::getenv("TOV_EXTRA_DIAGNOSTIC_OUTPUT")) {
        if (std::strcmp(extra, "fixits-v1") == 0)
            engine->extra_output = EXTRA_OUTPUT_FIXITS_V1;
        else if (std::strcmp(extra, "fixits-v2") == 0)
            engine->extra_output = EXTRA_OUTPUT_FIXITS_V2;
    }
    engine->column_unit = COLUMN_UNIT_DISPLAY;
    engine->column_origin = 1;
    engine->tab_stop = 8;
    engine->display_column_hook = source_cache_display_column;
    engine->final_hook = diagnostic_default_final;
    // Comes last so that whatever a layer sets is not overwritten by the defaults above.
    diagnostic_install_layers(engine);
}

// Does nothing for an engine without a printer, so a second call is harmless. The finishing flag
// stops a nested call, for example from the final hook, from freeing things twice.
void diagnostic_engine_finish(diagnostic_engine* engine)
{
    if (engine->finishing || !engine->printer)
        return;
    engine->finishing = true;
    // Runs while the printer, tables and source cache still exist, because the hook may produce
    // output.
    if (engine->final_hook)
        engine->final_hook(engine);
    // Text still buffered in the printer is written, never dropped.
    pp_flush_always(engine->printer);

    if (engine->source_cache && engine->source_cache_release_hook)
        engine->source_cache_release_hook(engine->source_cache);
    engine->source_cache = nullptr;
    std::free(engine->option_kinds);
    engine->option_kinds = nullptr;
    std::free(engine->classification_history);
    engine->classification_history = nullptr;
    // Reset together with the pointer, so that diagnostic_check_enabled does not walk a freed
    // array.
    engine->history_length = 0;
    std::free(engine->push_stack);
    engine->push_stack = nullptr;
    engine->push_depth = 0;
    delete engine->printer;
    // The null printer marks the engine as finished; print_verbatim and a repeated finish test for
    // it.
    engine->printer = nullptr;
    if (engine->edit && engine->edit_session_destroy_hook)
        engine->edit_session_destroy_hook(engine->edit);
    engine->edit = nullptr;
    location_set_destroy(engine->includes_seen);
    engine->includes_seen = nullptr;
    delete engine->client_data_hooks;
    engine->client_data_hooks = nullptr;
    // From here the null printer guards against repeated calls, and the record can be initialised
    // again.
    engine->finishing = false;
}

// Any negative policy selects the automatic one. The printer must exist.
void diagnostic_setup_color(diagnostic_engine* engine, int policy)
{
    engine->printer->show_color = colorize_init(policy < 0 ? COLOR_POLICY_AUTO : policy);
}

void diagnostic_setup_urls(diagnostic_engine* engine, int policy)
{
    engine->printer->url_format = determine_url_format(policy < 0 ? COLOR_POLICY_AUTO : policy);
}

// COLUMNS takes precedence over the terminal. INT_MAX is the answer when neither gives a width,
// and it means no limit.
int query_terminal_width()
{
    if (const char* columns = std::getenv("COLUMNS")) {
        // Text after a leading number is ignored, so "80x" gives 80, while "abc" gives 0 and falls
        // through to the terminal query.
        const long value = std::strtol(columns, nullptr, 10);
        if (value > 0 && value <= INT_MAX)
            return int(value);
    }
    struct winsize size;
    // The call fails when standard input is no terminal, and a column count of 0 means the size is
    // not known.
    if (ioctl(STDIN_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return INT_MAX;
}

// Keeps one column less than the width: 80 gives 79. Width 0 asks the terminal, or means no limit
// if the printer's stream is not one. Results of zero or below, as for width 1, also become
// INT_MAX.
void diagnostic_set_max_source_width(diagnostic_engine* engine, int width)
{
    // The wider type keeps the subtraction from overflowing for the smallest int.
    long long result;
    if (width == 0)
        result = isatty(fileno(pp_stream(engine->printer))) ? (long long)query_terminal_width() - 1 : INT_MAX;
    else
        result = (long long)width - 1;
    engine->max_source_width = result <= 0 || result > INT_MAX ? INT_MAX : int(result);
}

// Adds one column to the content and caps it at the maximum. With a maximum of 79, content of 40
// gives 41 and content of 100 gives 79; negative content counts as 0 and gives 1.
int diagnostic_caret_line_width(const diagnostic_engine* engine, int content_width)
{
    if (content_width < 0)
        content_width = 0;
    // Computed in the wider type because the content width may be INT_MAX.
    const long long wanted = (long long)content_width + 1;
    const long long limit = engine->max_source_width > 0 ? engine->max_source_width : INT_MAX;
    return int(wanted < limit ? wanted : limit);
}

// The settings go to both the engine and its source cache, so the two agree.
void diagnostic_set_input_charset(diagnostic_engine* engine, diagnostic_input_charset_callback callback,
                                  bool skip_byte_order_mark)
{
    engine->input_charset_callback = callback;
    engine->skip_byte_order_mark = skip_byte_order_mark;
    diagnostic_source_cache(engine)->set_input_context(callback, skip_byte_order_mark);
}

// Takes text that is already translated. The argument list is kept by pointer, so it must stay
// valid until the item has been reported. Option, metadata and client data are reset here, so
// callers have to set them after this call. The inlining data is left alone.
void diagnostic_set_info_translated(diagnostic_item* item, const char* text, va_list* args,
                                    annotated_location* location, diagnostic_kind kind)
{
    if (!location)
        internal_check_failed(__FILE__, __LINE__, "diagnostic_set_info_translated");
    item->message.format = text;
    item->message.args = args;
    item->message.saved_errno = errno;
    item->message.extra = nullptr;
    item->message.location = location;
    item->location = location;
    item->metadata = nullptr;
    item->client_data = nullptr;
    item->kind = kind;
    item->option_index = 0;
}

void diagnostic_set_info(diagnostic_item* item, const char* message_id, va_list* args, annotated_location* location,
                         diagnostic_kind kind)
{
    // Translation may change errno, and the message has to carry the value the caller had.
    const int saved = errno;
    const char* text = diagnostic_translate(message_id);
    errno = saved;
    diagnostic_set_info_translated(item, text, args, location, kind);
}

const char* diagnostic_kind_prefix(diagnostic_kind kind) { return diagnostic_translate(diagnostic_kind_text(kind)); }

// Shifts a 1-based column to the configured origin: with origin 0, column 5 becomes 4 and column 1
// becomes 0. Zero can thus be a real column, and only a negative result means none.
int diagnostic_display_column(const diagnostic_engine* engine, expanded_location expanded)
{
    const int column = diagnostic_column_in_unit(expanded, engine->column_unit, engine->tab_stop);
    if (column <= 0)
        return -1;
    return column + engine->column_origin - 1;
}

// Gives "a.c:12:5:", or "a.c:12:" without a column. A line of 0 or the built-in file name leaves
// just "a.c:". A missing file name is replaced by the program name. The caller frees the result.
char* diagnostic_location_text(diagnostic_engine* engine, expanded_location expanded)
{
    const bool color = engine->printer->show_color;
    const char* file = expanded.file ? expanded.file : program_name ? program_name : "";
    // Two ints of up to 11 characters, two colons and the terminator need 25 bytes.
    char line_column[32] = "";
    if (std::strcmp(file, builtin_file_name()) != 0 && expanded.line != 0) {
        const int column = diagnostic_display_column(engine, expanded);
        if (engine->show_column && column >= 0)
            std::snprintf(line_column, sizeof line_column, ":%d:%d", expanded.line, column);
        else
            std::snprintf(line_column, sizeof line_column, ":%d", expanded.line);
    }
    return asprintf_or_exit("%s%s%s:%s", color_start(color, "locus"), file, line_column, color_end_sequence(color));
}

// Joins location and kind, as in "a.c:12:5: error: "; the trailing colon and blank come from the
// kind's text. The caller frees the result.
char* diagnostic_build_prefix(diagnostic_engine* engine, const diagnostic_item* item)
{
    if (item->kind < 0 || item->kind >= DIAG_LAST_KIND)
        internal_check_failed(__FILE__, __LINE__, "diagnostic_build_prefix");
    const bool color = engine->printer->show_color;
    char* location = diagnostic_location_text(engine, item->location->expanded(0));
    char* prefix = asprintf_or_exit("%s %s%s%s", location, color_start(color, diagnostic_kind_color_name(item->kind)),
                                    diagnostic_kind_prefix(item->kind), color_end_sequence(color));
    // Already copied into the prefix, and owned by this function.
    std::free(location);
    return prefix;
}

// Gives "a.c: " with no line, for messages about a whole file. The caller frees it.
char* diagnostic_file_prefix(diagnostic_engine* engine, const char* file)
{
    const bool color = engine->printer->show_color;
    return asprintf_or_exit("%s%s:%s ", color_start(color, "locus"), file, color_end_sequence(color));
}

// The returned string is newly allocated and the caller must free it.
char* diagnostic_format_string(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    char* text = vasprintf_or_exit(format, args);
    va_end(args);
    return text;
}

// Indexed by output format; an empty slot means the format needs no set-up.
diagnostic_output_initializer diagnostic_output_initializers[5] = {};

void diagnostic_output_format_init(diagnostic_engine* engine, const char* base_file_name, int format)
{
    if (format < 0 || format > 4)
        internal_check_failed(__FILE__, __LINE__, "diagnostic_output_format_init");
    // Stored before the initializer runs, so the initializer and any notice it prints see the new
    // format.
    active_output_format = format;
    if (diagnostic_output_initializer initialize = diagnostic_output_initializers[format])
        initialize(engine, base_file_name, format);
}

// Formats 1 and 3 suppress notices to stderr; notices to other streams are written whatever the
// format. The text goes through vfprintf, so the printer's own directives cannot be used in it.
void fnotice(FILE* stream, const char* message_id, ...)
{
    if (stream == stderr && global_diagnostic_engine) {
        switch (active_output_format) {
        case 0:
        case 2:
        case 4:
            break;
        case 1:
        case 3:
            return;
        default:
            internal_check_failed(__FILE__, __LINE__, "fnotice");
        }
    }
    va_list args;
    va_start(args, message_id);
    std::vfprintf(stream, diagnostic_translate(message_id), args);
    va_end(args);
}

// Unlike fnotice, this formats through the engine's printer and understands its directives. It
// ends the line and flushes at once.
void print_verbatim(const char* message_id, ...)
{
    pp_context* printer = global_diagnostic_engine->printer;
    if (!printer)
        return;  // the engine was finished
    va_list args;
    va_start(args, message_id);
    formatted_text_args text = {diagnostic_translate(message_id), &args, errno, nullptr, nullptr};
    pp_verbatim_format(printer, &text);
    va_end(args);
    pp_newline_flush(printer);
}

// Looks at these two counters only; warnings, fatal errors and internal errors do not count here.
bool any_errors_reported()
{
    const diagnostic_engine* engine = global_diagnostic_engine;
    return engine->kind_counts[DIAG_ERROR] != 0 || engine->kind_counts[DIAG_SORRY] != 0;
}

// Counts decimal digits: 0 gives 1, and 999 is divided twice and gives 3. Negative values are
// refused.
int num_digits(int value)
{
    if (value < 0)
        internal_check_failed(__FILE__, __LINE__, "num_digits");
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        digits++;
    }
    return digits;
}

// The number is written in decimal without padding. The caller frees the string.
char* cwe_definition_url(int number) { return asprintf_or_exit("%s/data/definitions/%i.html", CWE_SITE, number); }

// Groups nest by depth. A reporting function called inside a caller's group raises the depth to 2
// and lowers it to 1 again, so its diagnostic stays part of the outer group.
diagnostic_group_scope::diagnostic_group_scope() { global_diagnostic_engine->group_depth++; }

diagnostic_group_scope::~diagnostic_group_scope()
{
    diagnostic_engine* engine = global_diagnostic_engine;
    // Only the outermost scope closes the group, and a group in which nothing was emitted ends
    // without calling the hook.
    if (--engine->group_depth > 0 || engine->group_emission_count == 0)
        return;
    if (engine->end_group_hook)
        engine->end_group_hook(engine);
    // Cleared after the hook, which can still read the count, so the next group starts from zero.
    engine->group_emission_count = 0;
}
