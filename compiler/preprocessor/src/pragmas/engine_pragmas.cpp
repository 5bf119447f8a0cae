// The engine's own pragmas: "once" and, in the namespace "TOV", "poison",
// "system_header", "dependency", "warning" and "error".

#include "pragmas/pragmas.h"

#include "directives/directives.h"
#include "directives/macro_services.h"

#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/escapes.h"
#include "files/files.h"
#include "macros/macro_expansion.h"
#include "preprocessor/macros.h"
#include "preprocessor/token_spelling.h"
#include "token_stream/token_stream.h"

#include <cstdlib>

namespace {

constexpr const char* ENGINE_NAMESPACE = "TOV";

void register_internal(cpp_engine* engine, const char* space, const char* name, pragma_handler handler)
{
    // A null entry means the table refused the name and has already reported it. Expansion stays
    // off in the new entry, so its handler reads operands with macros unexpanded.
    if (pragma_entry* entry = add_pragma_entry(engine, space, name, false)) {
        entry->is_internal = 1;
        entry->u.handler = handler;
    }
}

void report_string_pragma(cpp_engine* engine, cpp_diagnostic_level level, const char* which)
{
    const pp_token* token = _cpp_lex_token(engine);
    counted_string text{0, nullptr};
    bool ok = false;
    // Only the plain string kind is accepted; a wide or Unicode string gets the invalid-directive
    // error.
    if (token->kind == CPP_STRING) {
        const counted_string spelling{token->value.literal.length, token->value.literal.text};
        ok = cpp_interpret_string_untranslated(engine, &spelling, 1, &text, CPP_STRING) && text.length > 1;
    }
    // The text is passed as an argument, not as the format, so a percent sign in it is printed as
    // it stands.
    if (ok)
        cpp_report(engine, level, "%s", reinterpret_cast<const char*>(text.text));
    else
        cpp_report(engine, CPP_LEVEL_ERROR, "invalid \"#pragma TOV %s\" directive", which);
    // The pointer starts out null, so this also holds when no string was interpreted.
    std::free(const_cast<unsigned char*>(text.text));
}

// The rest of a dependency pragma's line, unexpanded, as a warning at its
// first token.
void report_rest_of_line(cpp_engine* engine)
{
    const pp_token* token = cpp_next_non_padding_token(engine);
    if (token->kind == CPP_EOF)
        return;
    // The location is copied before the token is stepped back, because the token is about to be
    // read again as part of the line's text.
    const location_t where = token->location;
    _cpp_backup_tokens(engine, 1);
    cpp_engine_internals* in = cpp_internals(engine);
    ++in->state.no_expansion;
    char* text = cpp_line_to_text(engine, nullptr);
    --in->state.no_expansion;
    cpp_report_at(engine, CPP_LEVEL_WARNING, where, "%s", text);
    std::free(text);
}

}  // namespace

void register_internal_pragmas(cpp_engine* engine)
{
    // A null namespace puts the name at the top level. The first TOV registration creates that
    // namespace, and the later ones must ask for the same name expansion.
    register_internal(engine, nullptr, "once", pragma_once);
    register_internal(engine, nullptr, "push_macro", pragma_push_macro);
    register_internal(engine, nullptr, "pop_macro", pragma_pop_macro);
    register_internal(engine, ENGINE_NAMESPACE, "poison", pragma_poison);
    register_internal(engine, ENGINE_NAMESPACE, "system_header", pragma_system_header);
    register_internal(engine, ENGINE_NAMESPACE, "dependency", pragma_dependency);
    register_internal(engine, ENGINE_NAMESPACE, "warning", pragma_warning);
    register_internal(engine, ENGINE_NAMESPACE, "error", pragma_error);
}

void pragma_once(cpp_engine* engine)
{
    if (in_main_source_file(engine))
        cpp_report(engine, CPP_LEVEL_WARNING, "#pragma once in main file");
    check_eol(engine, false);
    // For a _Pragma operator the buffer holds only the string's text, and run_pragma_operator
    // lends it the file of the buffer beneath, so the right file is marked.
    if (include_file* file = cpp_internals(engine)->buffer->file)
        mark_file_once_only(engine, file);
}

void pragma_poison(cpp_engine* engine)
{
    cpp_engine_internals* in = cpp_internals(engine);
    // Set for the whole list and cleared after the loop, which both the end of the line and the
    // error's break reach.
    in->state.poisoned_ok = 1;
    for (const pp_token* token = _cpp_lex_token(engine); token->kind != CPP_EOF; token = _cpp_lex_token(engine)) {
        // Names before the offending token stay poisoned.
        if (token->kind != CPP_NAME) {
            cpp_report(engine, CPP_LEVEL_ERROR, "invalid #pragma TOV poison directive");
            break;
        }
        ident_node* node = token->value.ident.node;
        // A name listed twice is handled once.
        if (node_has_flag(node, NF_POISONED))
            continue;
        if (node_is_macro(node))
            cpp_report(engine, CPP_LEVEL_WARNING, "poisoning existing macro \"%s\"", node_name(node));
        // The definition goes only after the check above, which needs it to tell whether the name
        // was a macro.
        free_macro_definition(node);
        node_add_flags(node, NF_POISONED | NF_DIAGNOSE);
    }
    in->state.poisoned_ok = 0;
}

void pragma_system_header(cpp_engine* engine)
{
    if (in_main_source_file(engine)) {
        cpp_report(engine, CPP_LEVEL_WARNING, "#pragma system_header ignored outside include file");
        return;
    }
    // The line is read to its end before the file's status changes.
    check_eol(engine, false);
    skip_rest_of_line(engine);
    cpp_mark_system_header(engine, true, false);
}

void pragma_dependency(cpp_engine* engine)
{
    bool angled = false;
    location_t location = 0;
    char* name = read_header_operand(engine, &angled, nullptr, &location);
    if (name == nullptr)
        return;
    // Negative means the file was not found, positive that it is newer than the current one; zero
    // passes without a message.
    const int newer = file_newer_than_current(engine, name, angled);
    if (newer < 0) {
        cpp_report(engine, CPP_LEVEL_WARNING, "cannot find source file %s", name);
    } else if (newer > 0) {
        cpp_report(engine, CPP_LEVEL_WARNING, "current file is older than %s", name);
        report_rest_of_line(engine);
    }
    std::free(name);
}

void pragma_warning(cpp_engine* engine) { report_string_pragma(engine, CPP_LEVEL_WARNING, "warning"); }

void pragma_error(cpp_engine* engine) { report_string_pragma(engine, CPP_LEVEL_ERROR, "error"); }
