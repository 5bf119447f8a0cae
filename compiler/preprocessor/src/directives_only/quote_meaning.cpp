// The text before a quote is walked back over what may belong to a number
// or a name, then read forwards again as the lexer would read it: a number
// running into an apostrophe makes it a digit separator, a raw-string prefix
// directly before a double quote makes a raw string.

#include "directives_only/quote_meaning.h"

#include "directives_only/raw_text.h"

#include <cctype>
#include <string>

namespace {

bool is_exponent_char(unsigned char c) { return c == 'e' || c == 'E' || c == 'p' || c == 'P'; }

bool is_run_char(const cpp_engine* engine, unsigned char c)
{
    return is_identifier_char(engine, c) || c == '.' || (c == '\'' && engine->options.digit_separators);
}

// The first position of the number-or-name run that ends at quote.
const unsigned char* run_start(const cpp_engine* engine, const unsigned char* quote, const unsigned char* low_water)
{
    const unsigned char* start = quote;
    for (const unsigned char* q = peek_previous(start, low_water); q != nullptr; q = peek_previous(start, low_water)) {
        if (*q == '+' || *q == '-') {
            const unsigned char* before = peek_previous(q, low_water);
            if (before == nullptr || !is_exponent_char(*before))
                break;
        } else if (!is_run_char(engine, *q)) {
            break;
        }
        start = q;
    }
    return start;
}

enum class last_token {
    none,
    number,
    name,
    other
};

struct forward_reading {
    last_token last = last_token::none;
    const unsigned char* start = nullptr;  // of the last token
    std::string name;                      // the last name, when it is one
};

forward_reading read_forward(const cpp_engine* engine, const unsigned char* p, const unsigned char* quote)
{
    forward_reading reading;
    auto next = [quote](const unsigned char* at) { return peek_next(at + 1, quote); };
    p = peek_next(p, quote);
    while (p < quote) {
        reading.start = p;
        const unsigned char c = *p;
        const unsigned char* after = next(p);
        if (std::isdigit(c) || (c == '.' && after < quote && std::isdigit(*after))) {
            reading.last = last_token::number;
            for (p = after; p < quote;) {
                if (is_exponent_char(*p)) {
                    const unsigned char* sign = next(p);
                    p = sign < quote && (*sign == '+' || *sign == '-') ? next(sign) : sign;
                } else if (is_run_char(engine, *p)) {
                    p = next(p);
                } else {
                    break;
                }
            }
        } else if (is_identifier_char(engine, c)) {
            reading.last = last_token::name;
            reading.name.clear();
            for (; p < quote && is_identifier_char(engine, *p); p = next(p))
                reading.name += static_cast<char>(*p);
        } else {
            reading.last = last_token::other;
            p = after;
        }
    }
    return reading;
}

bool is_raw_prefix(const std::string& name)
{
    return name == "R" || name == "LR" || name == "UR" || name == "uR" || name == "u8R";
}

}  // namespace

quote_meaning classify_quote(const cpp_engine* engine, const unsigned char* quote, const unsigned char* low_water,
                             bool after_literal)
{
    const forward_reading reading = read_forward(engine, run_start(engine, quote, low_water), quote);
    if (reading.last == last_token::number)
        return *quote == '\'' && engine->options.digit_separators ? quote_meaning::digit_separator
                                                                  : quote_meaning::literal;
    if (*quote != '"' || !engine->options.raw_strings || reading.last != last_token::name ||
        !is_raw_prefix(reading.name))
        return quote_meaning::literal;
    // A name right after the end of a literal is that literal's suffix.
    const bool is_suffix = after_literal && reading.start == low_water && engine->options.unicode_literals;
    return is_suffix ? quote_meaning::literal : quote_meaning::raw_literal;
}
