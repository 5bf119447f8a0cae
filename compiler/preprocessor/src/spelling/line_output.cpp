// The rest of the current line, macro-expanded, printed or as text: one
// space before each token that had white space before it.

#include "preprocessor/macros.h"
#include "preprocessor/token_spelling.h"
#include "support/alloc_or_exit.h"

#include <cstring>

namespace {

constexpr std::size_t LINE_TEXT_START_ROOM = 120;

struct spelled_token {
    const pp_token* token;
    bool white_before;
};

// Padding has no spelling; the first padding before a token, where an
// expansion begins, carries the spacing of the macro's name.
spelled_token next_spelled_token(cpp_engine* engine)
{
    const pp_token* token = cpp_next_token(engine);
    int white_from_padding = -1;
    while (token->kind == CPP_PADDING) {
        if (white_from_padding < 0 && token->value.source != nullptr)
            white_from_padding = (token->value.source->flags & TF_PREV_WHITE) != 0;
        token = cpp_next_token(engine);
    }
    const bool white = white_from_padding >= 0 ? white_from_padding != 0 : (token->flags & TF_PREV_WHITE) != 0;
    return {token, token->kind != CPP_EOF && white};
}

}  // namespace

void cpp_print_line(cpp_engine* engine, std::FILE* stream)
{
    spelled_token next = next_spelled_token(engine);
    while (next.token->kind != CPP_EOF) {
        cpp_print_token(next.token, stream);
        next = next_spelled_token(engine);
        if (next.white_before)
            std::putc(' ', stream);
    }
    std::putc('\n', stream);
}

char* cpp_line_to_text(cpp_engine* engine, const char* directive_name)
{
    std::size_t size = LINE_TEXT_START_ROOM;
    std::size_t length = 0;
    if (directive_name != nullptr)
        size += std::strlen(directive_name);
    auto* text = static_cast<unsigned char*>(malloc_or_exit(size));
    if (directive_name != nullptr) {
        text[length++] = '#';
        const std::size_t name_length = std::strlen(directive_name);
        std::memcpy(text + length, directive_name, name_length);
        length += name_length;
        text[length++] = ' ';
    }

    spelled_token next = next_spelled_token(engine);
    while (next.token->kind != CPP_EOF) {
        const std::size_t need = length + cpp_token_length(next.token) + 2;
        if (need > size) {
            size = need > size * 2 ? need : size * 2;
            text = static_cast<unsigned char*>(realloc_or_exit(text, size));
        }
        length = cpp_write_token_spelling(engine, next.token, text + length, false) - text;
        next = next_spelled_token(engine);
        if (next.white_before)
            text[length++] = ' ';
    }
    text[length] = '\0';
    return reinterpret_cast<char*>(text);
}
