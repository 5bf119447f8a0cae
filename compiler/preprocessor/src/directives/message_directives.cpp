// "#error", "#warning", "#ident" and "#sccs".

#include "directives/directives.h"
#include "directives/macro_services.h"

#include "diagnostics/cpp_diagnostics.h"

#include "support/alloc_or_exit.h"
#include "preprocessor/token_spelling.h"

#include <cstdlib>
#include <cstring>

namespace {

// "#", the directive's name, a space and the rest of the line, with
// macros left unexpanded.
char* directive_line_text(cpp_engine* engine)
{
    cpp_engine_internals* in = cpp_internals(engine);
    // A counter rather than a flag, so a hold set further out survives the decrement. With it
    // raised, "#error FOO" prints FOO even where FOO is a macro.
    ++in->state.no_expansion;
    char* text = cpp_line_to_text(engine, in->directive->name);
    --in->state.no_expansion;
    return text;
}

}  // namespace

void directive_error(cpp_engine* engine)
{
    // Taken before the rest of the line is read, while the last token is still the directive's
    // name; afterwards it would point further along the line.
    const location_t where = last_lexed_token(engine)->location;
    char* text = directive_line_text(engine);
    // The line goes in as an argument, so a "%" in it is not taken for a format.
    cpp_report_at(engine, CPP_LEVEL_ERROR, where, "%s", text);
    std::free(text);
}

void directive_warning(cpp_engine* engine)
{
    const location_t where = last_lexed_token(engine)->location;
    char* text = directive_line_text(engine);
    cpp_report_syshdr_warning_with_line(engine, CPP_WARN_WARNING_DIRECTIVE, where, 0, "%s", text);
    std::free(text);
}

void directive_ident(cpp_engine* engine)
{
    const pp_token* token = cpp_next_non_padding_token(engine);
    if (token->kind != CPP_STRING) {
        cpp_report(engine, CPP_LEVEL_ERROR, "invalid #%s directive", cpp_internals(engine)->directive->name);
        // The unread rest of the line is left to close_directive.
        return;
    }
    cpp_engine_internals* in = cpp_internals(engine);
    // Comes before check_eol, so the hook gets its string even when extra tokens follow.
    if (in->callbacks.on_ident)
        in->callbacks.on_ident(engine, engine->directive_location, token);
    check_eol(engine, false);
}
