// The compiler from pattern text to the byte program.
#include "bracket_expression.h"
#include "program_builder.h"
#include "regex_engine.h"

#include <algorithm>
#include <cctype>
#include <new>
#include <utility>
#include <vector>

namespace {

// A group's number is stored in a one-byte operand, so groups from 256 on are counted and tracked
// for nesting but emit no start or end instruction.
constexpr std::uint64_t highest_group_with_code = 255;
// Largest count a signed 16-bit field holds. It also stands in for a missing upper bound, so
// `{2,}` compiles as `{2,32767}`.
constexpr int largest_interval_bound = 32767;
constexpr std::int64_t none = -1;

// State of the enclosing level, saved when a group opens and restored when it closes. The offsets
// stay valid meanwhile, because insertions inside the group happen at or after its start.
struct open_group {
    std::int64_t alternative_start;
    std::int64_t pending_jump;
    std::int64_t group_start;
    std::uint64_t number;
};

// Kind of a handled token, kept just finely enough to tell whether a `^` stands at the start of a
// group or alternative.
enum class token {
    none,
    open_group,
    alternation,
    other
};

// Translates the pattern in one pass from left to right, emitting code as it reads. Operators that
// follow their operand (`*`, `{}`, `|`) are applied by inserting instructions in front of code
// already emitted, which is why the start offsets below must be kept exact. Handlers return 0 or a
// REG_ code, and the first error ends the compile.
class pattern_compiler {
public:
    pattern_compiler(const unsigned char* bytes, std::size_t length, std::uint64_t syntax, regex_pattern& pattern)
        : begin_(bytes), p_(bytes), end_(bytes + length), byte_map_(pattern.byte_map), syntax_(syntax),
          pattern_(pattern), program_(pattern)
    {
        groups_.reserve(32);
    }

    int run();

private:
    bool has(std::uint64_t bit) const { return (syntax_ & bit) != 0; }
    unsigned char translated(unsigned char c) const { return byte_map_ != nullptr ? byte_map_[c] : c; }
    // The translated byte `ahead` positions on, or -1 past the end.
    int peek(std::size_t ahead = 0) const { return p_ + ahead < end_ ? translated(p_[ahead]) : -1; }

    int token_at_byte(unsigned char c);
    int escaped(unsigned char raw);
    int literal(unsigned char c);
    int emit_simple(regex_opcode op);
    int emit_item(std::initializer_list<unsigned char> bytes);
    int repetition(unsigned char op);
    int interval();
    int bracket();
    int open_group_here();
    int close_group_here();
    int alternation();
    int back_reference(unsigned char digit);

    bool line_start_here() const;
    bool line_end_here() const;
    bool next_starts_repetition() const;
    // Length of the repetition operator at the cursor (0 if none) and its character.
    std::size_t repetition_operator_at(unsigned char* op) const;
    bool group_is_open(std::uint64_t number) const;
    void read_bound(int* bound);
    int literal_brace(const unsigned char* after_brace);

    const unsigned char* begin_;
    const unsigned char* p_;
    const unsigned char* end_;
    const unsigned char* byte_map_;
    std::uint64_t syntax_;
    regex_pattern& pattern_;
    program_builder program_;
    // One entry for each group still open, innermost last; anything left at the end of the pattern
    // is an unclosed parenthesis.
    std::vector<open_group> groups_;

    // Where the current alternative begins, and so where a following `|` inserts its push. It lies
    // after the group's start instruction, keeping that instruction outside the alternatives.
    std::int64_t alternative_start_ = 0;
    // Offset of the reserved jump that ends the previous alternative, waiting for its target;
    // `none` while in the first alternative.
    std::int64_t pending_jump_ = none;
    // Start of the code a repetition would apply to; `none` where there is no operand, as at the
    // start of the pattern, a group or an alternative.
    std::int64_t last_start_ = none;
    std::int64_t pending_exact_ = none;  // the count byte of the run being extended
    std::int64_t previous_exact_ = none;
    std::uint64_t group_number_ = 0;
    // While a token is handled, `before_` is the kind of the token ahead of it, and `previous_` is
    // `other` unless the handler overrides it for the next round.
    token previous_ = token::none;
    token before_ = token::none;
};

int pattern_compiler::run()
{
    pattern_.syntax_bits = syntax_;
    pattern_.first_byte_map_valid = 0;
    pattern_.not_at_line_start = 0;
    pattern_.not_at_line_end = 0;
    pattern_.automaton_used = 0;
    pattern_.re_nsub = 0;
    regex_word_table();
    if (const int error = program_.start())
        return error;

    while (p_ != end_) {
        before_ = std::exchange(previous_, token::other);
        // Clearing the pending run for each token means a literal can extend a run only if the
        // token directly before it was a literal too.
        previous_exact_ = std::exchange(pending_exact_, none);
        const unsigned char c = translated(*p_++);
        if (const int error = token_at_byte(c))
            return error;
    }
    // The last alternative needs no jump of its own, but the one before it must skip over it to
    // the end of the program.
    if (pending_jump_ != none)
        if (const int error = program_.store_jump(pending_jump_, op_jump_past_alternative, program_.size()))
            return error;
    if (!groups_.empty())
        return REG_EPAREN;
    if (has(regex_syntax::first_match_only))
        if (const int error = program_.append({op_succeed}))
            return error;
    program_.finish();
    return 0;
}

// `c` is already translated, so operators are recognised after mapping. A character whose operator
// meaning is off in this syntax becomes a literal.
int pattern_compiler::token_at_byte(unsigned char c)
{
    switch (c) {
    case '^':
        return line_start_here() ? emit_simple(op_line_start) : literal(c);
    case '$':
        return line_end_here() ? emit_simple(op_line_end) : literal(c);
    case '+':
    case '?':
        if (has(regex_syntax::plus_question_need_backslash) || has(regex_syntax::limited_operators))
            return literal(c);
        return repetition(c);
    case '*':
        return repetition(c);
    case '.':
        return emit_item({op_any});
    case '[':
        return bracket();
    case '(':
        return has(regex_syntax::plain_parens) ? open_group_here() : literal(c);
    case ')':
        return has(regex_syntax::plain_parens) ? close_group_here() : literal(c);
    case '\n':
        if (has(regex_syntax::newline_alternates) && !has(regex_syntax::limited_operators))
            return alternation();
        return literal(c);
    case '|':
        if (has(regex_syntax::plain_bar) && !has(regex_syntax::limited_operators))
            return alternation();
        return literal(c);
    case '{':
        if (has(regex_syntax::intervals) && has(regex_syntax::plain_braces))
            return interval();
        return literal(c);
    case '\\':
        // A backslash as the last byte has nothing to escape.
        if (p_ == end_)
            return REG_EESCAPE;
        return escaped(*p_++);
    default:
        return literal(c);
    }
}

// The byte after a backslash, untranslated, decides what it is.
int pattern_compiler::escaped(unsigned char raw)
{
    const bool extensions = !has(regex_syntax::no_extension_operators);
    switch (raw) {
    case '(':
        return has(regex_syntax::plain_parens) ? literal(translated(raw)) : open_group_here();
    case ')':
        return has(regex_syntax::plain_parens) ? literal(translated(raw)) : close_group_here();
    case '|':
        if (!has(regex_syntax::plain_bar) && !has(regex_syntax::limited_operators))
            return alternation();
        break;
    case '{':
        if (has(regex_syntax::intervals) && !has(regex_syntax::plain_braces))
            return interval();
        break;
    case '+':
    case '?':
        if (has(regex_syntax::plus_question_need_backslash))
            return repetition(raw);
        break;
    case 'w':
        if (extensions)
            return emit_item({op_word_char});
        break;
    case 'W':
        if (extensions)
            return emit_item({op_not_word_char});
        break;
    case '<':
        if (extensions)
            return emit_simple(op_word_start);
        break;
    case '>':
        if (extensions)
            return emit_simple(op_word_end);
        break;
    case 'b':
        if (extensions)
            return emit_simple(op_word_boundary);
        break;
    case 'B':
        if (extensions)
            return emit_simple(op_not_word_boundary);
        break;
    case '`':
        if (extensions)
            return emit_simple(op_buffer_start);
        break;
    case '\'':
        if (extensions)
            return emit_simple(op_buffer_end);
        break;
    default:
        if (raw >= '1' && raw <= '9' && !has(regex_syntax::no_back_references))
            return back_reference(raw);
        break;
    }
    // Escapes that are unknown or switched off by the syntax stand for the byte itself.
    return literal(translated(raw));
}

bool pattern_compiler::line_start_here() const
{
    // The cursor is already past the `^`, hence the `- 1`.
    return p_ - 1 == begin_ || has(regex_syntax::anchors_anywhere) || before_ == token::open_group ||
           before_ == token::alternation;
}

// Decides by lookahead whether `$` is an anchor: at the end of the pattern, or before a closing
// parenthesis or bar in the spelling this syntax uses. In `a$b` it is a literal unless anchors are
// allowed anywhere.
bool pattern_compiler::line_end_here() const
{
    if (p_ == end_ || has(regex_syntax::anchors_anywhere))
        return true;
    const bool plain_parens = has(regex_syntax::plain_parens);
    const bool plain_bar = has(regex_syntax::plain_bar);
    if (plain_parens ? peek() == ')' : peek() == '\\' && peek(1) == ')')
        return true;
    return plain_bar ? peek() == '|' : peek() == '\\' && peek(1) == '|';
}

// Errs towards true: `^` counts, and so do `+` and `?` under limited operators. A needless true
// merely splits a literal run in two, which costs two bytes and matches the same text.
bool pattern_compiler::next_starts_repetition() const
{
    const int c = peek();
    if (c == '*' || c == '^')
        return true;
    if (has(regex_syntax::plus_question_need_backslash)) {
        if (c == '\\' && (peek(1) == '+' || peek(1) == '?'))
            return true;
    } else if (c == '+' || c == '?') {
        return true;
    }
    if (!has(regex_syntax::intervals))
        return false;
    return has(regex_syntax::plain_braces) ? c == '{' : c == '\\' && peek(1) == '{';
}

int pattern_compiler::literal(unsigned char c)
{
    // `run` indexes the count byte, with the literal bytes right behind it. The run can grow only
    // while it still ends the program and its one-byte count is below 255. The last literal before
    // a repetition gets an instruction of its own, so the operator binds to that byte alone:
    // `abc*` gives exact "ab" at 0 and exact "c" at 4, and the star applies from 4.
    const std::int64_t run = previous_exact_;
    const bool extends =
        run != none && run + 1 + program_[run] == program_.size() && program_[run] < 255 && !next_starts_repetition();
    if (extends) {
        if (const int error = program_.append({c}))
            return error;
        ++program_[run];
        pending_exact_ = run;
        return 0;
    }
    last_start_ = program_.size();
    if (const int error = program_.append({op_exact, 1, c}))
        return error;
    pending_exact_ = last_start_ + 1;
    return 0;
}

// A zero-width instruction: the last start stays as it was.
int pattern_compiler::emit_simple(regex_opcode op) { return program_.append({op}); }

// A one-byte matching instruction: a repetition after it applies to it.
int pattern_compiler::emit_item(std::initializer_list<unsigned char> bytes)
{
    last_start_ = program_.size();
    return program_.append(bytes);
}

// Leaves `*op` untouched when it returns 0. An escaped operator is compared untranslated, as in
// escaped(), and takes two bytes.
std::size_t pattern_compiler::repetition_operator_at(unsigned char* op) const
{
    const int c = peek();
    if (c == '*') {
        *op = '*';
        return 1;
    }
    if (has(regex_syntax::plus_question_need_backslash)) {
        if (c == '\\' && p_ + 1 < end_ && (p_[1] == '+' || p_[1] == '?')) {
            *op = p_[1];
            return 2;
        }
        return 0;
    }
    if ((c == '+' || c == '?') && !has(regex_syntax::limited_operators)) {
        *op = static_cast<unsigned char>(c);
        return 1;
    }
    return 0;
}

// Wraps the code from `last_start_` to the end in a loop or an optional part. For `a*` the result
// is push at 0, exact at 3 and a jump at 6 back to 0, with the push resuming at 9. `last_start_`
// is left in place, so a later interval covers the whole construct.
int pattern_compiler::repetition(unsigned char op)
{
    // Without an operand the operator is an error, a literal, or, where operators may stand
    // anywhere, read and dropped further down.
    if (last_start_ == none) {
        if (has(regex_syntax::misplaced_operator_error))
            return REG_BADRPT;
        if (!has(regex_syntax::operators_anywhere))
            return literal(op);
    }
    bool zero_allowed = false;
    bool many_allowed = false;
    // Stacked operators collapse into one: `a+?` allows many through `+` and zero through `?`, so
    // it compiles like `a*`.
    for (;;) {
        zero_allowed |= op != '+';
        many_allowed |= op != '?';
        const std::size_t length = repetition_operator_at(&op);
        if (length == 0)
            break;
        p_ += length;
    }
    if (last_start_ == none)
        return 0;

    // Special case for a starred dot that stops at newlines and is followed by one. Its loop jumps
    // back to the dot itself instead of to the push in front of it.
    const bool keep_position = many_allowed && zero_allowed && program_[last_start_] == op_any && peek() == '\n' &&
                               !has(regex_syntax::dot_matches_newline);
    if (many_allowed) {
        // Targets before the insertions below; both ends of the jump move with them.
        const int error = keep_position ? program_.append_jump(op_jump, last_start_)
                                        : program_.append_jump(op_maybe_pop_jump, last_start_ - jump_size);
        if (error)
            return error;
    }
    // The insertion moves the end of the code by one jump, so the resume point is the current size
    // plus `jump_size`.
    const regex_opcode push = keep_position ? op_push_failure_keep_position : op_push_failure;
    if (const int error = program_.insert_jump(push, last_start_, program_.size() + jump_size))
        return error;
    // For a plain `+` the first pass must not be skippable, so a jump in front steps over the
    // push. `a+` becomes this jump at 0 going to 6, push at 3, exact at 6, and the loop jump at 9
    // back to 3.
    if (!zero_allowed)
        return program_.insert_jump(op_dummy_failure_jump, last_start_, last_start_ + 2 * jump_size);
    return 0;
}

// Leaves `*bound` at -1 when there are no digits. Accumulation stops once the value passes the
// limit, so it peaks at 327679 and can't overflow, while the remaining digits are still consumed.
void pattern_compiler::read_bound(int* bound)
{
    while (p_ != end_ && std::isdigit(translated(*p_))) {
        if (*bound < 0)
            *bound = 0;
        if (*bound <= largest_interval_bound)
            *bound = *bound * 10 + (translated(*p_) - '0');
        ++p_;
    }
}

// Rewinds to just after the brace, so the would-be bounds are read again as ordinary pattern text.
// The cursor must move first, because literal() looks at what follows it.
int pattern_compiler::literal_brace(const unsigned char* after_brace)
{
    p_ = after_brace;
    return literal(translated('{'));
}

// Parses `{n}`, `{n,}` or `{n,m}` and wraps the last operand in counters. A missing lower bound,
// as in `{,5}`, is invalid.
int pattern_compiler::interval()
{
    const unsigned char* after_brace = p_;
    int lower = -1;
    int upper = -1;
    read_bound(&lower);
    if (peek() == ',') {
        ++p_;
        read_bound(&upper);
        if (upper < 0)
            upper = largest_interval_bound;
    } else {
        upper = lower;
    }
    bool closed = false;
    if (has(regex_syntax::plain_braces)) {
        closed = peek() == '}';
        p_ += closed ? 1 : 0;
    } else {
        closed = peek() == '\\' && peek(1) == '}';
        p_ += closed ? 2 : 0;
    }
    if (lower < 0 || upper < lower || !closed) {
        if (has(regex_syntax::invalid_interval_literal))
            return literal_brace(after_brace);
        // The cursor stays put when no closing brace is found, so being at the end means the text
        // ran out, and anything else is malformed content.
        return p_ == end_ ? REG_EBRACE : REG_BADBR;
    }
    if (upper > largest_interval_bound)
        return REG_BADBR;
    if (last_start_ == none) {
        if (has(regex_syntax::misplaced_operator_error) && !has(regex_syntax::invalid_interval_literal))
            return REG_BADRPT;
        if (!has(regex_syntax::operators_anywhere))
            return literal_brace(after_brace);
        // Where operators may stand anywhere, the interval applies to an empty body at the end of
        // the program.
        last_start_ = program_.size();
    }

    const std::int64_t start = last_start_;
    // Zero repetitions keep the operand's code but jump over it: `a{0}` is a jump at 0 to 6 with
    // the exact at 3.
    if (upper == 0)
        return program_.insert_jump(op_jump, start, program_.size() + jump_size);

    // set_count (for the count_jump), set_count (for the count_down),
    // count_down, the repeated thing, count_jump.
    const bool has_count_jump = upper > 1;
    // For `a{2,5}` with five-byte counters and a three-byte body, the sets sit at 0 and 5,
    // count_down at 10, the body at 15, count_jump at 18, and the loop ends at 23. With an upper
    // bound of 1 nothing loops back, so count_jump and its set are left out.
    const std::int64_t sets = has_count_jump ? 2 : 1;
    const std::int64_t count_down = start + sets * counter_size;
    const std::int64_t body_length = program_.size() - start;
    const std::int64_t count_jump = count_down + counter_size + body_length;
    const std::int64_t loop_end = count_jump + (has_count_jump ? counter_size : 0);

    unsigned char head[3 * counter_size] = {};
    unsigned char* at = head;
    int offset = 0;
    // Offsets are worked out for the final layout, before any bytes move. A set_count targets the
    // count field, three bytes into its counter: 21 and 13 in the example, with counts 4 and 2.
    // The body's own jumps are relative and shift as a block, so they need no change.
    auto put_counter = [&](regex_opcode op, std::int64_t where, std::int64_t target, int count) {
        if (const int error = program_builder::jump_offset(where, target, &offset))
            return error;
        at[0] = op;
        write_int16(at + 1, offset);
        write_int16(at + 3, count);
        at += counter_size;
        return 0;
    };
    if (has_count_jump)
        if (const int error = put_counter(op_set_count, start, count_jump + jump_size, upper - 1))
            return error;
    if (const int error = put_counter(op_set_count, count_down - counter_size, count_down + jump_size, lower))
        return error;
    if (const int error = put_counter(op_count_down, count_down, loop_end, lower))
        return error;
    if (const int error = program_.insert(start, head, at - head))
        return error;
    if (!has_count_jump)
        return 0;
    if (const int error = program_builder::jump_offset(count_jump, count_down, &offset))
        return error;
    if (const int error = program_.append({op_count_jump, 0, 0, 0, 0}))
        return error;
    // The bytes are addressed only after the append, which may have moved the buffer.
    write_int16(&program_[count_jump + 1], offset);
    write_int16(&program_[count_jump + 3], upper - 1);
    return 0;
}

int pattern_compiler::bracket()
{
    bracket_expression set;
    if (const int error = compile_bracket_expression(&p_, end_, byte_map_, syntax_, &set))
        return error;
    // Trailing zero bytes of the bitmap are dropped and the length byte records how many remain;
    // if the last nonzero byte is at index 15, 16 are stored.
    int length = 32;
    while (length > 0 && set.bitmap[length - 1] == 0)
        --length;
    last_start_ = program_.size();
    if (const int error = program_.append({set.negated ? op_not_set : op_set, static_cast<unsigned char>(length)}))
        return error;
    for (int i = 0; i < length; ++i)
        if (const int error = program_.append({set.bitmap[i]}))
            return error;
    return 0;
}

// The saved `group_start` is the offset of the start instruction itself, so it must be taken
// before the append. The instruction's third byte is a placeholder for the nested group count,
// known only at the close.
int pattern_compiler::open_group_here()
{
    ++pattern_.re_nsub;
    ++group_number_;
    groups_.push_back({alternative_start_, pending_jump_, program_.size(), group_number_});
    if (group_number_ <= highest_group_with_code)
        if (const int error = program_.append({op_group_start, static_cast<unsigned char>(group_number_), 0}))
            return error;
    alternative_start_ = program_.size();
    pending_jump_ = none;
    last_start_ = none;
    previous_ = token::open_group;
    return 0;
}

int pattern_compiler::close_group_here()
{
    if (groups_.empty()) {
        if (has(regex_syntax::stray_close_paren_literal))
            return literal(translated(')'));
        return REG_ECLOSEPAREN;
    }
    // With several alternatives, the last one falls through into this one-byte instruction and the
    // earlier ones reach it through the pending jump, hence the target `size() - 1`.
    if (pending_jump_ != none) {
        if (const int error = program_.append({op_push_dummy_failure}))
            return error;
        if (const int error = program_.store_jump(pending_jump_, op_jump_past_alternative, program_.size() - 1))
            return error;
    }
    const open_group group = groups_.back();
    groups_.pop_back();
    alternative_start_ = group.alternative_start;
    pending_jump_ = group.pending_jump;
    // A repetition after the parenthesis now covers the whole group, start instruction included.
    last_start_ = group.group_start;
    if (group.number > highest_group_with_code)
        return 0;
    // More than 255 nested groups saturate: every group with code is covered.
    const auto nested = static_cast<unsigned char>(std::min<std::uint64_t>(group_number_ - group.number, 255));
    program_[group.group_start + 2] = nested;
    return program_.append({op_group_end, static_cast<unsigned char>(group.number), nested});
}

// For `a|b` the code is push at 0 resuming at 9, exact "a" at 3, a jump at 6 and exact "b" at 9.
// The jump's target is set at the next bar, the closing parenthesis or the end of the pattern.
int pattern_compiler::alternation()
{
    // The push at the alternative's start resumes after the jump reserved below.
    if (const int error = program_.insert_jump(op_push_failure, alternative_start_, program_.size() + 2 * jump_size))
        return error;
    // The previous alternative's jump is aimed at the spot where the new one is about to be
    // reserved, so the jumps form a chain: in `a|b|c`, 6 goes to 15 and 15 goes to 21.
    if (pending_jump_ != none)
        if (const int error = program_.store_jump(pending_jump_, op_jump_past_alternative, program_.size()))
            return error;
    pending_jump_ = program_.size();
    if (const int error = program_.reserve_jump())
        return error;
    alternative_start_ = program_.size();
    last_start_ = none;
    previous_ = token::alternation;
    return 0;
}

bool pattern_compiler::group_is_open(std::uint64_t number) const
{
    return std::any_of(groups_.begin(), groups_.end(), [number](const open_group& g) { return g.number == number; });
}

// A number above the groups opened so far is an error. A reference inside its own open group can't
// refer to finished text, so `(a\1)` takes the digit as a literal 1.
int pattern_compiler::back_reference(unsigned char digit)
{
    const std::uint64_t number = digit - '0';
    if (number > group_number_)
        return REG_ESUBREG;
    if (group_is_open(number))
        return literal(translated(digit));
    return emit_item({op_backref, static_cast<unsigned char>(number)});
}

}  // namespace

// The program builder reports failed allocations by code, but the stack of open groups can throw,
// so the exception becomes REG_ESPACE here. After a failure `automaton_used` is 0, while the
// buffer stays with the pattern for its owner to free.
int regex_compile_program(const unsigned char* bytes, std::size_t length, std::uint64_t syntax, regex_pattern* pattern)
{
    try {
        pattern_compiler compiler(bytes, length, syntax, *pattern);
        const int error = compiler.run();
        if (error != 0)
            pattern->automaton_used = 0;
        return error;
    } catch (const std::bad_alloc&) {
        pattern->automaton_used = 0;
        return REG_ESPACE;
    }
}
