// Recognising a directive line and running its handler.

#include "directives/directive_names.h"
#include "directives/directives.h"
#include "directives/macro_services.h"

#include "diagnostics/annotated_location.h"
#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/line_map.h"
#include "preprocessor/token_spelling.h"
#include "preprocessor/traditional.h"
#include "token_stream/token_stream.h"

namespace {

bool is_row(const directive_entry* entry, unsigned row) { return entry == cpp_directive_row(row); }

// A line gets one message at most: the pedantic one wins over the deprecation warning. #import in
// Objective-C passes silently; elsewhere it counts as deprecated whatever its flags say.
void warn_extension(cpp_engine* engine, const directive_entry* entry)
{
    const cpp_option_set& options = engine->options;
    if (is_row(entry, ROW_IMPORT) && options.is_objc)
        return;
    if (options.pedantic) {
        cpp_report_pedantic(engine, CPP_WARN_NONE, "#%s is a TOV extension", entry->name);
        return;
    }
    const bool deprecated = is_row(entry, ROW_IMPORT) || (entry->flags & DIR_DEPRECATED);
    if (deprecated && options.warn_deprecated)
        cpp_report_warning(engine, CPP_WARN_DEPRECATED, "#%s is a deprecated TOV extension", entry->name);
}

// The pedantic message needs both pedantic mode and a language level without the directive. In the
// other cases the compatibility warning is given, but just for a setting above zero, so a negative
// one stays silent.
void warn_warning_directive(cpp_engine* engine, const directive_entry* entry)
{
    const cpp_option_set& options = engine->options;
    if (options.pedantic && !options.warning_directive) {
        if (options.is_cxx)
            cpp_report_pedantic(engine, CPP_WARN_NONE, "#%s before C++23 is a TOV extension", entry->name);
        else
            cpp_report_pedantic(engine, CPP_WARN_NONE, "#%s before C2X is a TOV extension", entry->name);
    } else if (options.warn_c11_c2x > 0) {
        cpp_report_warning(engine, CPP_WARN_C11_C2X_COMPAT, "#%s before C2X is a TOV extension", entry->name);
    }
}

// Traditional compilers see a directive only with its "#" in the first column. Directives they
// know must therefore not be indented, and newer ones should be, to stay hidden from them. #elif
// is tested first because its advice does not depend on indentation.
void advise_traditional(cpp_engine* engine, const directive_entry* entry, bool indented)
{
    if (is_row(entry, ROW_ELIF))
        cpp_report_warning(engine, CPP_WARN_TRADITIONAL, "suggest not using #elif in traditional C");
    else if (indented && entry->origin == ORIGIN_KANDR)
        cpp_report_warning(engine, CPP_WARN_TRADITIONAL, "traditional C ignores #%s with the # indented", entry->name);
    else if (!indented && entry->origin != ORIGIN_KANDR)
        cpp_report_warning(engine, CPP_WARN_TRADITIONAL, "suggest hiding #%s from traditional C with an indented #",
                           entry->name);
}

void directive_diagnostics(cpp_engine* engine, const directive_entry* entry, bool indented)
{
    if (!engine->skipping) {
        if (entry->origin == ORIGIN_EXTENSION)
            warn_extension(engine, entry);
        else if (is_row(entry, ROW_WARNING))
            warn_warning_directive(engine, entry);
    }
    // Outside the skipping test, so this advice is given in skipped groups too.
    if (engine->options.warn_traditional)
        advise_traditional(engine, entry, indented);
}

void report_unknown_directive(cpp_engine* engine, const pp_token* name)
{
    const char* text = reinterpret_cast<const char*>(cpp_token_text(engine, name));
    const char* hint = nullptr;
    // Without a hook, or when it finds no near name, hint stays null and the plain error is used.
    if (auto suggest = cpp_internals(engine)->callbacks.suggest_name)
        hint = suggest(engine, text, directive_name_candidates());
    if (hint != nullptr) {
        annotated_location where(engine->line_maps, name->location);
        add_replacement_fixit(where, linemap_location_range(engine->line_maps, name->location), hint);
        cpp_report_at_ranges(engine, CPP_LEVEL_ERROR, &where, "invalid preprocessing directive #%s; did you mean #%s?",
                             text, hint);
    } else {
        cpp_report(engine, CPP_LEVEL_ERROR, "invalid preprocessing directive #%s", text);
    }
}

// The row a directive name selects, or null for an unknown name.
const directive_entry* row_of_name(cpp_engine* engine, const pp_token* name)
{
    if (!node_is_directive(name->value.ident.node))
        return nullptr;
    // The index is a row number only because node_is_directive held just above.
    const directive_entry* entry = cpp_directive_row(node_directive_or_operator(name->value.ident.node));
    // In strict ISO mode without the elifdef option these names count as unknown, and
    // choose_directive treats them like a misspelt directive.
    if ((entry->flags & DIR_ELIFDEF) && !engine->options.elifdef && engine->options.iso_strict)
        return nullptr;
    return entry;
}

// run calls the handler. ignore drops the line: an empty "#", an unknown name or a directive in a
// skipped group. give_back leaves the line to be read as ordinary text and makes
// _cpp_run_directive_line return 0.
enum class line_use {
    run,
    ignore,
    give_back
};

// entry is null except for run and for a known directive ignored in a skipped group.
struct directive_choice {
    const directive_entry* entry;
    line_use use;
};

// Decides from the first token after the "#" and sets the lexer state the handler needs. The
// give-back tests come before directive_diagnostics, so a line that turns out to be text draws no
// advice about directives.
directive_choice choose_directive(cpp_engine* engine, const pp_token* name, bool indented)
{
    const cpp_option_set& options = engine->options;
    const bool assembler = options.lang == LANG_ASSEMBLER;
    const directive_entry* entry = nullptr;
    if (name->kind == CPP_NAME) {
        entry = row_of_name(engine, name);
    } else if (name->kind == CPP_NUMBER) {
        // In assembler source a "#" before a number may start a comment, so it is not taken as a
        // line marker.
        if (assembler)
            return {nullptr, line_use::give_back};
        entry = cpp_directive_row(ROW_LINEMARKER);
        if (options.pedantic && !options.preprocessed_input && !engine->skipping)
            cpp_report_pedantic(engine, CPP_WARN_NONE, "style of line directive is a TOV extension");
    } else if (name->kind == CPP_EOF) {
        return {nullptr, line_use::ignore};
    }

    if (entry == nullptr) {
        if (assembler)
            return {nullptr, line_use::give_back};
        // Skipped groups may hold directives meant for other compilers, so unknown names there
        // pass without an error.
        if (!engine->skipping)
            report_unknown_directive(engine, name);
        return {nullptr, line_use::ignore};
    }

    cpp_engine_internals* in = cpp_internals(engine);
    // An include guard must wrap the whole file, so a directive that does not open a conditional
    // ends the chance of one, even if the line is ignored or given back below.
    if (!(entry->flags & DIR_IF_COND))
        in->guard_valid = 0;
    // Macro expansion may have left a "#" line in preprocessed text; just unindented directives
    // whose row allows it are run there.
    if (options.preprocessed_input && !options.directives_only && (!(entry->flags & DIR_IN_PREPROCESSED) || indented))
        return {nullptr, line_use::give_back};
    // Must be set before the handler reads on: the lexer then takes <a.h> as one header name
    // instead of five separate tokens.
    in->state.angle_headers_ok = in->state.directive_keeps_padding = (entry->flags & DIR_INCLUDE) != 0;
    if (!options.preprocessed_input)
        directive_diagnostics(engine, entry, indented);
    if (engine->skipping && !(entry->flags & DIR_COND))
        return {entry, line_use::ignore};
    return {entry, line_use::run};
}

}  // namespace

// Traditional mode expands text, not tokens: the line is copied, with macros replaced where the
// row allows it, and the copy is laid over the buffer for the handler to lex. A #define line is
// not copied, since its body must be read as written.
void prepare_traditional_directive(cpp_engine* engine)
{
    cpp_engine_internals* in = cpp_internals(engine);
    const directive_entry* entry = in->directive;
    if (!is_row(entry, ROW_DEFINE)) {
        const bool was_skipping = engine->skipping;
        const bool condition = is_row(entry, ROW_IF) || is_row(entry, ROW_ELIF);
        in->state.in_condition = condition;
        if (condition)
            engine->skipping = 0;  // an elif in a skipped group needs its expansion
        const bool no_expand = entry == nullptr || !(entry->flags & DIR_EXPAND);
        if (no_expand)
            ++in->state.no_expansion;
        _cpp_copy_logical_line(engine, nullptr, false);
        if (no_expand)
            --in->state.no_expansion;
        // The change was for the copy alone; the handler must see the real state.
        engine->skipping = was_skipping;
        const trad_output& line = in->trad_out;
        trad_overlay_buffer(engine, line.base, static_cast<std::size_t>(line.cursor - line.base));
    }
    // Still raised on return: the copy has had its expansion, and lexing it must not expand names
    // again.
    ++in->state.no_expansion;
}

void start_directive(cpp_engine* engine)
{
    cpp_engine_internals* in = cpp_internals(engine);
    engine->in_directive = 1;
    // The default for directives; run_include_directive turns comments on again for its own line.
    in->state.keep_comments = 0;
    in->directive_result.kind = CPP_PADDING;
    in->directive_result.flags = 0;
    in->directive_result.value.source = nullptr;
    // Definitions may be run before the client has attached line maps.
    engine->directive_location = engine->line_maps ? engine->line_maps->highest_line : 0;
}

// Lifts the surrounding macro state, reads the name, runs or drops the line, closes the directive
// and puts the state back. The result is 1 when the line was used up and 0 when the caller must
// treat it as text.
int _cpp_run_directive_line(cpp_engine* engine, bool indented)
{
    cpp_engine_internals* in = cpp_internals(engine);
    const bool was_discarding = in->state.output_discarded;
    const bool was_collecting = in->state.collecting_args != 0;
    // Expansion is held off while output is discarded or arguments are collected, yet a directive
    // such as #if needs it; it is lifted for this line and held again after close_directive.
    if (was_discarding)
        in->state.no_expansion = 0;
    if (was_collecting) {
        if (engine->options.pedantic)
            cpp_report_pedantic(engine, CPP_WARN_NONE, "embedding a directive within macro arguments is not portable");
        in->state.no_expansion = 0;
        in->state.collecting_args = 0;
    }
    start_directive(engine);

    const pp_token* name = _cpp_lex_token(engine);
    const directive_choice choice = choose_directive(engine, name, indented);
    const bool give_back = choice.use == line_use::give_back;
    // Set before the traditional step and the handler, which read it for the row and for the name
    // in messages.
    in->directive = give_back ? nullptr : const_cast<directive_entry*>(choice.entry);
    if (engine->options.traditional)
        prepare_traditional_directive(engine);
    if (give_back) {
        // The name is read again as text; a traditional line has been copied instead.
        if (!engine->options.traditional)
            _cpp_backup_tokens(engine, 1);
    } else if (choice.use == line_use::run) {
        choice.entry->handler(engine);
    }
    // The rest of a line given back must not be skipped, as it is still to be read as text.
    close_directive(engine, !give_back);

    if (was_collecting && !in->state.deferred_pragma_mode) {
        in->state.no_expansion = 1;
        in->state.collecting_args = 2;
    }
    if (was_discarding)
        in->state.no_expansion = 1;
    return give_back ? 0 : 1;
}
