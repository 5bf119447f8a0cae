// Bracket expressions, character classes and class escapes.
#include "pattern_parser.h"

#include "fileutils/pattern.h"
#include "pattern_tokens.h"

#include <cctype>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace {

// Decides which field of bracket_element holds the value: byte, wide, or name for the last three
// kinds.
enum element_kind {
    ELEM_BYTE,
    ELEM_WIDE,
    ELEM_EQUIV,
    ELEM_COLLATE,
    ELEM_CLASS
};

// Longest name in bytes, without the terminator, for which the array below has one more place.
constexpr std::size_t BRACKET_NAME_MAX = 31;

struct bracket_element {
    element_kind kind = ELEM_BYTE;
    unsigned char byte = 0;
    wint_t wide = 0;
    char name[BRACKET_NAME_MAX + 1] = {};
};

bool has(std::uint64_t syntax, std::uint64_t bit) { return (syntax & bit) != 0; }

// The automaton owns the set. The store holds pointers, so the returned address stays valid when
// the store grows.
byte_set* new_byte_set(pattern_automaton& dfa)
{
    dfa.byte_set_store.push_back(std::make_unique<byte_set>());
    return dfa.byte_set_store.back().get();
}

bracket_set* new_bracket_set(pattern_automaton& dfa)
{
    dfa.bracket_set_store.push_back(std::make_unique<bracket_set>());
    return dfa.bracket_set_store.back().get();
}

// Drops the most recent bracket set when it turned out not to be needed.
void release_bracket_set(pattern_automaton& dfa, bracket_set* chars)
{
    // Only the last entry can be dropped, so no other bracket set may be created between making
    // this one and releasing it.
    if (!dfa.bracket_set_store.empty() && dfa.bracket_set_store.back().get() == chars)
        dfa.bracket_set_store.pop_back();
}

// Reads a name after "[.", "[=" or "[:" up to its delimiter and "]".
int read_bracket_name(parse_context& ctx, bracket_element& element, unsigned opening_kind)
{
    pattern_input& input = ctx.input;
    const unsigned char delimiter = opening_kind == TOK_COLLATE_OPEN ? '.' : opening_kind == TOK_EQUIV_OPEN ? '=' : ':';
    for (std::size_t i = 0;; ++i) {
        // At index 31 the closing delimiter still fits as the terminator; a 32nd name byte fills
        // that last place and the next round fails here.
        if (i > BRACKET_NAME_MAX)
            return REG_EBRACK;
        if (input.read_index >= input.valid_length)
            return REG_EBRACK;
        const std::int64_t at = input.read_index++;
        unsigned char c = opening_kind == TOK_CLASS_OPEN ? input.raw_byte(at) : input.byte_at(at);
        if (input.read_index >= input.valid_length)
            return REG_EBRACK;
        // A delimiter ends the name only when "]" follows at once, so "[.a.b.]" reads the name
        // "a.b". The check above has made sure that there is a byte to look at.
        if (c == delimiter && input.byte_at(input.read_index) == ']') {
            ++input.read_index;
            element.name[i] = '\0';
            break;
        }
        element.name[i] = static_cast<char>(c);
    }
    element.kind = opening_kind == TOK_COLLATE_OPEN ? ELEM_COLLATE
                   : opening_kind == TOK_EQUIV_OPEN ? ELEM_EQUIV
                                                    : ELEM_CLASS;
    return PATTERN_OK;
}

// Takes a token that was peeked but not consumed, and moves the read index past the element.
// accept_hyphen is true where a dash may stand for itself without further checks: as the first
// element and as the end of a range.
int parse_element(parse_context& ctx, bracket_element& element, const automaton_node& token, std::int64_t token_length,
                  std::uint64_t syntax, bool accept_hyphen)
{
    pattern_input& input = ctx.input;
    // A character of several bytes is taken whole from the input; the token describes a single
    // byte and is ignored.
    if (input.multibyte() && input.char_length(input.read_index) > 1) {
        element.kind = ELEM_WIDE;
        element.wide = static_cast<wint_t>(input.wide_at(input.read_index));
        input.read_index += input.char_length(input.read_index);
        return PATTERN_OK;
    }
    input.read_index += token_length;
    if (token.kind == TOK_COLLATE_OPEN || token.kind == TOK_EQUIV_OPEN || token.kind == TOK_CLASS_OPEN)
        return read_bracket_name(ctx, element, token.kind);
    // Elsewhere a dash is literal only right before the closing bracket: "[a-c-]" is accepted,
    // while "[a-c-e]" fails at the second dash.
    if (token.kind == TOK_RANGE_DASH && !accept_hyphen) {
        automaton_node next;
        pattern_peek_bracket_token(next, input, syntax);
        if (next.kind != TOK_BRACKET_CLOSE)
            return REG_ERANGE;
    }
    element.kind = ELEM_BYTE;
    element.byte = token.operand.byte;
    return PATTERN_OK;
}

// The code of a range end, or WEOF when it has none.
wint_t range_value(const parse_context& ctx, const bracket_element& element)
{
    if (element.kind == ELEM_WIDE)
        return element.wide;
    // A collating name has been checked by add_range to hold at most one byte, so its first byte
    // stands for it.
    unsigned char b = element.kind == ELEM_COLLATE ? static_cast<unsigned char>(element.name[0]) : element.byte;
    // Ranges in a multibyte locale compare wide character codes, so the byte is converted; one
    // that is no character by itself gives WEOF, which add_range rejects.
    if (ctx.dfa.multibyte())
        return std::btowc(b);
    return b;
}

int add_range(parse_context& ctx, byte_set& bytes, bracket_set& chars, const bracket_element& first,
              const bracket_element& last, std::uint64_t syntax)
{
    for (const bracket_element* e : {&first, &last}) {
        if (e->kind == ELEM_EQUIV || e->kind == ELEM_CLASS)
            return REG_ERANGE;
        if (e->kind == ELEM_COLLATE && std::strlen(e->name) > 1)
            return REG_ECOLLATE;
    }
    wint_t start = range_value(ctx, first);
    wint_t end = range_value(ctx, last);
    if (start == WEOF || end == WEOF)
        return REG_ECOLLATE;
    // Without this syntax bit a reversed range such as "z-a" is no error and adds no byte, since
    // the loop below finds none between its ends.
    if (has(syntax, SYN_EMPTY_RANGE_INVALID) && end < start)
        return REG_ERANGE;
    // In UTF-8 a range below 0x80 holds single-byte characters only, which
    // the byte set covers.
    const bool single_bytes_only = ctx.dfa.is_utf8 && end < 0x80;
    if (ctx.dfa.multibyte() && !single_bytes_only) {
        chars.range_starts.push_back(start);
        chars.range_ends.push_back(end);
    }
    // In a multibyte locale this may add bytes that are no characters by themselves. A UTF-8 range
    // from 0x61 to 0xE9 sets all those bytes here, and pattern_parse_bracket later cuts them down
    // to 0x61 to 0x7F; the rest of the range is matched through the bracket set.
    for (wint_t b = 0; b < 256; ++b)
        if (start <= b && b <= end)
            bytes.add(static_cast<unsigned>(b));
    return PATTERN_OK;
}

int add_element(parse_context& ctx, byte_set& bytes, bracket_set& chars, const bracket_element& element,
                std::uint64_t syntax)
{
    switch (element.kind) {
    case ELEM_BYTE:
        bytes.add(element.byte);
        return PATTERN_OK;
    case ELEM_WIDE:
        chars.chars.push_back(element.wide);
        return PATTERN_OK;
    case ELEM_EQUIV:
    case ELEM_COLLATE:
        // Only names of one byte are supported, so an empty name and symbolic names like "hyphen"
        // are both refused.
        if (std::strlen(element.name) != 1)
            return REG_ECOLLATE;
        bytes.add(static_cast<unsigned char>(element.name[0]));
        return PATTERN_OK;
    case ELEM_CLASS:
        return pattern_build_class_set(ctx.input.translation, bytes, chars, element.name, syntax);
    }
    return REG_BADPAT;
}

// The kind must agree with the operand's real type, because the cast back from void* is chosen by
// it alone.
parse_tree_node* set_leaf(parse_context& ctx, unsigned kind, void* operand)
{
    automaton_node token = make_token(kind);
    if (kind == TOK_BYTE_SET)
        token.operand.bytes = static_cast<byte_set*>(operand);
    else
        token.operand.chars = static_cast<bracket_set*>(operand);
    return parse_tree_new_node(ctx.pool, nullptr, nullptr, token);
}

// Null by itself does not mean failure, since an empty pattern also gives a null tree; callers
// have to look at ctx.error.
parse_tree_node* fail(parse_context& ctx, int code)
{
    ctx.error = code;
    return nullptr;
}

// The leaf or leaves for a finished byte set and character set.
parse_tree_node* finish_sets(parse_context& ctx, byte_set* bytes, bracket_set* chars, bool need_chars)
{
    // Nothing but single bytes can match, so one leaf is enough and the bracket set is given back.
    if (!need_chars) {
        release_bracket_set(ctx.dfa, chars);
        return set_leaf(ctx, TOK_BYTE_SET, bytes);
    }
    ctx.dfa.has_multibyte_node = true;
    parse_tree_node* wide = set_leaf(ctx, TOK_CHAR_SET, chars);
    if (bytes->empty())
        return wide;
    // Both parts can match, so they become two branches of an alternation: single-byte characters
    // on the left, the bracket set on the right.
    parse_tree_node* narrow = set_leaf(ctx, TOK_BYTE_SET, bytes);
    return parse_tree_new_node(ctx.pool, narrow, wide, make_token(TOK_ALT));
}

}  // namespace

// Starts with the read index just after the opening bracket and leaves it just after the closing
// one. Each round parses one element or range into the byte set and the bracket set, with token
// always holding the next unconsumed token and length its size. On error the sets stay in the
// automaton's stores and are freed with it.
parse_tree_node* pattern_parse_bracket(parse_context& ctx, automaton_node& token, std::uint64_t syntax)
{
    pattern_input& input = ctx.input;
    pattern_automaton& dfa = ctx.dfa;
    byte_set* bytes = new_byte_set(dfa);
    bracket_set* chars = new_bracket_set(dfa);

    std::int64_t length = pattern_peek_bracket_token(token, input, syntax);
    if (token.kind == TOK_END)
        return fail(ctx, REG_BADPAT);
    if (token.kind == TOK_BRACKET_NEGATE) {
        chars->negated = true;
        // The newline is added before the inversion below, which then removes it: "[^a]" collects
        // "a" and newline, and ends up matching neither.
        if (has(syntax, SYN_NEGATED_NO_NEWLINE))
            bytes->add('\n');
        input.read_index += length;
        length = pattern_peek_bracket_token(token, input, syntax);
        if (token.kind == TOK_END)
            return fail(ctx, REG_BADPAT);
    }
    // A closing bracket in first place is an ordinary character, so "[]a]" matches "]" or "a".
    if (token.kind == TOK_BRACKET_CLOSE)
        token.kind = TOK_BYTE;

    bool first_round = true;
    for (;;) {
        bracket_element start;
        int err = parse_element(ctx, start, token, length, syntax, first_round);
        if (err)
            return fail(ctx, err);
        first_round = false;
        length = pattern_peek_bracket_token(token, input, syntax);
        bool is_range = false;
        automaton_node end_token;
        std::int64_t end_length = 0;
        // Equivalence and character classes cannot begin a range. In "[[:digit:]-z]" the dash is
        // left for the next round, where parse_element rejects it.
        if (start.kind != ELEM_EQUIV && start.kind != ELEM_CLASS) {
            if (token.kind == TOK_END)
                return fail(ctx, REG_EBRACK);
            if (token.kind == TOK_RANGE_DASH) {
                input.read_index += length;
                end_length = pattern_peek_bracket_token(end_token, input, syntax);
                if (end_token.kind == TOK_END)
                    return fail(ctx, REG_EBRACK);
                if (end_token.kind == TOK_BRACKET_CLOSE) {
                    // The dash was the last element, as in "[a-]". Stepping back and retyping it
                    // lets this round add "a" and the next one read the dash as a plain byte;
                    // length still holds the dash's size for that.
                    input.read_index -= length;
                    token.kind = TOK_BYTE;
                } else {
                    is_range = true;
                }
            }
        }
        if (is_range) {
            bracket_element end;
            // The end may itself be a dash, hence the true.
            err = parse_element(ctx, end, end_token, end_length, syntax, true);
            if (!err)
                err = add_range(ctx, *bytes, *chars, start, end, syntax);
            if (err)
                return fail(ctx, err);
            length = pattern_peek_bracket_token(token, input, syntax);
        } else {
            err = add_element(ctx, *bytes, *chars, start, syntax);
            if (err)
                return fail(ctx, err);
        }
        if (token.kind == TOK_END)
            return fail(ctx, REG_EBRACK);
        if (token.kind == TOK_BRACKET_CLOSE) {
            input.read_index += length;
            break;
        }
    }

    // The inversion has to come before the intersection. In UTF-8 "[^a]" first gains all bytes
    // from 0x80 up, and the intersection takes them out again; in the other order they would
    // remain, and parts of longer characters would match.
    if (chars->negated)
        bytes->invert();
    if (dfa.multibyte())
        bytes->intersect(dfa.single_byte_chars);
    // Classes are recorded in every locale, so they count only in a multibyte one, where longer
    // characters may belong to them. A negated set needs the wide part there even with nothing
    // listed, as "[^a]" also matches longer characters.
    const bool need_chars = !chars->chars.empty() || !chars->range_starts.empty() ||
                            (dfa.multibyte() && (!chars->classes.empty() || chars->negated));
    return finish_sets(ctx, bytes, chars, need_chars);
}

// Adds the members of a named class to the byte set and records the class for wide characters.
// Existing members are kept, so several classes in one bracket add up.
int pattern_build_class_set(const unsigned char* translation, byte_set& bytes, bracket_set& chars, const char* name,
                            std::uint64_t syntax)
{
    // Without regard to case both classes have to cover all letters, so "[[:upper:]]" becomes
    // "[[:alpha:]]".
    if (has(syntax, SYN_IGNORE_CASE) && (std::strcmp(name, "upper") == 0 || std::strcmp(name, "lower") == 0))
        name = "alpha";
    int (*test)(int) = nullptr;
    static const struct {
        const char* name;
        int (*test)(int);
    } classes[] = {
        {"alnum", isalnum}, {"cntrl", iscntrl}, {"lower", islower}, {"space", isspace},
        {"alpha", isalpha}, {"digit", isdigit}, {"print", isprint}, {"upper", isupper},
        {"blank", isblank}, {"graph", isgraph}, {"punct", ispunct}, {"xdigit", isxdigit},
    };
    for (const auto& entry : classes)
        if (std::strcmp(entry.name, name) == 0)
            test = entry.test;
    if (!test)
        return REG_ECTYPE;
    chars.classes.push_back(std::wctype(name));
    // These five follow the C library and so the current locale, also for bytes above 127. The
    // others use the fixed ASCII ranges below, whatever the locale.
    const bool by_library = std::strcmp(name, "alnum") == 0 || std::strcmp(name, "cntrl") == 0 ||
                            std::strcmp(name, "blank") == 0 || std::strcmp(name, "punct") == 0 ||
                            std::strcmp(name, "xdigit") == 0;
    for (unsigned b = 0; b < 256; ++b) {
        bool member;
        if (by_library) {
            member = test(static_cast<int>(b)) != 0;
        } else if (std::strcmp(name, "lower") == 0) {
            member = b >= 'a' && b <= 'z';
        } else if (std::strcmp(name, "upper") == 0) {
            member = b >= 'A' && b <= 'Z';
        } else if (std::strcmp(name, "alpha") == 0) {
            member = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
        } else if (std::strcmp(name, "digit") == 0) {
            member = b >= '0' && b <= '9';
        } else if (std::strcmp(name, "space") == 0) {
            member = (b >= 9 && b <= 13) || b == 32;
        } else if (std::strcmp(name, "print") == 0) {
            member = b >= 32 && b <= 126;
        } else {
            member = b >= 33 && b <= 126;  // graph
        }
        // The translated byte is stored, to agree with a subject that went through the same table.
        if (member)
            bytes.add(translation ? translation[b] : b);
    }
    return PATTERN_OK;
}

// Builds the leaves for a class plus the characters in extra: "alnum" with "_" gives letters,
// digits and underscore. Syntax 0 is passed, so case folding does not change the name. The extra
// characters go only into the byte set and must be single bytes; extra may be empty but not null.
parse_tree_node* pattern_build_class_escape(parse_context& ctx, const char* name, const char* extra, bool negated)
{
    pattern_automaton& dfa = ctx.dfa;
    byte_set* bytes = new_byte_set(dfa);
    bracket_set* chars = new_bracket_set(dfa);
    chars->negated = negated;
    int err = pattern_build_class_set(ctx.input.translation, *bytes, *chars, name, 0);
    if (err)
        return fail(ctx, err);
    for (const char* p = extra; *p; ++p)
        bytes->add(static_cast<unsigned char>(*p));
    if (negated)
        bytes->invert();
    if (!dfa.multibyte()) {
        release_bracket_set(dfa, chars);
        return set_leaf(ctx, TOK_BYTE_SET, bytes);
    }
    // As for brackets, this follows the inversion, so bytes that are no characters by themselves
    // drop out.
    bytes->intersect(dfa.single_byte_chars);
    dfa.has_multibyte_node = true;
    parse_tree_node* narrow = set_leaf(ctx, TOK_BYTE_SET, bytes);
    parse_tree_node* wide = set_leaf(ctx, TOK_CHAR_SET, chars);
    return parse_tree_new_node(ctx.pool, narrow, wide, make_token(TOK_ALT));
}

// Needs is_utf8 and ascii_incompatible, so set_up_locale must have run before. ASCII bytes are
// decided by fixed ranges unless the locale maps them differently. Higher bytes are never word
// characters in UTF-8, where each is only a part of a longer character; in other locales the C
// library decides.
void pattern_fill_word_chars(pattern_automaton& dfa)
{
    for (unsigned b = 0; b < 256; ++b) {
        bool word;
        if (dfa.ascii_incompatible)
            word = b == '_' || std::isalnum(static_cast<int>(b));
        else if (b < 128)
            word = b == '_' || (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
        else
            word = !dfa.is_utf8 && std::isalnum(static_cast<int>(b));
        if (word)
            dfa.word_chars.add(b);
    }
}
