// The operand of the include family and of "#pragma TOV dependency".

#include "directives/directives.h"
#include "directives/macro_services.h"

#include "diagnostics/cpp_diagnostics.h"
#include "preprocessor/token_spelling.h"
#include "support/alloc_or_exit.h"
#include "token_stream/token_stream.h"
#include "preprocessor/macros.h"

#include <cstdlib>
#include <cstring>

namespace {

// First sizes, not limits: the name buffer and the comment array both grow when they fill up.
constexpr std::size_t ANGLE_HEADER_START_SIZE = 1024;
constexpr std::size_t COMMENTS_START_COUNT = 8;

// The spelling without its first and last character (the delimiters).
char* text_inside_delimiters(const pp_token* token)
{
    // The subtraction needs a spelling that holds both delimiters. "a.h" with its quotes is 5
    // characters long, of which 3 are copied. An empty name gives an empty string, not null, and
    // run_include_directive reports it.
    const std::size_t length = token->value.literal.length - 2;
    char* text = static_cast<char*>(malloc_or_exit(length + 1));
    std::memcpy(text, token->value.literal.text + 1, length);
    text[length] = '\0';
    return text;
}

// Comments go into the array; any other token is extra.
const pp_token** collect_comments(cpp_engine* engine)
{
    std::size_t used = 0;
    std::size_t capacity = COMMENTS_START_COUNT;
    auto** comments = static_cast<const pp_token**>(malloc_or_exit(capacity * sizeof(pp_token*)));
    for (const pp_token* token = _cpp_lex_token(engine); token->kind != CPP_EOF; token = _cpp_lex_token(engine)) {
        if (token->kind != CPP_COMMENT) {
            // One complaint for each extra token; the loop goes on, so comments that follow are
            // still collected.
            cpp_report_pedantic(engine, CPP_WARN_NONE, "extra tokens at end of #%s directive",
                                cpp_internals(engine)->directive->name);
            continue;
        }
        // One slot stays free for the closing null: with 8 slots the array grows before the eighth
        // comment is stored.
        if (used + 1 == capacity) {
            capacity *= 2;
            comments = static_cast<const pp_token**>(realloc_or_exit(comments, capacity * sizeof(pp_token*)));
        }
        comments[used++] = token;
    }
    comments[used] = nullptr;
    return comments;
}

}  // namespace

// Rebuilds the name from separate tokens when "<" arrives as a token of its own, as it can from a
// macro. White space before a token becomes one space, so "< a.h>" gives " a.h". Without a ">" the
// error is reported and the text read so far is still returned. The caller frees the result.
char* join_angle_header_tokens(cpp_engine* engine)
{
    std::size_t capacity = ANGLE_HEADER_START_SIZE;
    std::size_t used = 0;
    auto* text = static_cast<unsigned char*>(malloc_or_exit(capacity));
    for (;;) {
        const pp_token* token = cpp_next_non_padding_token(engine);
        if (token->kind == CPP_GREATER)
            break;
        if (token->kind == CPP_EOF || token->kind == CPP_PRAGMA_EOL) {
            cpp_report(engine, CPP_LEVEL_ERROR, "missing terminating > character");
            // A module line's end is handed out after its header name.
            if (token->kind == CPP_PRAGMA_EOL)
                _cpp_backup_tokens(engine, 1);
            break;
        }
        // Two bytes beyond the token: one for a space before it, one for the closing null. With
        // 1020 bytes used and a token of 10, 1032 exceeds 1024 and the buffer grows to 2 * (1024 +
        // 12) = 2072.
        const std::size_t needed = cpp_token_length(token) + 2;
        if (used + needed > capacity) {
            capacity = 2 * (capacity + needed);
            text = static_cast<unsigned char*>(realloc_or_exit(text, capacity));
        }
        if (token->flags & TF_PREV_WHITE)
            text[used++] = ' ';
        used = static_cast<std::size_t>(cpp_write_token_spelling(engine, token, text + used, false) - text);
    }
    text[used] = '\0';
    return reinterpret_cast<char*>(text);
}

char* cpp_join_angle_header(cpp_engine* engine) { return join_angle_header_tokens(engine); }

char* read_header_operand(cpp_engine* engine, bool* angled, const pp_token*** comments, location_t* location)
{
    const directive_entry* directive = cpp_internals(engine)->directive;
    const bool for_pragma = directive == cpp_directive_row(ROW_PRAGMA);
    const pp_token* token = cpp_next_non_padding_token(engine);
    *location = token->location;

    char* name;
    // A raw string has the same kind but its spelling starts with R, so cutting one character off
    // each end would not leave a name; it ends in the error below.
    if (token->kind == CPP_STRING && token->value.literal.text[0] != 'R') {
        name = text_inside_delimiters(token);
        *angled = false;
    } else if (token->kind == CPP_HEADER_NAME) {
        name = text_inside_delimiters(token);
        *angled = true;
    } else if (token->kind == CPP_LESS) {
        name = join_angle_header_tokens(engine);
        *angled = true;
    } else {
        cpp_report(engine, CPP_LEVEL_ERROR, "#%s expects \"FILENAME\" or <FILENAME>",
                   for_pragma ? "pragma dependency" : directive->name);
        return nullptr;
    }

    if (for_pragma)
        return name;
    // When the caller passes no place for comments, or the options drop them, the rest of the line
    // is just checked and *comments keeps the caller's value.
    if (comments != nullptr && !engine->options.drop_comments)
        *comments = collect_comments(engine);
    else
        check_eol(engine, true);
    return name;
}
