// Printing tokens as preprocessed text.

#include "token_output.h"

#include "preprocessor/token_spelling.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// The pass writes its output from one thread: no stream lock per byte.

namespace {

// Raw strings keep the newlines of their text.
unsigned newlines_in(const pp_token* token)
{
    if (cpp_token_spelling_category(static_cast<pp_token_kind>(token->kind)) != SPELL_LITERAL)
        return 0;
    const unsigned char* text = token->value.literal.text;
    return static_cast<unsigned>(std::count(text, text + token->value.literal.length, '\n'));
}

}  // namespace

void token_output::line_changed(const pp_token* first)
{
    const int column = lines_.move_to(first->location);
    indent_ = column > 1 ? static_cast<unsigned>(column - 1) : 0;
}

void token_output::print(const pp_token* token, location_t location)
{
    if (token->kind == CPP_PADDING) {
        // Padding stands for where a macro's tokens meet others: the first
        // one with a source token carries that token's spacing; one without
        // asks only that the neighbours do not paste.
        padding_seen_ = true;
        const pp_token* source = token->value.source;
        if (source && white_from_padding_ < 0)
            white_from_padding_ = (source->flags & TF_PREV_WHITE) != 0;
        else if (!source && white_from_padding_ == 0)
            white_from_padding_ = -1;
        return;
    }
    if (!lines_.line_has_text())
        start_text(token);
    else if (needs_space(token))
        putc_unlocked(' ', out_);
    if (origins_)
        origins_->record(out_, location != 0 ? location : token->location);
    cpp_print_token(token, out_);
    lines_.text_written(newlines_in(token));
    previous_ = *token;
    have_previous_ = true;
    padding_seen_ = false;
    white_from_padding_ = -1;
}

void token_output::start_directive(location_t location, const char* name)
{
    lines_.move_to(location);
    lines_.write_text(reinterpret_cast<const unsigned char*>(name), std::strlen(name), 0);
    padding_seen_ = false;
    white_from_padding_ = 1;
}

bool token_output::needs_space(const pp_token* token) const
{
    // A token that began a source line joined to this output line (inside a
    // macro call spanning lines) was separated by that line's end.
    if (token->flags & TF_BOL)
        return true;
    const bool white = white_from_padding_ >= 0 ? white_from_padding_ == 1 : (token->flags & TF_PREV_WHITE) != 0;
    if (white)
        return true;
    return padding_seen_ && have_previous_ && cpp_tokens_would_paste(engine_, &previous_, token);
}

// The first token of an output line keeps its source column. A "#" there
// is never written in the first column: preprocessed input runs no
// directive whose "#" is indented.
void token_output::start_text(const pp_token* token)
{
    unsigned spaces = indent_;
    if (spaces == 0 && token->kind == CPP_HASH)
        spaces = 1;
    for (unsigned i = 0; i < spaces; ++i)
        putc_unlocked(' ', out_);
    indent_ = 0;
}
