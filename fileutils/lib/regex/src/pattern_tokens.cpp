/*
 * Turns the bytes at a pattern's read position into one token, with one reader for text outside
 * bracket expressions and another for text inside them. Both let plain_position settle the end of
 * the pattern and the later bytes of a multibyte character; otherwise it leaves the plain byte in
 * the token, and an operator replaces that only where the syntax word allows, so a byte that no
 * case claims stays a literal. Outside brackets a backslash hands over to escaped_token, and a
 * dollar may look ahead through closes_alternative. The readers leave read_index alone and return
 * the length by which the caller has to advance it.
 */
#include "pattern_tokens.h"

#include "fileutils/pattern.h"

#include <cctype>
#include <cwctype>

namespace {

bool has(std::uint64_t syntax, std::uint64_t bit) { return (syntax & bit) != 0; }

automaton_node byte_token(const pattern_input& input, std::int64_t index)
{
    automaton_node token = make_token(TOK_BYTE);
    token.operand.byte = input.byte_at(index);
    token.word_char = pattern_byte_is_word(input, index);
    token.multibyte_partial = !input.begins_char(index);
    return token;
}

// An operator token that remembers its byte, for use as a literal.
automaton_node operator_token(unsigned kind, unsigned char byte)
{
    automaton_node token = make_token(kind);
    token.operand.byte = byte;
    return token;
}

automaton_node anchor_token(unsigned kind)
{
    automaton_node token = make_token(TOK_ANCHOR);
    token.operand.anchor = kind;
    return token;
}

// Whether the token at an index closes an alternative: decides whether a
// "$" before it is an anchor, without reading further tokens.
bool closes_alternative(const pattern_input& input, std::int64_t i, std::uint64_t syntax)
{
    // Running off the end gives false, since the caller tests for a dollar in last place before it
    // asks here.
    if (i >= input.valid_length || !input.begins_char(i))
        return false;
    unsigned char c = input.byte_at(i);
    if (c == '\\') {
        if (i + 1 >= input.valid_length)
            return false;
        unsigned char e = input.raw_byte(i + 1);
        if (e == '|')
            return !has(syntax, SYN_LIMITED_OPS) && !has(syntax, SYN_PLAIN_BAR);
        if (e == ')')
            return !has(syntax, SYN_PLAIN_PARENS);
        return false;
    }
    if (c == '\n')
        return has(syntax, SYN_NEWLINE_ALTERNATES);
    if (c == '|')
        return has(syntax, SYN_PLAIN_BAR) && !has(syntax, SYN_LIMITED_OPS);
    if (c == ')')
        return has(syntax, SYN_PLAIN_PARENS);
    return false;
}

// The caller has checked that a byte follows the backslash. The token starts as that byte taken
// literally, and a case below replaces it only if the syntax allows the operator, so "\|" under
// SYN_PLAIN_BAR is a plain bar. The length is 2 either way.
std::int64_t escaped_token(automaton_node& token, const pattern_input& input, std::int64_t i, std::uint64_t syntax)
{
    // Escape letters are recognised as written, before folding; a literal
    // keeps the converted byte.
    bool multibyte_char = input.multibyte() && i + 2 < input.valid_length && !input.begins_char(i + 2);
    // A byte at i + 2 that does not begin a character belongs to the one at i + 1, so the escaped
    // character is longer than one byte and its converted byte is used.
    unsigned char e = multibyte_char ? input.byte_at(i + 1) : input.raw_byte(i + 1);
    token = byte_token(input, i + 1);
    const bool word_escapes = !has(syntax, SYN_NO_WORD_ESCAPES);
    switch (e) {
    case '|':
        if (!has(syntax, SYN_LIMITED_OPS) && !has(syntax, SYN_PLAIN_BAR))
            token = make_token(TOK_ALT);
        break;
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
        if (!has(syntax, SYN_NO_BACKREFS)) {
            token = make_token(TOK_BACKREF);
            // Groups count from zero here: "\1" gives 0 and "\9" gives 8.
            token.operand.group = e - '1';
        }
        break;
    case '<':
        if (word_escapes)
            token = anchor_token(ANCHOR_WORD_START);
        break;
    case '>':
        if (word_escapes)
            token = anchor_token(ANCHOR_WORD_END);
        break;
    case 'b':
        if (word_escapes)
            token = anchor_token(ANCHOR_WORD_EDGE);
        break;
    case 'B':
        if (word_escapes)
            token = anchor_token(ANCHOR_NOT_WORD_EDGE);
        break;
    case '`':
        if (word_escapes)
            token = anchor_token(ANCHOR_TEXT_START);
        break;
    case '\'':
        if (word_escapes)
            token = anchor_token(ANCHOR_TEXT_END);
        break;
    case 'w':
        if (word_escapes)
            token = make_token(TOK_WORD);
        break;
    case 'W':
        if (word_escapes)
            token = make_token(TOK_NOT_WORD);
        break;
    case 's':
        if (word_escapes)
            token = make_token(TOK_SPACE);
        break;
    case 'S':
        if (word_escapes)
            token = make_token(TOK_NOT_SPACE);
        break;
    case '(':
        if (!has(syntax, SYN_PLAIN_PARENS))
            token = make_token(TOK_GROUP_OPEN);
        break;
    case ')':
        if (!has(syntax, SYN_PLAIN_PARENS))
            token = operator_token(TOK_GROUP_CLOSE, e);
        break;
    case '+':
    case '?':
        // The plain characters in pattern_peek_token test the same bits the other way round, so a
        // syntax word makes either "\+" or "+" the operator, and neither under SYN_LIMITED_OPS.
        // Bars, parentheses and braces are paired in the same manner by their own bits.
        if (has(syntax, SYN_ESCAPED_PLUS_QUESTION) && !has(syntax, SYN_LIMITED_OPS))
            token = operator_token(e == '+' ? TOK_PLUS : TOK_QUESTION, e);
        break;
    case '{':
    case '}':
        if (has(syntax, SYN_INTERVALS) && !has(syntax, SYN_PLAIN_BRACES))
            token = operator_token(e == '{' ? TOK_INTERVAL_OPEN : TOK_INTERVAL_CLOSE, e);
        break;
    default:
        break;
    }
    return 2;
}

// The end of the pattern, or a byte inside a multibyte character: tokens
// that need no further reading. Otherwise the token is the byte itself.
bool plain_position(automaton_node& token, const pattern_input& input, std::int64_t& length)
{
    const std::int64_t i = input.read_index;
    if (i >= input.valid_length) {
        token = make_token(TOK_END);
        // A length of zero keeps the read position at the end, so fetching again gives TOK_END
        // again.
        length = 0;
        return true;
    }
    token = byte_token(input, i);
    length = 1;
    return token.multibyte_partial;
}

}  // namespace

// In a multibyte pattern only the first byte of a character can give true, and it answers for the
// whole character; the later bytes give false.
bool pattern_byte_is_word(const pattern_input& input, std::int64_t index)
{
    if (input.multibyte()) {
        if (!input.begins_char(index))
            return false;
        std::int32_t wc = input.wide_at(index);
        return wc == L'_' || std::iswalnum(static_cast<wint_t>(wc));
    }
    // std::isalnum needs a value in the range of unsigned char, so a byte above 127 must not reach
    // it as a negative number.
    unsigned char b = input.byte_at(index);
    return b == '_' || std::isalnum(b);
}

std::int64_t pattern_peek_token(automaton_node& token, const pattern_input& input, std::uint64_t syntax)
{
    const std::int64_t i = input.read_index;
    std::int64_t length;
    if (plain_position(token, input, length))
        return length;
    unsigned char c = input.byte_at(i);
    if (c == '\\') {
        if (i + 1 >= input.valid_length) {
            token = make_token(TOK_TRAILING_BACKSLASH);
            return 1;
        }
        return escaped_token(token, input, i, syntax);
    }
    switch (c) {
    case '\n':
        if (has(syntax, SYN_NEWLINE_ALTERNATES))
            token = make_token(TOK_ALT);
        break;
    case '|':
        if (has(syntax, SYN_PLAIN_BAR) && !has(syntax, SYN_LIMITED_OPS))
            token = make_token(TOK_ALT);
        break;
    case '*':
        token = operator_token(TOK_STAR, c);
        break;
    case '+':
    case '?':
        if (!has(syntax, SYN_LIMITED_OPS) && !has(syntax, SYN_ESCAPED_PLUS_QUESTION))
            token = operator_token(c == '+' ? TOK_PLUS : TOK_QUESTION, c);
        break;
    case '{':
    case '}':
        if (has(syntax, SYN_INTERVALS) && has(syntax, SYN_PLAIN_BRACES))
            token = operator_token(c == '{' ? TOK_INTERVAL_OPEN : TOK_INTERVAL_CLOSE, c);
        break;
    case '(':
    case ')':
        if (has(syntax, SYN_PLAIN_PARENS))
            token = operator_token(c == '(' ? TOK_GROUP_OPEN : TOK_GROUP_CLOSE, c);
        break;
    case '[':
        token = make_token(TOK_BRACKET_OPEN);
        break;
    case '.':
        token = make_token(TOK_ANY);
        break;
    case '^':
        // Elsewhere "^" is a literal, as in "a^b" with neither bit set. has() is true if either of
        // the two bits is set, and the test for i == 0 must come before the read at i - 1.
        if (has(syntax, SYN_FREE_ANCHORS | SYN_ANCHOR_HERE) || i == 0 ||
            (has(syntax, SYN_NEWLINE_ALTERNATES) && input.byte_at(i - 1) == '\n'))
            token = anchor_token(ANCHOR_LINE_START);
        break;
    case '$':
        // With SYN_PLAIN_BAR and without SYN_LIMITED_OPS, the dollar in "a$|b" is an anchor
        // because a bar follows, while the one in "a$b" is a literal unless SYN_FREE_ANCHORS is
        // set.
        if (has(syntax, SYN_FREE_ANCHORS) || i + 1 == input.valid_length || closes_alternative(input, i + 1, syntax))
            token = anchor_token(ANCHOR_LINE_END);
        break;
    default:
        break;
    }
    return 1;
}

std::int64_t pattern_peek_bracket_token(automaton_node& token, const pattern_input& input, std::uint64_t syntax)
{
    const std::int64_t i = input.read_index;
    std::int64_t length;
    if (plain_position(token, input, length))
        return length;
    unsigned char c = input.byte_at(i);
    // Without SYN_ESCAPES_IN_BRACKETS a backslash is an ordinary member. With it, the next byte is
    // taken as a literal, so "\]" does not close the bracket.
    if (c == '\\' && has(syntax, SYN_ESCAPES_IN_BRACKETS) && i + 1 < input.valid_length) {
        token = byte_token(input, i + 1);
        return 2;
    }
    if (c == '[' && i + 1 < input.valid_length) {
        unsigned char d = input.byte_at(i + 1);
        if (d == '.') {
            token = make_token(TOK_COLLATE_OPEN);
            return 2;
        }
        if (d == '=') {
            token = make_token(TOK_EQUIV_OPEN);
            return 2;
        }
        if (d == ':' && has(syntax, SYN_CLASS_NAMES)) {
            token = make_token(TOK_CLASS_OPEN);
            return 2;
        }
        return 1;
    }
    if (c == ']') {
        token = operator_token(TOK_BRACKET_CLOSE, c);
        return 1;
    }
    if (c == '^') {
        token = operator_token(TOK_BRACKET_NEGATE, c);
        return 1;
    }
    if (c == '-') {
        // Three dashes in a row are consumed together, and the token stays the literal "-" set by
        // plain_position: a range from dash to dash holds only the dash.
        if (i + 2 < input.valid_length && input.byte_at(i + 1) == '-' && input.byte_at(i + 2) == '-')
            return 3;
        token = operator_token(TOK_RANGE_DASH, c);
        return 1;
    }
    return 1;
}
