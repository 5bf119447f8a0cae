/*
 * Turns an operator's first character, already read by the caller, into a token by taking the
 * longest spelling the language options allow. Each further character is consumed only once it is
 * known to belong, so whatever does not fit stays in the buffer for the next token. Digraphs get
 * the kind of their ordinary spelling plus a flag. The token's kind is set here, while its other
 * flags are kept.
 */
#include "lexer/punctuators.h"

namespace {

// Takes the next character when it is want.
bool take(source_buffer* buffer, unsigned char want)
{
    if (*buffer->cur != want)
        return false;
    ++buffer->cur;
    return true;
}

// The flag is what still tells "<:" from "[" once both have the same kind. It is added to the
// flags already set on the token.
void set_digraph(pp_token* token, pp_token_kind kind)
{
    token->kind = kind;
    token->flags |= TF_DIGRAPH;
}

bool is_cxx98(const cpp_option_set& options)
{
    return options.lang == LANG_VAM_CXX98 || options.lang == LANG_ISO_CXX98;
}

void lex_less(const cpp_option_set& options, source_buffer* buffer, pp_token* token)
{
    token->kind = CPP_LESS;
    if (take(buffer, '=')) {
        token->kind = CPP_LESS_EQ;
        // The comparison relies on the language constants being ordered, with those after C++17
        // above it. Elsewhere "<=>" gives "<=" and leaves the ">".
        if (options.is_cxx && options.lang > LANG_ISO_CXX17 && take(buffer, '>'))
            token->kind = CPP_SPACESHIP;
    } else if (take(buffer, '<')) {
        token->kind = take(buffer, '=') ? CPP_LSHIFT_EQ : CPP_LSHIFT;
    } else if (options.digraphs) {
        const unsigned char* cur = buffer->cur;
        if (cur[0] == ':') {
            // "<::" before anything but ":" or ">" is "<" and "::" in C++11 and later.
            if (options.is_cxx && !is_cxx98(options) && cur[1] == ':' && cur[2] != ':' && cur[2] != '>')
                return;
            ++buffer->cur;
            set_digraph(token, CPP_OPEN_SQUARE);
        } else if (cur[0] == '%') {
            ++buffer->cur;
            set_digraph(token, CPP_OPEN_BRACE);
        }
    }
}

void lex_percent(const cpp_option_set& options, source_buffer* buffer, pp_token* token)
{
    token->kind = CPP_MOD;
    if (take(buffer, '=')) {
        token->kind = CPP_MOD_EQ;
    } else if (options.digraphs) {
        if (take(buffer, ':')) {
            set_digraph(token, CPP_HASH);
            // Both characters are checked before either is consumed, because "%:%" alone is "%:"
            // followed by a separate "%". The digraph flag set above stays on the paste token.
            if (buffer->cur[0] == '%' && buffer->cur[1] == ':') {
                buffer->cur += 2;
                token->kind = CPP_PASTE;
                token->value.paste_number = 0;
            }
        } else if (take(buffer, '>')) {
            set_digraph(token, CPP_CLOSE_BRACE);
        }
    }
}

}  // namespace

// The buffer's cursor must be just past c. A character without a case leaves the token and the
// cursor untouched, so callers need is_punctuator_start or a check of their own first.
void lex_punctuator(cpp_engine* engine, pp_token* token, unsigned char c)
{
    const cpp_option_set& options = engine->options;
    source_buffer* buffer = cpp_internals(engine)->buffer;
    switch (c) {
    case '<':
        lex_less(options, buffer, token);
        return;
    case '>':
        // The longest match wins: ">>=" is one token, and ">>>" gives ">>" and then ">".
        if (take(buffer, '='))
            token->kind = CPP_GREATER_EQ;
        else if (take(buffer, '>'))
            token->kind = take(buffer, '=') ? CPP_RSHIFT_EQ : CPP_RSHIFT;
        else
            token->kind = CPP_GREATER;
        return;
    case '%':
        lex_percent(options, buffer, token);
        return;
    case '.':
        token->kind = CPP_DOT;
        // Looks two characters ahead instead of taking them in turn, since ".." is no token: its
        // first dot must come out alone with the second still unread.
        if (buffer->cur[0] == '.' && buffer->cur[1] == '.') {
            buffer->cur += 2;
            token->kind = CPP_ELLIPSIS;
        } else if (options.is_cxx && take(buffer, '*')) {
            token->kind = CPP_DOT_STAR;
        }
        return;
    case '+':
        // The doubled form is tried first, so "a+++b" reads as "a", "++", "+", "b".
        token->kind = take(buffer, '+') ? CPP_PLUS_PLUS : take(buffer, '=') ? CPP_PLUS_EQ : CPP_PLUS;
        return;
    case '-':
        // In C "->*" gives "->" and leaves the "*" to be lexed next.
        if (take(buffer, '>'))
            token->kind = options.is_cxx && take(buffer, '*') ? CPP_DEREF_STAR : CPP_DEREF;
        else
            token->kind = take(buffer, '-') ? CPP_MINUS_MINUS : take(buffer, '=') ? CPP_MINUS_EQ : CPP_MINUS;
        return;
    case '&':
        token->kind = take(buffer, '&') ? CPP_AND_AND : take(buffer, '=') ? CPP_AND_EQ : CPP_AND;
        return;
    case '|':
        token->kind = take(buffer, '|') ? CPP_OR_OR : take(buffer, '=') ? CPP_OR_EQ : CPP_OR;
        return;
    case ':':
        token->kind = CPP_COLON;
        if (*buffer->cur == ':') {
            if (options.scope_token) {
                ++buffer->cur;
                token->kind = CPP_SCOPE;
            } else {
                // Without a scope token the second colon stays unread and becomes its own token.
                // The flag on the first records that the two were adjacent.
                token->flags |= TF_COLON_SCOPE;
            }
        } else if (options.digraphs && take(buffer, '>')) {
            set_digraph(token, CPP_CLOSE_SQUARE);
        }
        return;
    case '*':
        token->kind = take(buffer, '=') ? CPP_MULT_EQ : CPP_MULT;
        return;
    case '=':
        token->kind = take(buffer, '=') ? CPP_EQ_EQ : CPP_EQ;
        return;
    case '!':
        token->kind = take(buffer, '=') ? CPP_NOT_EQ : CPP_NOT;
        return;
    case '^':
        token->kind = take(buffer, '=') ? CPP_XOR_EQ : CPP_XOR;
        return;
    case '#':
        token->kind = CPP_HASH;
        if (take(buffer, '#')) {
            token->kind = CPP_PASTE;
            // Reset here as for the digraph form, so that neither spelling carries over an old
            // value.
            token->value.paste_number = 0;
        }
        return;
    case '?':
        token->kind = CPP_QUERY;
        return;
    case '~':
        token->kind = CPP_COMPL;
        return;
    case ',':
        token->kind = CPP_COMMA;
        return;
    case '(':
        token->kind = CPP_OPEN_PAREN;
        return;
    case ')':
        token->kind = CPP_CLOSE_PAREN;
        return;
    case '[':
        token->kind = CPP_OPEN_SQUARE;
        return;
    case ']':
        token->kind = CPP_CLOSE_SQUARE;
        return;
    case '{':
        token->kind = CPP_OPEN_BRACE;
        return;
    case '}':
        token->kind = CPP_CLOSE_BRACE;
        return;
    case ';':
        token->kind = CPP_SEMICOLON;
        return;
    case '@':
        token->kind = CPP_ATSIGN;
        return;
    default:
        break;
    }
}

// The list must match the cases of lex_punctuator: a character accepted here but not handled there
// would leave the token's kind unset. "/" is in neither, so comments and division have to be dealt
// with by the caller.
bool is_punctuator_start(unsigned char c)
{
    switch (c) {
    case '<':
    case '>':
    case '%':
    case '.':
    case '+':
    case '-':
    case '&':
    case '|':
    case ':':
    case '*':
    case '=':
    case '!':
    case '^':
    case '#':
    case '?':
    case '~':
    case ',':
    case '(':
    case ')':
    case '[':
    case ']':
    case '{':
    case '}':
    case ';':
    case '@':
        return true;
    default:
        return false;
    }
}
