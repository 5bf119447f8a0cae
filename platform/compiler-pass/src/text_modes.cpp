// Directives-only and traditional output.

#include "text_modes.h"

#include "preprocessor/directives_only.h"
#include "preprocessor/traditional.h"

#include <algorithm>
#include <cstdarg>

namespace {

struct dironly_outputs {
    output_lines& lines;
    token_output& tokens;
};

// The variable arguments have no types of their own: task alone tells which ones were passed, so
// each case must read exactly its own, in the order given, through va_arg.
void on_dironly_task(cpp_engine*, dironly_task task, void* client_data, ...)
{
    auto* outputs = static_cast<dironly_outputs*>(client_data);
    va_list arguments;
    va_start(arguments, client_data);
    switch (task) {
    case DIRONLY_PRINT: {
        const unsigned newlines = va_arg(arguments, unsigned);
        const auto* text = va_arg(arguments, const unsigned char*);
        const std::size_t length = va_arg(arguments, std::size_t);
        outputs->lines.write_text(text, length, newlines);
        break;
    }
    case DIRONLY_LOCATION:
        outputs->lines.move_to(va_arg(arguments, location_t));
        break;
    case DIRONLY_TOKEN: {
        // A module control line, ended by its PRAGMA_EOL.
        const auto* token = va_arg(arguments, const pp_token*);
        // CPP_PRAGMA itself prints nothing. The tokens after it go out without a virtual location,
        // so token_output falls back on their own.
        if (token->kind == CPP_PRAGMA_EOL)
            outputs->lines.end_line();
        else if (token->kind != CPP_PRAGMA)
            outputs->tokens.print(token);
        break;
    }
    }
    va_end(arguments);
}

}  // namespace

void print_directives_only(cpp_engine* engine, output_lines& lines, token_output& tokens)
{
    dironly_outputs outputs{lines, tokens};
    cpp_directive_only_process(engine, &outputs, on_dironly_task);
}

void print_traditional(cpp_engine* engine, output_lines& lines)
{
    // Bound once, but trad_read_line refills what it refers to, so each pass must finish with the
    // line before the next call.
    const trad_output& line = cpp_internals(engine)->trad_out;
    while (trad_read_line(engine)) {
        lines.move_to(line.first_line);
        const auto length = static_cast<std::size_t>(line.cursor - line.base);
        // The count keeps output_lines in step with text that spans lines: "a\nb" goes out as
        // length 3 with 1 newline, and end_line then closes the last line.
        const auto newlines = static_cast<unsigned>(std::count(line.base, line.cursor, '\n'));
        lines.write_text(line.base, length, newlines);
        lines.end_line();
    }
}
