// The conditional directives and the stack of open conditionals of a buffer.

#include "conditionals/conditionals.h"
#include "directives/directives.h"
#include "directives/macro_services.h"

#include "diagnostics/cpp_diagnostics.h"
#include "preprocessor/macro_def.h"
#include "support/obstack.h"

namespace {

// The stack belongs to the current buffer, so an included file cannot close a conditional of its
// includer.
cond_record* open_conditional_of(cpp_engine* engine) { return cpp_internals(engine)->buffer->if_stack; }

const char* row_name(unsigned row) { return cpp_directive_row(row)->name; }

// The test of "#ifdef" and its kin: a macro that is not context-sensitive.
// A use that cannot be completed counts as not defined.
bool macro_defined_for_test(cpp_engine* engine, ident_node* node)
{
    bool defined = node_is_macro(node) && !node_has_flag(node, NF_CONDITIONAL);
    // The client is notified only for a node not yet marked as used, and its refusal overrides the
    // result above.
    if (!node_has_flag(node, NF_USED) && !_cpp_notify_macro_use(engine, node, engine->directive_location))
        defined = false;
    // Only user macros have a record to mark; built-ins keep a kind in the same value.
    if (node_type(node) == NODE_USER_MACRO && node->value.macro != nullptr)
        node->value.macro->used = 1;
    cpp_engine_internals* in = cpp_internals(engine);
    if (in->callbacks.on_macro_used)
        in->callbacks.on_macro_used(engine, engine->directive_location, node);
    return defined;
}

void warn_elifdef_extension(cpp_engine* engine)
{
    const char* name = cpp_internals(engine)->directive->name;
    if (engine->options.is_cxx)
        cpp_report_pedantic(engine, CPP_WARN_NONE, "#%s before C++23 is a TOV extension", name);
    else
        cpp_report_pedantic(engine, CPP_WARN_NONE, "#%s before C2X is a TOV extension", name);
}

// "#else" or "#elif" after "#else": both errors; false when there is no
// conditional at all.
bool check_open_conditional(cpp_engine* engine, cond_record* record, const char* name)
{
    if (record == nullptr) {
        cpp_report(engine, CPP_LEVEL_ERROR, "#%s without #if", name);
        return false;
    }
    // Only a missing conditional stops the caller. After "#else" the record's skip_elses is
    // already 1, so the extra group is skipped although the directive is still processed.
    if (record->type == ROW_ELSE) {
        cpp_report(engine, CPP_LEVEL_ERROR, "#%s after #else", name);
        cpp_report_with_line(engine, CPP_LEVEL_ERROR, record->line, 0, "the conditional began here");
    }
    return true;
}

void run_ifdef(cpp_engine* engine, bool want_defined, unsigned row)
{
    // In a skipped group the name is not even read, but the conditional is still opened so that
    // its "#endif" finds a partner. An unusable name leaves skip true, for "#ifndef" as well.
    bool skip = true;
    ident_node* candidate = nullptr;
    if (!engine->skipping) {
        if (ident_node* node = read_macro_name(engine, false)) {
            skip = macro_defined_for_test(engine, node) != want_defined;
            check_eol(engine, false);
            // Only the "#ifndef" form can be an include guard.
            if (!want_defined)
                candidate = node;
        }
    }
    open_conditional(engine, skip, row, candidate);
}

}  // namespace

void open_conditional(cpp_engine* engine, bool skip, unsigned row, ident_node* guard_candidate)
{
    cpp_engine_internals* in = cpp_internals(engine);
    source_buffer* buffer = in->buffer;
    auto* record = static_cast<cond_record*>(obstack_allocate(&in->buffer_obstack, sizeof(cond_record)));
    record->next = buffer->if_stack;
    record->line = engine->directive_location;
    // Tells later branches that they may not be taken, either because this group is taken or
    // because the surrounding text is skipped. In active text "#if 0" stores 0, so "#else" is
    // read; "#if 1" stores 1.
    record->skip_elses = engine->skipping || !skip;
    record->was_skipping = engine->skipping;
    record->type = static_cast<int>(row);
    // A candidate counts only while guard_valid still holds and no guard has been recorded;
    // otherwise the conditional cannot enclose the whole file.
    record->guard_macro = in->guard_valid && in->guard_macro == nullptr ? guard_candidate : nullptr;
    buffer->if_stack = record;
    engine->skipping = skip;
}

void report_unterminated_conditionals(cpp_engine* engine, const source_buffer* buffer)
{
    // Each open conditional gets its own error, the innermost first.
    for (const cond_record* record = buffer->if_stack; record != nullptr; record = record->next)
        cpp_report_with_line(engine, CPP_LEVEL_ERROR, record->line, 0, "unterminated #%s",
                             row_name(static_cast<unsigned>(record->type)));
}

void directive_if(cpp_engine* engine)
{
    // In a skipped group the expression is not evaluated, so its errors go unreported. The guard
    // candidate is read after the evaluation, which lets a condition like !defined X supply it.
    const bool skip = engine->skipping || !_cpp_evaluate_condition(engine, true);
    open_conditional(engine, skip, ROW_IF, cpp_internals(engine)->guard_macro_if_not_defined);
}

void directive_ifdef(cpp_engine* engine) { run_ifdef(engine, true, ROW_IFDEF); }

void directive_ifndef(cpp_engine* engine) { run_ifdef(engine, false, ROW_IFNDEF); }

void directive_else(cpp_engine* engine)
{
    cond_record* record = open_conditional_of(engine);
    if (!check_open_conditional(engine, record, "else"))
        return;
    record->type = ROW_ELSE;
    // The old skip_elses decides this group before it is set to 1 for later ones; in the other
    // order "#else" would never be read.
    engine->skipping = record->skip_elses;
    record->skip_elses = 1;
    // With a second branch the file has content even when the macro is defined, so the macro no
    // longer guards it.
    record->guard_macro = nullptr;
    if (!record->was_skipping && engine->options.warn_endif_text)
        check_eol_reason(engine, false, CPP_WARN_ENDIF_LABELS);
}

void directive_elif(cpp_engine* engine)
{
    cpp_engine_internals* in = cpp_internals(engine);
    const directive_entry* directive = in->directive;
    cond_record* record = open_conditional_of(engine);
    if (!check_open_conditional(engine, record, directive->name))
        return;
    record->type = ROW_ELIF;
    // "#elifdef" and "#elifndef" share this function and are told apart by their directive row.
    const bool by_name = directive != cpp_directive_row(ROW_ELIF);
    const bool extension = by_name && !engine->options.elifdef && engine->options.pedantic;

    // Once a group has been taken, or the surrounding text is skipped, the condition is not
    // evaluated at all. The extension warning appears only when the group just ended was being
    // read.
    if (record->skip_elses) {
        if (extension && !engine->skipping)
            warn_elifdef_extension(engine);
        engine->skipping = true;
        record->guard_macro = nullptr;
        return;
    }
    if (!by_name) {
        engine->skipping = false;  // the lexer warns as in a taken group
        engine->skipping = !_cpp_evaluate_condition(engine, false);
    } else {
        const bool want_defined = directive == cpp_directive_row(ROW_ELIFDEF);
        // Skipping is off while the name is read, as it is for the expression above.
        engine->skipping = false;
        if (ident_node* node = read_macro_name(engine, false)) {
            const bool skip = macro_defined_for_test(engine, node) != want_defined;
            check_eol(engine, false);
            if (extension && !skip)
                warn_elifdef_extension(engine);
            engine->skipping = skip;
        } else {
            engine->skipping = true;
        }
    }
    // skip_elses was 0 on the way here and becomes 1 just when this group is taken. For "#if 0",
    // "#elif 1", "#else" it goes 0, 1, and the last group is skipped.
    record->skip_elses = !engine->skipping;
    record->guard_macro = nullptr;
}

void directive_endif(cpp_engine* engine)
{
    cpp_engine_internals* in = cpp_internals(engine);
    cond_record* record = open_conditional_of(engine);
    if (record == nullptr) {
        cpp_report(engine, CPP_LEVEL_ERROR, "#endif without #if");
        return;
    }
    // Text after the directive matters only if the conditional itself stood in active text.
    if (!record->was_skipping && engine->options.warn_endif_text)
        check_eol_reason(engine, false, CPP_WARN_ENDIF_LABELS);
    // Only an outermost conditional of the buffer can guard it. guard_valid is set again here,
    // whatever happened to it inside the group.
    if (record->next == nullptr && record->guard_macro != nullptr) {
        in->guard_macro = record->guard_macro;
        in->guard_valid = 1;
    }
    in->buffer->if_stack = record->next;
    engine->skipping = record->was_skipping;
    // Releasing an obstack object also releases everything allocated after it, so records must go
    // in reverse order of opening. Its fields have to be read before this.
    obstack_release(&in->buffer_obstack, record);
}
