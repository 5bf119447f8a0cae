// Identifiers, comments and white space of traditional text.

#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/line_map.h"
#include "lexer/lexer_internal.h"
#include "preprocessor/identifiers.h"
#include "traditional/trad_internal.h"

#include <cctype>
#include <cstring>

namespace {

bool is_trad_name_char(unsigned char c) { return std::isalnum(c) || c == '_'; }

// The end of a comment in a macro's text, which ends at a newline; unterminated
// is set when it does.
const unsigned char* end_of_text_comment(const unsigned char* p, bool& unterminated)
{
    for (const unsigned char* q = p + 1;; ++q) {
        if (*q == '\n') {
            unterminated = true;
            return q;
        }
        if (q[0] == '*' && q[1] == '/')
            return q + 2;
    }
}

}  // namespace

// The first character is taken without a test; read_parameters has checked it before the call.
// Room in trad_out must already be there, and the copied name stays in the output.
ident_node* trad_lex_identifier(cpp_engine* engine, const unsigned char* p)
{
    cpp_engine_internals* in = cpp_internals(engine);
    unsigned char* out = in->trad_out.cursor;
    unsigned char* start = out;
    do
        *out++ = *p++;
    while (is_trad_name_char(*p));
    in->context->span.text.cur = p;
    in->trad_out.cursor = out;
    return cpp_lookup(engine, start, static_cast<std::size_t>(out - start));
}

const unsigned char* trad_copy_comment(cpp_engine* engine, const unsigned char* p, bool in_define)
{
    cpp_engine_internals* in = cpp_internals(engine);
    // Noted before the comment is read, as that may go on to later lines and the error belongs
    // where the comment began.
    const location_t first_line = engine->line_maps != nullptr ? engine->line_maps->highest_line : 0;
    bool unterminated = false;
    const unsigned char* end;
    // Inside a macro's text the comment is searched for in that text; at the outermost level it is
    // read from the source buffer.
    if (in->context->prev != nullptr) {
        end = end_of_text_comment(p, unterminated);
    } else {
        in->buffer->cur = p;
        unterminated = skip_c_comment(engine);
        end = in->buffer->cur;
    }
    if (unterminated)
        cpp_report_with_line(engine, CPP_LEVEL_ERROR, first_line, 0, "unterminated comment");

    unsigned char*& out = in->trad_out.cursor;
    // The caller has already written the "/". Here a blank takes its place, so the names around
    // the comment stay apart.
    if (engine->in_directive && !in_define) {
        out[-1] = ' ';
        return end;
    }
    const bool drop = in_define ? engine->options.drop_comments_in_macros : engine->options.drop_comments;
    if (drop) {
        --out;
        return end;
    }
    if (in->context->prev != nullptr) {
        std::memcpy(out, p, static_cast<std::size_t>(end - p));
        out += end - p;
    } else {
        out += copy_cleaned_comment(engine, out, p, end);
    }
    // Closes the copied comment, or it would swallow the output after it; trad_make_room reserves
    // these two bytes.
    if (unterminated) {
        *out++ = '*';
        *out++ = '/';
    }
    return end;
}

const unsigned char* trad_skip_white(cpp_engine* engine, const unsigned char* p, bool with_comments)
{
    // A reference to the shared cursor, so the changes trad_copy_comment makes to it are seen here
    // as well.
    unsigned char*& out = cpp_internals(engine)->trad_out.cursor;
    for (;;) {
        const unsigned char c = *p;
        if (c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\0') {
            *out++ = c;
            ++p;
        } else if (with_comments && c == '/' && p[1] == '*') {
            *out++ = '/';
            p = trad_copy_comment(engine, p + 1, false);
        } else {
            return p;
        }
    }
}
