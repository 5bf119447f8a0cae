// From preprocessor reports to diagnostics.

#include "engine_reports.h"

#include "diagnostics/diagnostic_engine.h"
#include "options/option_values.h"

#include <optional>

namespace {

// Turns each preprocessor report into a diagnostic of the global engine: the level gives the kind,
// the reason gives the option through a table, and the message is formatted with its arguments at
// the given location. The report function changes the engine's system-header setting for one call
// only and puts it back before returning. The fatal action is kept in a variable between calls, so
// it has an effect only if it is set before the fatal report arrives.
struct reason_option {
    cpp_warning_reason reason;
    int option;
};

constexpr reason_option reason_options[] = {
    {CPP_WARN_DEPRECATED, OPT_Wdeprecated},
    {CPP_WARN_COMMENTS, OPT_Wcomment},
    {CPP_WARN_TRIGRAPHS, OPT_Wtrigraphs},
    {CPP_WARN_MULTICHAR, OPT_Wmultichar},
    {CPP_WARN_TRADITIONAL, OPT_Wtraditional},
    {CPP_WARN_LONG_LONG, OPT_Wlong_long},
    {CPP_WARN_ENDIF_LABELS, OPT_Wendif_labels},
    {CPP_WARN_VARIADIC_MACROS, OPT_Wvariadic_macros},
    {CPP_WARN_BUILTIN_MACRO_REDEFINED, OPT_Wbuiltin_macro_redefined},
    {CPP_WARN_UNDEF, OPT_Wundef},
    {CPP_WARN_UNUSED_MACROS, OPT_Wunused_macros},
    {CPP_WARN_NORMALIZE, OPT_Wnormalized_},
    {CPP_WARN_WARNING_DIRECTIVE, OPT_Wcpp},
    {CPP_WARN_LITERAL_SUFFIX, OPT_Wliteral_suffix},
    {CPP_WARN_DATE_TIME, OPT_Wdate_time},
    {CPP_WARN_PEDANTIC, OPT_Wpedantic},
    {CPP_WARN_C90_C99_COMPAT, OPT_Wc90_c99_compat},
    {CPP_WARN_C11_C2X_COMPAT, OPT_Wc11_c2x_compat},
    {CPP_WARN_CXX11_COMPAT, OPT_Wcxx11_compat},
    {CPP_WARN_EXPANSION_TO_DEFINED, OPT_Wexpansion_to_defined},
    {CPP_WARN_BIDIRECTIONAL, OPT_Wbidi_chars_},
    {CPP_WARN_INVALID_UTF8, OPT_Winvalid_utf8},
    {CPP_WARN_UNICODE, OPT_Wunicode},
};

// A reason without a row gives 0, an index that warning_enabled in main.cpp treats as switched on.
int option_of(cpp_warning_reason reason)
{
    for (const reason_option& row : reason_options) {
        if (row.reason == reason)
            return row.option;
    }
    return 0;
}

diagnostic_kind kind_of(cpp_diagnostic_level level)
{
    switch (level) {
    case CPP_LEVEL_WARNING:
    case CPP_LEVEL_WARNING_SYSHDR:
        return DIAG_WARNING;
    case CPP_LEVEL_PEDWARN:
        return DIAG_PEDWARN;
    case CPP_LEVEL_ERROR:
        return DIAG_ERROR;
    case CPP_LEVEL_ICE:
        return DIAG_ICE;
    case CPP_LEVEL_NOTE:
        return DIAG_NOTE;
    case CPP_LEVEL_FATAL:
        return DIAG_FATAL;
    }
    // Reached only by a level outside the cases above; it is then reported as an error instead of
    // being lost.
    return DIAG_ERROR;
}

void (*fatal_report_action)() = nullptr;

}  // namespace

void set_fatal_report_action(void (*action)()) { fatal_report_action = action; }

bool report_through_diagnostics(cpp_engine*, cpp_diagnostic_level level, cpp_warning_reason reason,
                                annotated_location* location, const char* message, va_list* arguments)
{
    diagnostic_engine* engine = global_diagnostic_engine;
    const bool in_system_headers = engine->warn_in_system_headers;
    // Raised for this one report, so that a warning meant to show in system headers is not held
    // back there; the saved value returns after the report.
    if (level == CPP_LEVEL_WARNING_SYSHDR)
        engine->warn_in_system_headers = true;
    // Has to precede diagnostic_report, because a fatal report ends the program there.
    if (level == CPP_LEVEL_FATAL && fatal_report_action)
        fatal_report_action();
    // Each report is a group of its own; a note joins the report before it.
    std::optional<diagnostic_group_scope> group;
    if (level != CPP_LEVEL_NOTE)
        group.emplace();
    diagnostic_item item{};
    diagnostic_set_info_translated(&item, message, arguments, location, kind_of(level));
    item.option_index = option_of(reason);
    const bool issued = diagnostic_report(engine, &item);
    engine->warn_in_system_headers = in_system_headers;
    return issued;
}
