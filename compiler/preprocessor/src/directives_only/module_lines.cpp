// C++ module control lines in directives-only text: a line that begins with
// "module", "import", "__import" or "export" followed by "import" or
// "module" is tokenized and its tokens go to the client.

#include "diagnostics/line_map.h"
#include "directives_only/dironly_scan.h"
#include "directives_only/raw_text.h"
#include "directives_only/routines_used.h"

#include <cctype>

namespace {

enum class module_word {
    none,
    module,
    import
};

bool is_identifier_start(const cpp_engine* engine, unsigned char c)
{
    return is_identifier_char(engine, c) && !std::isdigit(c);
}

bool is_quote(unsigned char c) { return c == '\'' || c == '"'; }

// The character after the word fits a control line of that kind.
bool operand_fits(const cpp_engine* engine, module_word word, const unsigned char* p, const unsigned char* limit)
{
    if (p >= limit)
        return false;
    const cpp_option_set& options = engine->options;
    const unsigned char c = *p;
    const unsigned char* second = peek_next(p + 1, limit);
    const unsigned char next = second < limit ? *second : '\n';
    if (is_identifier_start(engine, c)) {
        if ((c == 'u' || c == 'U' || c == 'L') && is_quote(next))
            return false;
        if (c == 'u' && next == '8') {
            const unsigned char* third = peek_next(second + 1, limit);
            if (third < limit && is_quote(*third))
                return false;
        }
        return !(c == 'R' && options.raw_strings && next == '"');
    }
    if (c == ':')
        return next != ':' && !(options.digraphs && next == '>');
    if (word == module_word::import)
        return c == '"' || (c == '<' && next != '=' && next != '<' && !(options.digraphs && next == ':'));
    return c == ';';
}

// p is after the first letter of the line: the control line's kind and the
// position after its word(s) and blanks.
module_word read_words(const cpp_engine* engine, const unsigned char* p, const unsigned char* limit,
                       const unsigned char** after)
{
    const unsigned char first = p[-1];
    if (first == 'e') {
        p = peek_word(engine, "export", p, limit);
        if (p == nullptr || p >= limit || (*p != 'i' && *p != 'm'))
            return module_word::none;
        return read_words(engine, p + 1, limit, after);
    }
    const char* word = first == 'm' ? "module" : first == 'i' ? "import" : "__import";
    *after = peek_word(engine, word, p, limit);
    if (*after == nullptr)
        return module_word::none;
    return first == 'm' ? module_word::module : module_word::import;
}

// The start of the control line whose word starts at word: back over the
// blanks before it, to the line start or to a comment that ends there.
const unsigned char* control_line_start(const dironly_scan& scan, const unsigned char* word)
{
    const unsigned char* start = word;
    for (const unsigned char* q = peek_previous(start, scan.line_start); q != nullptr && is_raw_blank(*q);
         q = peek_previous(start, scan.line_start))
        start = q;
    return start;
}

}  // namespace

bool try_module_line(dironly_scan& scan, const unsigned char* p)
{
    cpp_engine* engine = scan.engine;
    const unsigned char* after = nullptr;
    const module_word word = read_words(engine, p, scan.limit, &after);
    if (word == module_word::none || !operand_fits(engine, word, after, scan.limit))
        return false;

    const unsigned char* start = control_line_start(scan, p - 1);
    pass_text_on(scan, start);
    source_buffer* buffer = scan.buffer;
    buffer->next_line = start;
    buffer->flags |= SB_NEED_LINE;
    cpp_engine_internals* in = cpp_internals(engine);
    location_t location = 0;
    const pp_token* token = cpp_next_token_with_location(engine, &location);
    if (!in->state.deferred_pragma_mode && token->kind != CPP_PRAGMA_EOL) {
        // The lexer does not take the line as a control line (its operand is
        // no token it accepts): the line stays text.
        in->lookahead_count = 0;
        return false;
    }
    scan.callback(engine, DIRONLY_TOKEN, scan.client_data, token, location);
    // The line ends with its PRAGMA_EOL; an operand read past it (an angle
    // header without its ">") ends it too, and so does the end of input.
    while (in->state.deferred_pragma_mode && token->kind != CPP_EOF) {
        token = cpp_next_token_with_location(engine, &location);
        scan.callback(engine, DIRONLY_TOKEN, scan.client_data, token, location);
    }

    if (buffer_has_more_text(engine))
        scan.callback(engine, DIRONLY_LOCATION, scan.client_data, engine->line_maps->highest_line);
    in->guard_valid = 0;
    return true;
}
