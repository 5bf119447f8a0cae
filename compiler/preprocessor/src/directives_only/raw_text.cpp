/*
 * Reads raw source as if its backslash-newlines were already gone, forwards or backwards, without
 * changing the text. Forward stepping rests on skip_escaped_newline, which peek_next repeats and
 * peek_word applies before each character it compares.
 */
#include "directives_only/raw_text.h"

#include <cctype>

const unsigned char* skip_escaped_newline(const unsigned char* p, const unsigned char* limit)
{
    // A backslash in the last position before limit stays an ordinary character, and p[1] is never
    // read at or past limit.
    if (p + 1 >= limit || *p != '\\')
        return p;
    if (p[1] == '\n')
        return p + 2;
    if (p[1] == '\r')
        return p + 2 < limit && p[2] == '\n' ? p + 3 : p + 2;
    return p;
}

const unsigned char* peek_next(const unsigned char* p, const unsigned char* limit)
{
    for (const unsigned char* after = skip_escaped_newline(p, limit); after != p;
         after = skip_escaped_newline(p, limit))
        p = after;
    return p;
}

const unsigned char* peek_previous(const unsigned char* p, const unsigned char* bound)
{
    const unsigned char* q = p - 1;
    while (q >= bound) {
        // This must come first: in a backslash, "\r", "\n" sequence the "\n" follows "\r", so the
        // shorter test would return it as a character.
        if (*q == '\n' && q - 1 >= bound && q[-1] == '\r' && q - 2 >= bound && q[-2] == '\\')
            q -= 3;
        else if (is_newline_char(*q) && q - 1 >= bound && q[-1] == '\\')
            q -= 2;
        else
            return q;
    }
    return nullptr;
}

bool is_identifier_char(const cpp_engine* engine, unsigned char c)
{
    return std::isalnum(c) || c == '_' || c >= 0x80 || (c == '$' && engine->options.dollars_in_names);
}

const unsigned char* peek_word(const cpp_engine* engine, const char* word, const unsigned char* p,
                               const unsigned char* limit)
{
    for (const char* w = word + 1; *w != '\0'; ++w) {
        p = peek_next(p, limit);
        if (p >= limit || *p != static_cast<unsigned char>(*w))
            return nullptr;
        ++p;
    }
    p = peek_next(p, limit);
    // "imports" is rejected here when word is "import".
    if (p < limit && is_identifier_char(engine, *p))
        return nullptr;
    while (p < limit && is_raw_blank(*p))
        p = peek_next(p + 1, limit);
    return p;
}
