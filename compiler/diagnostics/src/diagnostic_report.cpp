// The single funnel of every diagnostic, the default text hooks, the error
// limit and what follows the output of each kind.

#include <cstdlib>
#include <cstring>

#include "diagnostics/annotated_location.h"
#include "diagnostics/bug_report.h"
#include "diagnostics/color.h"
#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/diagnostic_metadata.h"
#include "diagnostics/internal_error.h"
#include "diagnostics/line_map.h"
#include "diagnostics/localization.h"
#include "diagnostics/location_expansion.h"
#include "internal_error_backtrace.h"
#include "support/alloc_or_exit.h"

namespace {

// Ends the process after an early stop; buffered output is written first.
[[noreturn]] void finish_and_exit(diagnostic_engine* engine, int status)
{
    diagnostic_engine_finish(engine);
    std::exit(status);
}

void flush_pending_output(diagnostic_engine* engine)
{
    if (engine->printer)
        pp_flush_always(engine->printer);
}

bool is_internal_error(diagnostic_kind kind) { return kind == DIAG_ICE || kind == DIAG_ICE_NOBT; }

void internal_error_step(diagnostic_engine* engine, diagnostic_item* item)
{
    if ((engine->kind_counts[DIAG_ERROR] > 0 || engine->kind_counts[DIAG_SORRY] > 0) && !engine->abort_on_error) {
        const expanded_location place = item->location->expanded(0);
        const char* file = place.file ? place.file : program_name ? program_name : "";
        flush_pending_output(engine);
        fnotice(stderr, "%s:%d: confused by earlier errors, bailing out\n", file, place.line);
        finish_and_exit(engine, 4);
    }
    if (engine->internal_error_hook)
        engine->internal_error_hook(engine, item->message.format, item->message.args);
}

[[noreturn]] void report_recursion(diagnostic_engine* engine)
{
    pp_recover_after_failure(engine->printer);
    if (engine->reentry_depth <= 2)
        pp_newline_flush(engine->printer);
    fnotice(stderr, "internal compiler error: error reporting routines re-entered.\n");
    diagnostic_action_after_output(engine, DIAG_ICE);
    std::abort();
}

void put_bracketed_suffix(diagnostic_engine* engine, const char* color_name, const char* url, const char* text)
{
    pp_context* printer = engine->printer;
    const bool color = printer->show_color;
    const bool linked = url && printer->url_format != URL_FORMAT_NONE;
    char* prefix = pp_release_prefix(printer);
    pp_put_string(printer, " [");
    pp_put_string(printer, color_start(color, color_name));
    if (linked)
        pp_begin_url(printer, url);
    pp_put_string(printer, text);
    pp_replace_prefix(printer, prefix);
    if (linked)
        pp_finish_url(printer);
    pp_put_string(printer, color_end_sequence(color));
    pp_put_char(printer, ']');
}

void print_cwe(diagnostic_engine* engine, const diagnostic_item* item)
{
    if (!engine->show_cwe || !item->metadata || item->metadata->cwe == 0)
        return;
    const int cwe = item->metadata->cwe;
    char* url = cwe_definition_url(cwe);
    char* text = asprintf_or_exit("CWE-%i", cwe);
    put_bracketed_suffix(engine, diagnostic_kind_color_name(item->kind), url, text);
    std::free(text);
    std::free(url);
}

void print_rules(diagnostic_engine* engine, const diagnostic_item* item)
{
    if (!engine->show_rules || !item->metadata)
        return;
    for (unsigned i = 0; i < item->metadata->rule_count(); i++) {
        const metadata_rule& rule = item->metadata->rule_at(i);
        char* description = rule.make_description();
        if (!description)
            continue;
        char* url = rule.make_url();
        put_bracketed_suffix(engine, diagnostic_kind_color_name(item->kind), url, description);
        std::free(url);
        std::free(description);
    }
}

void print_option_name(diagnostic_engine* engine, const diagnostic_item* item, diagnostic_kind requested)
{
    if (!engine->show_option_name || !engine->option_name_hook)
        return;
    char* name = engine->option_name_hook(engine, item->option_index, requested, item->kind);
    if (!name)
        return;
    char* url = nullptr;
    if (engine->option_url_hook && engine->printer->url_format != URL_FORMAT_NONE)
        url = engine->option_url_hook(engine, item->option_index);
    put_bracketed_suffix(engine, diagnostic_kind_color_name(item->kind), url, name);
    std::free(url);
    std::free(name);
}

void print_extra_output(diagnostic_engine* engine, diagnostic_item* item)
{
    if (engine->extra_output == EXTRA_OUTPUT_NONE)
        return;
    const diagnostic_column_unit unit =
        engine->extra_output == EXTRA_OUTPUT_FIXITS_V1 ? COLUMN_UNIT_BYTE : COLUMN_UNIT_DISPLAY;
    print_parseable_fixits(engine->printer, item->location, unit, engine->tab_stop);
    pp_flush_output(engine->printer);
}

}  // namespace

bool diagnostic_report(diagnostic_engine* engine, diagnostic_item* item)
{
    if (!engine->printer)
        return false;
    const location_t location = item->location->location_at(0);
    diagnostic_kind requested = item->kind;
    const bool was_warning = item->kind == DIAG_WARNING || item->kind == DIAG_PEDWARN;
    bool report_warning = true;

    if (was_warning) {
        if (engine->suppress_warnings)
            return false;
        if (linemap_in_system_header(global_line_maps, location) && !engine->warn_in_system_headers) {
            report_warning = false;
            if (item->kind == DIAG_PEDWARN)
                return false;
        }
    }
    if (item->kind == DIAG_PEDWARN) {
        item->kind = engine->pedwarns_are_errors ? DIAG_ERROR : DIAG_WARNING;
        requested = item->kind;
    }
    if (item->kind == DIAG_NOTE && engine->suppress_notes)
        return false;

    if (engine->reentry_depth > 0) {
        if (is_internal_error(item->kind) && engine->reentry_depth == 1)
            pp_newline_flush(engine->printer);
        else
            report_recursion(engine);
    }

    if (engine->warnings_are_errors && item->kind == DIAG_WARNING)
        item->kind = DIAG_ERROR;
    item->message.extra = &item->client_data;

    if (!diagnostic_check_enabled(engine, item))
        return false;
    if (!report_warning && item->inlining.all_in_system_headers)
        return false;

    if (item->kind == DIAG_NOTE) {
        engine->reentry_depth++;
    } else if (item->kind == DIAG_ICE) {
        engine->reentry_depth++;
        internal_error_step(engine, item);
    } else {
        diagnostic_check_error_limit(engine, false);
        engine->reentry_depth++;
        if (item->kind == DIAG_ICE_NOBT)
            internal_error_step(engine, item);
    }

    if (item->kind == DIAG_ERROR && requested == DIAG_WARNING)
        engine->kind_counts[DIAG_WERROR]++;
    else
        engine->kind_counts[item->kind]++;

    if (engine->group_emission_count == 0 && engine->begin_group_hook)
        engine->begin_group_hook(engine);
    engine->group_emission_count++;

    pp_format(engine->printer, &item->message);
    engine->begin_hook(engine, item);
    pp_output_formatted_text(engine->printer);
    print_cwe(engine, item);
    print_rules(engine, item);
    print_option_name(engine, item, requested);
    engine->end_hook(engine, item, requested);
    print_extra_output(engine, item);
    diagnostic_action_after_output(engine, item->kind);

    item->client_data = nullptr;
    if (engine->edit && engine->edit_session_record_hook && item->location->fixits_may_be_applied())
        engine->edit_session_record_hook(engine->edit, item->location);
    engine->reentry_depth--;
    diagnostic_print_any_path(engine, item);
    return true;
}

void diagnostic_check_error_limit(diagnostic_engine* engine, bool)
{
    const int limit = engine->error_limit;
    if (limit == 0)
        return;
    const int count =
        engine->kind_counts[DIAG_ERROR] + engine->kind_counts[DIAG_SORRY] + engine->kind_counts[DIAG_WERROR];
    if (count < limit)
        return;
    flush_pending_output(engine);
    fnotice(stderr, "compilation terminated due to -fmax-errors=%u.\n", unsigned(limit));
    finish_and_exit(engine, 1);
}

void diagnostic_action_after_output(diagnostic_engine* engine, diagnostic_kind kind)
{
    switch (kind) {
    case DIAG_WARNING:
    case DIAG_ANACHRONISM:
    case DIAG_NOTE:
    case DIAG_DEBUG:
        return;
    case DIAG_ERROR:
    case DIAG_SORRY:
        if (engine->abort_on_error)
            std::abort();
        if (!engine->errors_are_fatal)
            return;
        flush_pending_output(engine);
        fnotice(stderr, "compilation terminated due to -Wfatal-errors.\n");
        finish_and_exit(engine, 1);
    case DIAG_FATAL:
        if (engine->abort_on_error)
            std::abort();
        diagnostic_engine_finish(engine);
        fnotice(stderr, "compilation terminated.\n");
        std::exit(1);
    case DIAG_ICE:
    case DIAG_ICE_NOBT: {
        if (diagnostic_engine_hook handler = engine->internal_error_handler_hook) {
            engine->internal_error_handler_hook = nullptr;
            handler(engine);
        }
        int frames = 0;
        if (kind == DIAG_ICE)
            frames = print_internal_error_backtrace();
        if (engine->abort_on_error)
            std::abort();
        flush_pending_output(engine);
        if (engine->report_bug)
            fnotice(stderr, "Please submit a full bug report, with preprocessed source.\n");
        else
            fnotice(stderr, "Please submit a full bug report, with preprocessed source (by using "
                            "-freport-bug).\n");
        if (frames > 0)
            fnotice(stderr, "Please include the complete backtrace with any bug report.\n");
        fnotice(stderr, "See %s for instructions.\n", bug_report_address);
        finish_and_exit(engine, 4);
    }
    default:
        internal_check_failed(__FILE__, __LINE__, "diagnostic_action_after_output");
    }
}

void diagnostic_default_begin(diagnostic_engine* engine, diagnostic_item* item)
{
    diagnostic_report_include_chain(engine, item->location->location_at(0));
    pp_replace_prefix(engine->printer, diagnostic_build_prefix(engine, item));
}

void diagnostic_default_start_span(diagnostic_engine* engine, expanded_location expanded)
{
    char* text = diagnostic_location_text(engine, expanded);
    pp_put_string(engine->printer, text);
    std::free(text);
    pp_put_newline(engine->printer);
}

void diagnostic_default_end(diagnostic_engine* engine, diagnostic_item* item, diagnostic_kind)
{
    pp_context* printer = engine->printer;
    char* prefix = pp_release_prefix(printer);
    pp_put_newline(printer);
    if (engine->quote_source_hook)
        engine->quote_source_hook(engine, item->location, item->kind);
    pp_replace_prefix(printer, prefix);
    pp_flush_output(printer);
}

void diagnostic_default_final(diagnostic_engine* engine)
{
    if (engine->kind_counts[DIAG_WERROR] == 0)
        return;
    const char* name = program_name ? program_name : "";
    if (engine->warnings_are_errors)
        print_verbatim("%s: all warnings being treated as errors", name);
    else
        print_verbatim("%s: some warnings being treated as errors", name);
}

void diagnostic_add_note(diagnostic_engine* engine, location_t location, const char* message_id, ...)
{
    if (engine->suppress_notes || !engine->printer)
        return;
    annotated_location where(global_line_maps, location);
    va_list args;
    va_start(args, message_id);
    diagnostic_item item{};
    diagnostic_set_info(&item, message_id, &args, &where, DIAG_NOTE);
    pp_context* printer = engine->printer;
    char* saved = pp_release_prefix(printer);
    pp_replace_prefix(printer, diagnostic_build_prefix(engine, &item));
    pp_format(printer, &item.message);
    pp_output_formatted_text(printer);
    pp_free_prefix(printer);
    pp_put_newline(printer);
    // The note's source is quoted with no prefix, as under any diagnostic.
    if (engine->quote_source_hook)
        engine->quote_source_hook(engine, &where, DIAG_NOTE);
    pp_replace_prefix(printer, saved);
    pp_flush_output(printer);
    va_end(args);
}

void diagnostic_print_any_path(diagnostic_engine* engine, const diagnostic_item* item)
{
    if (item->location->path && engine->print_path_hook)
        engine->print_path_hook(engine, item->location->path);
}

bool diagnostic_warning_enabled(location_t location, int option_index)
{
    diagnostic_engine* engine = global_diagnostic_engine;
    if (engine->suppress_warnings)
        return false;
    if (linemap_in_system_header(global_line_maps, location) && !engine->warn_in_system_headers)
        return false;
    annotated_location where(global_line_maps, location);
    diagnostic_item item{};
    diagnostic_set_info(&item, "", nullptr, &where, DIAG_WARNING);
    item.option_index = option_index;
    return diagnostic_check_enabled(engine, &item);
}
