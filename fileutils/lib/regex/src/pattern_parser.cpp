/*
 * Recursive-descent parser that turns the tokens of a converted pattern into a binary parse tree:
 * alternatives are made of branches, branches of expressions, and an expression is an operand with
 * its repetitions; a group starts again at the alternatives, one level deeper. The one `token`
 * passed by reference is the lookahead: an expression is entered with its first token already
 * fetched and leaves the token that follows it. Null stands both for an empty part and for
 * failure, so callers test ctx.error after each call. Counted repetitions are unrolled into copies
 * of the operand's tree, and group and back-reference facts are recorded in ctx.dfa on the way.
 */
#include "pattern_parser.h"

#include "fileutils/pattern.h"
#include "pattern_tokens.h"

#include <cctype>
#include <vector>

namespace {

bool has(std::uint64_t syntax, std::uint64_t bit) { return (syntax & bit) != 0; }

// No digit was read, as before the comma of {,5}. The value equals UNBOUNDED, so parse_repetition
// turns it into 0 for a lower bound before anything compares it.
constexpr std::int64_t COUNT_ABSENT = -1;
constexpr std::int64_t COUNT_INVALID = -2;
constexpr std::int64_t UNBOUNDED = -1;

// Overwrites an error set earlier, so callers must return as soon as ctx.error is set or the first
// code is lost.
parse_tree_node* fail(parse_context& ctx, int code)
{
    ctx.error = code;
    return nullptr;
}

parse_tree_node* leaf(parse_context& ctx, const automaton_node& token)
{
    return parse_tree_new_node(ctx.pool, nullptr, nullptr, token);
}

parse_tree_node* join(parse_context& ctx, parse_tree_node* left, parse_tree_node* right, unsigned kind)
{
    return parse_tree_new_node(ctx.pool, left, right, make_token(kind));
}

bool is_repetition(const automaton_node& token)
{
    return token.kind == TOK_STAR || token.kind == TOK_PLUS || token.kind == TOK_QUESTION ||
           token.kind == TOK_INTERVAL_OPEN;
}

// A literal byte token for an operator that stands for itself.
automaton_node literal_of(const automaton_node& token)
{
    // Relies on the operator token still holding its source byte in operand.byte.
    automaton_node literal = make_token(TOK_BYTE);
    literal.operand.byte = token.operand.byte;
    literal.word_char = token.operand.byte == '_' || std::isalnum(token.operand.byte);
    return literal;
}

bool is_comma(const automaton_node& token) { return token.kind == TOK_BYTE && token.operand.byte == ','; }

// Reads an interval count up to "," or the closing token.
std::int64_t read_count(parse_context& ctx, automaton_node& token, std::uint64_t syntax)
{
    std::int64_t value = COUNT_ABSENT;
    for (;;) {
        // Fetches before it looks, so the caller passes the opening token or the comma as the
        // current one.
        pattern_fetch_token(token, ctx.input, syntax);
        if (token.kind == TOK_END)
            return COUNT_INVALID;
        if (token.kind == TOK_INTERVAL_CLOSE || is_comma(token))
            return value;
        // After a bad character the rest is still read up to the comma or closing token, so that
        // the caller can tell a malformed interval from one cut off by the end of the pattern.
        if (value == COUNT_INVALID)
            continue;
        if (token.kind != TOK_BYTE || !std::isdigit(token.operand.byte)) {
            value = COUNT_INVALID;
            continue;
        }
        std::int64_t digit = token.operand.byte - '0';
        // The first digit replaces the marker -1 instead of being added to it: "12" goes from -1
        // to 1 to 12.
        value = value == COUNT_ABSENT ? digit : value * 10 + digit;
        // Clamped after each digit, so a long run of digits cannot overflow and still compares as
        // above the limit.
        if (value > PATTERN_DUP_MAX + 1)
            value = PATTERN_DUP_MAX + 1;
    }
}

// Marks the groups an optional part repeats: those not inside another group
// of it. The part may itself be a repetition of a group ("(a*)++").
void mark_optional_groups(parse_tree_node* root)
{
    // An explicit stack, because unrolled repetitions make long chains: recursion would go as deep
    // as the counts in the pattern.
    std::vector<parse_tree_node*> stack{root};
    while (!stack.empty()) {
        parse_tree_node* node = stack.back();
        stack.pop_back();
        if (node->token.kind == TOK_GROUP) {
            node->token.optional_group = 1;
            continue;
        }
        if (node->left)
            stack.push_back(node->left);
        if (node->right)
            stack.push_back(node->right);
    }
}

// Counts the root too and needs a non-null one; parse_repetition returns on an empty element
// before it gets here.
std::int64_t subtree_size(const parse_tree_node* root)
{
    std::int64_t size = 0;
    std::vector<const parse_tree_node*> stack{root};
    while (!stack.empty()) {
        const parse_tree_node* node = stack.back();
        stack.pop_back();
        ++size;
        if (node->left)
            stack.push_back(node->left);
        if (node->right)
            stack.push_back(node->right);
    }
    return size;
}

// Whether an expansion would certainly pass the size limits: checked before
// building it, so that a hopeless interval fails at once.
bool expansion_too_large(const parse_context& ctx, const parse_tree_node* element, std::int64_t start, std::int64_t end)
{
    // An unbounded repetition is built as `start` copies and one more under a star: e{2,} takes
    // three, e{2,5} takes five.
    const std::int64_t copies = end == UNBOUNDED ? start + 1 : end;
    // The nodes that join the copies are not counted, so the estimate is a lower bound and passing
    // this test does not prove that the tree will fit.
    const std::int64_t room = PATTERN_MAX_TREE_NODES - static_cast<std::int64_t>(ctx.pool.nodes.size());
    if (subtree_size(element) * copies > room)
        return true;
    // Each optional copy's closure reaches the ones after it.
    const std::int64_t optional = end == UNBOUNDED ? 0 : end - start;
    // For e{0,4} this is 4 * 3 / 2 = 6 entries. An unbounded repetition has a single starred copy
    // and counts as 0.
    return optional * (optional - 1) / 2 > PATTERN_MAX_CLOSURE_ENTRIES;
}

// Applies one repetition operator to an expression.
parse_tree_node* parse_repetition(parse_context& ctx, parse_tree_node* element, automaton_node& token,
                                  std::uint64_t syntax)
{
    // The starting bounds are those of "*"; each other operator changes the one in which it
    // differs.
    std::int64_t start = 0;
    std::int64_t end = UNBOUNDED;
    if (token.kind == TOK_PLUS) {
        start = 1;
    } else if (token.kind == TOK_QUESTION) {
        end = 1;
    } else if (token.kind == TOK_INTERVAL_OPEN) {
        // read_count overwrites the token, so the opening one and the position after it are kept
        // for the case where the interval turns out to be plain text.
        const automaton_node opening = token;
        const std::int64_t after_opening = ctx.input.read_index;
        start = read_count(ctx, token, syntax);
        if (start == COUNT_ABSENT) {
            if (!is_comma(token))
                return fail(ctx, REG_BADBR);
            // {,5} is read as {0,5}, while {} with neither count nor comma has just been refused.
            start = 0;
        }
        if (start != COUNT_INVALID) {
            if (token.kind == TOK_INTERVAL_CLOSE) {
                end = start;
            } else if (is_comma(token)) {
                end = read_count(ctx, token, syntax);
                if (end == COUNT_ABSENT)
                    end = UNBOUNDED;
            } else {
                end = COUNT_INVALID;
            }
        }
        if (start == COUNT_INVALID || end == COUNT_INVALID) {
            if (has(syntax, SYN_BAD_INTERVAL_LITERAL)) {
                // Rewinds so that the content is read again as ordinary tokens. The element goes
                // back unrepeated with a literal as lookahead, which ends the caller's loop: "a{x"
                // becomes "a", "{" and "x".
                ctx.input.read_index = after_opening;
                token = literal_of(opening);
                return element;
            }
            // With "a{1" the tokens ran out and the brace is unmatched; with "a{1x}" the content
            // is at fault.
            return fail(ctx, token.kind == TOK_END ? REG_EBRACE : REG_BADBR);
        }
        if ((end != UNBOUNDED && end < start) || token.kind != TOK_INTERVAL_CLOSE)
            return fail(ctx, REG_BADBR);
        // With no upper bound the lower one is the larger count, so {3,} is tested with 3. Testing
        // before the expansion also keeps the size estimate within small factors.
        if ((end == UNBOUNDED ? start : end) > PATTERN_DUP_MAX)
            return fail(ctx, PATTERN_TOO_BIG);
    }
    // The operator is consumed before any of the returns below, so that the lookahead is right
    // even when the result is null.
    pattern_fetch_token(token, ctx.input, syntax);
    // The element may have vanished already, as in "a{0}*": nothing repeated stays nothing.
    if (!element)
        return nullptr;
    // The part leaves no node in the tree, but a group in it keeps its number and stays marked as
    // completed, since parse_group has already run.
    if (start == 0 && end == 0)
        return nullptr;
    if (expansion_too_large(ctx, element, start, end))
        return fail(ctx, REG_ESPACE);
    // A star over a star adds nothing but quadratic closures.
    if (start == 0 && end == UNBOUNDED && element->token.kind == TOK_STAR)
        return element;

    parse_tree_node* prefix = nullptr;
    parse_tree_node* optional = element;
    if (start > 0) {
        // The element itself serves as the first copy, so the loop adds start - 1 duplicates: e{3}
        // becomes ((e e) e).
        prefix = element;
        for (std::int64_t i = 1; i < start; ++i)
            prefix = join(ctx, prefix, parse_tree_duplicate(ctx.pool, element), TOK_CONCAT);
        if (end == start)
            return prefix;
        // The original now belongs to the prefix. The optional part needs its own tree, so that
        // marking its groups below leaves those of the mandatory passes alone.
        optional = parse_tree_duplicate(ctx.pool, element);
    }
    // Must come before the copies below are made, as they are duplicated from this tree.
    mark_optional_groups(optional);
    if (end == UNBOUNDED) {
        // A star node has only a left child. "e+" becomes e followed by e*.
        parse_tree_node* tail = join(ctx, optional, nullptr, TOK_STAR);
        return prefix ? join(ctx, prefix, tail, TOK_CONCAT) : tail;
    }
    // Each optional pass may be followed by the next, (e(e)?)?, so that
    // earlier passes take what they can before later ones are tried.
    std::vector<parse_tree_node*> copies{optional};
    // `optional` is the first of end - start copies, hence the + 2: for {2,5} the loop runs for 4
    // and 5 and gives three copies in all.
    for (std::int64_t i = start + 2; i <= end; ++i)
        copies.push_back(parse_tree_duplicate(ctx.pool, optional));
    // An alternative with a null right side is an optional part. Built from the innermost copy
    // outwards: three copies give (e)?, then (e(e)?)?, then (e(e(e)?)?)?.
    parse_tree_node* tail = join(ctx, copies.back(), nullptr, TOK_ALT);
    for (std::size_t i = copies.size() - 1; i-- > 0;)
        tail = join(ctx, join(ctx, copies[i], tail, TOK_CONCAT), nullptr, TOK_ALT);
    return prefix ? join(ctx, prefix, tail, TOK_CONCAT) : tail;
}

// Null children are pushed and dropped when popped, so a null root is accepted and gives false.
bool has_kind(const parse_tree_node* root, unsigned kind)
{
    std::vector<const parse_tree_node*> stack{root};
    while (!stack.empty()) {
        const parse_tree_node* node = stack.back();
        stack.pop_back();
        if (!node)
            continue;
        if (node->token.kind == kind)
            return true;
        stack.push_back(node->left);
        stack.push_back(node->right);
    }
    return false;
}

parse_tree_node* parse_group(parse_context& ctx, automaton_node& token, std::uint64_t syntax, int depth)
{
    // Nested groups re-enter the parser by recursion, so this limit is what bounds the depth of
    // the call stack.
    if (depth + 1 > PATTERN_MAX_NESTING)
        return fail(ctx, REG_ESPACE);
    // Numbered from 0 when the group opens, so an outer group comes before those inside it: in
    // "(a(b))(c)" they are 0, 1 and 2.
    const std::int64_t group = static_cast<std::int64_t>(ctx.buffer.re_nsub++);
    // The extra syntax bit applies to this one fetch, the token right after the opening; the body
    // is read with the plain syntax.
    pattern_fetch_token(token, ctx.input, syntax | SYN_ANCHOR_HERE);
    parse_tree_node* body = nullptr;
    // An empty group "()" skips the body but still gets a node, so it is numbered and can report
    // an empty span.
    if (token.kind != TOK_GROUP_CLOSE) {
        body = pattern_parse_alternatives(ctx, token, syntax, depth + 1);
        if (ctx.error)
            return nullptr;
        if (token.kind != TOK_GROUP_CLOSE)
            return fail(ctx, REG_EPAREN);
    }
    // Set only once the body is parsed, so a back-reference inside its own group, "(a\1)", is
    // refused. Groups past the ninth get no bit.
    if (group <= 8)
        ctx.dfa.completed_groups |= std::uint64_t{1} << group;
    // Inner groups close first, so the vector may already be longer than this group needs.
    if (ctx.dfa.group_ends.size() <= static_cast<std::size_t>(group))
        ctx.dfa.group_ends.resize(static_cast<std::size_t>(group) + 1);
    // One past the last group nested in this one: for the outer group of "(a(b)(c))" it is 3, so
    // the range 0 to 2 covers the group and its contents.
    ctx.dfa.group_ends[static_cast<std::size_t>(group)] = static_cast<std::int64_t>(ctx.buffer.re_nsub);
    automaton_node node = make_token(TOK_GROUP);
    node.operand.group = group;
    parse_tree_node* tree = parse_tree_new_node(ctx.pool, body, nullptr, node);
    if (ctx.relax_backrefs) {
        if (ctx.group_trees.size() <= static_cast<std::size_t>(group))
            ctx.group_trees.resize(static_cast<std::size_t>(group) + 1, nullptr);
        ctx.group_trees[static_cast<std::size_t>(group)] = tree;
    }
    return tree;
}

parse_tree_node* parse_anchor(parse_context& ctx, automaton_node& token, std::uint64_t syntax)
{
    const unsigned kind = token.operand.anchor;
    const bool word_anchor = kind == ANCHOR_WORD_START || kind == ANCHOR_WORD_END || kind == ANCHOR_WORD_EDGE ||
                             kind == ANCHOR_NOT_WORD_EDGE;
    // The word bytes are filled at the first word anchor and the flag keeps later ones from doing
    // it again.
    if (word_anchor && !ctx.dfa.word_ops_used) {
        pattern_fill_word_chars(ctx.dfa);
        ctx.dfa.word_ops_used = true;
    }
    parse_tree_node* tree;
    // An edge has no node of its own: it is split into an alternative of two simpler anchors,
    // start or end of a word, and its negation into inside or outside a word.
    if (kind == ANCHOR_WORD_EDGE || kind == ANCHOR_NOT_WORD_EDGE) {
        automaton_node a = make_token(TOK_ANCHOR);
        automaton_node b = make_token(TOK_ANCHOR);
        a.operand.anchor = kind == ANCHOR_WORD_EDGE ? ANCHOR_WORD_START : ANCHOR_IN_WORD;
        b.operand.anchor = kind == ANCHOR_WORD_EDGE ? ANCHOR_WORD_END : ANCHOR_OUTSIDE_WORD;
        tree = join(ctx, leaf(ctx, a), leaf(ctx, b), TOK_ALT);
    } else {
        tree = leaf(ctx, token);
    }
    pattern_fetch_token(token, ctx.input, syntax);
    return tree;
}

// The first part of an expression: an operand, or null for none.
parse_tree_node* parse_operand(parse_context& ctx, automaton_node& token, std::uint64_t syntax, int depth, bool& done)
{
    // Tells the caller whether the token after the operand has been fetched already; a wrong value
    // would skip a token or read the operand twice.
    done = false;
    switch (token.kind) {
    case TOK_BYTE: {
        parse_tree_node* tree = leaf(ctx, token);
        if (!ctx.dfa.multibyte())
            return tree;
        // The bytes of one character are joined into a single operand, so that a following "*"
        // repeats the whole character and not its last byte. Finding its end takes one token
        // beyond it, hence `done`.
        for (;;) {
            pattern_fetch_token(token, ctx.input, syntax);
            if (token.kind != TOK_BYTE || !token.multibyte_partial)
                break;
            tree = join(ctx, tree, leaf(ctx, token), TOK_CONCAT);
        }
        done = true;
        return tree;
    }
    case TOK_ANCHOR:
        done = true;
        return parse_anchor(ctx, token, syntax);
    case TOK_ANY:
        if (ctx.dfa.multibyte())
            ctx.dfa.has_multibyte_node = true;
        return leaf(ctx, token);
    case TOK_WORD:
    case TOK_NOT_WORD:
        return pattern_build_class_escape(ctx, "alnum", "_", token.kind == TOK_NOT_WORD);
    case TOK_SPACE:
    case TOK_NOT_SPACE:
        return pattern_build_class_escape(ctx, "space", "", token.kind == TOK_NOT_SPACE);
    case TOK_BACKREF: {
        const std::int64_t group = token.operand.group;
        // Tests for a completed group, not just an opened one, in the branch being parsed.
        if (!((ctx.dfa.completed_groups >> group) & 1))
            return fail(ctx, REG_ESUBREG);
        if (ctx.relax_backrefs) {
            // A copy re-tests the group's anchors where the back-reference
            // stands, which the back-reference does not: no relaxed form then.
            const parse_tree_node* tree = ctx.group_trees[static_cast<std::size_t>(group)];
            if (has_kind(tree, TOK_ANCHOR))
                return fail(ctx, REG_BADPAT);
            return parse_tree_duplicate(ctx.pool, tree);
        }
        ctx.dfa.backref_groups |= std::uint64_t{1} << group;
        ++ctx.dfa.backref_count;
        ctx.dfa.has_multibyte_node = true;
        return leaf(ctx, token);
    }
    case TOK_GROUP_OPEN:
        return parse_group(ctx, token, syntax, depth);
    case TOK_BRACKET_OPEN:
        return pattern_parse_bracket(ctx, token, syntax);
    case TOK_INTERVAL_OPEN:
    case TOK_STAR:
    case TOK_PLUS:
    case TOK_QUESTION:
        if (token.kind == TOK_INTERVAL_OPEN && has(syntax, SYN_REPEAT_INVALID))
            return fail(ctx, REG_BADRPT);
        if (has(syntax, SYN_OPERATOR_NEEDS_OPERAND))
            return fail(ctx, REG_BADRPT);
        if (has(syntax, SYN_FREE_OPERATORS)) {
            // Dropped; a run of them is skipped in a loop, not by recursion.
            while (is_repetition(token))
                pattern_fetch_token(token, ctx.input, syntax);
            // Inside a group the closing token must be caught here: passed on to the call below,
            // it would be taken for a stray one.
            if (token.kind == TOK_END || token.kind == TOK_ALT || (depth > 0 && token.kind == TOK_GROUP_CLOSE)) {
                done = true;
                return nullptr;
            }
            return parse_operand(ctx, token, syntax, depth, done);
        }
        return leaf(ctx, literal_of(token));
    case TOK_GROUP_CLOSE:
        // pattern_parse_branch stops at a close inside a group, so one that arrives here has no
        // opening.
        if (!has(syntax, SYN_STRAY_CLOSE_LITERAL))
            return fail(ctx, PATTERN_UNMATCHED_CLOSE);
        return leaf(ctx, literal_of(token));
    case TOK_INTERVAL_CLOSE:
        return leaf(ctx, literal_of(token));
    case TOK_END:
    case TOK_ALT:
        // The token belongs to the caller and is left unread, so that it ends the branch.
        done = true;
        return nullptr;
    case TOK_TRAILING_BACKSLASH:
        return fail(ctx, REG_EESCAPE);
    default:
        return leaf(ctx, literal_of(token));
    }
}

// "*", "+" and "?" one after the other match what one of them matches:
// X++ is X+, X+? is X*.
unsigned combined_repetition(unsigned first, unsigned second)
{
    const bool optional = first != TOK_PLUS || second != TOK_PLUS;
    const bool unbounded = first != TOK_QUESTION || second != TOK_QUESTION;
    return unbounded ? (optional ? TOK_STAR : TOK_PLUS) : TOK_QUESTION;
}

}  // namespace

parse_tree_node* pattern_parse_expression(parse_context& ctx, automaton_node& token, std::uint64_t syntax, int depth)
{
    bool token_read = false;
    // Noted first, as parse_operand replaces the token. An anchor takes no repetition: in "^*" the
    // star stays as lookahead and begins the next expression.
    const bool anchor = token.kind == TOK_ANCHOR;
    parse_tree_node* tree = parse_operand(ctx, token, syntax, depth, token_read);
    if (ctx.error || anchor)
        return tree;
    if (!token_read)
        pattern_fetch_token(token, ctx.input, syntax);
    // Without groups a run of "*", "+" and "?" is applied to the operand
    // once, as the one operator it amounts to: applied one by one, each
    // doubles the tree. With groups the shape of the tree decides between
    // equally long sub-matches, so only a repeat of the operator just
    // applied is dropped (X++ is X+: each pass of the inner one takes what
    // it can, and an empty pass after a completed one counts for neither).
    parse_tree_node* operand = tree;
    // The simple operator in force on `operand`, or 0 for none, as at the start and after an
    // interval.
    unsigned run = 0;
    while (is_repetition(token)) {
        const unsigned kind = token.kind;
        const bool simple = kind != TOK_INTERVAL_OPEN;
        if (simple && ctx.without_groups) {
            // Each further operator rebuilds the tree from the bare operand and abandons the one
            // before: "a+?" is first a+, then a star over a. The token's kind is rewritten because
            // parse_repetition goes by it.
            run = run == 0 ? kind : combined_repetition(run, kind);
            token.kind = run;
            tree = parse_repetition(ctx, operand, token, syntax);
        } else if (simple && kind == run) {
            pattern_fetch_token(token, ctx.input, syntax);
        } else {
            tree = parse_repetition(ctx, tree, token, syntax);
            // The result of an interval becomes the new operand, so in "a+{2}*" the star covers
            // all that precedes it.
            operand = tree;
            run = simple ? kind : 0;
        }
        if (ctx.error)
            return nullptr;
        // Looks at the token after the operator just applied: under this syntax bit "a**" and
        // "a*{2}" fail, while "a*+" goes on.
        if (has(syntax, SYN_REPEAT_INVALID) && (token.kind == TOK_STAR || token.kind == TOK_INTERVAL_OPEN))
            return fail(ctx, REG_BADRPT);
    }
    return tree;
}

parse_tree_node* pattern_parse_branch(parse_context& ctx, automaton_node& token, std::uint64_t syntax, int depth)
{
    parse_tree_node* tree = nullptr;
    // At depth 0 a closing token does not end the branch but goes to parse_operand, which refuses
    // it or takes it as a literal.
    while (token.kind != TOK_END && token.kind != TOK_ALT && !(depth > 0 && token.kind == TOK_GROUP_CLOSE)) {
        parse_tree_node* expression = pattern_parse_expression(ctx, token, syntax, depth);
        if (ctx.error)
            return nullptr;
        // Null without an error is a part that vanished, such as "a{0}", and adds nothing to the
        // concatenation.
        if (!expression)
            continue;
        tree = tree ? join(ctx, tree, expression, TOK_CONCAT) : expression;
    }
    return tree;
}

parse_tree_node* pattern_parse_alternatives(parse_context& ctx, automaton_node& token, std::uint64_t syntax, int depth)
{
    // Each branch starts with the groups completed before the alternatives, because only one
    // branch takes part in a match: in "(a)|b\1" the back-reference is refused.
    const std::uint64_t initial_groups = ctx.dfa.completed_groups;
    parse_tree_node* tree = pattern_parse_branch(ctx, token, syntax, depth);
    if (ctx.error)
        return nullptr;
    std::uint64_t all_groups = ctx.dfa.completed_groups;
    while (token.kind == TOK_ALT) {
        pattern_fetch_token(token, ctx.input, syntax | SYN_ANCHOR_HERE);
        parse_tree_node* branch = nullptr;
        // An empty branch stays null and is still joined, so "a|" can match the empty text.
        if (token.kind != TOK_ALT && token.kind != TOK_END && !(depth > 0 && token.kind == TOK_GROUP_CLOSE)) {
            ctx.dfa.completed_groups = initial_groups;
            branch = pattern_parse_branch(ctx, token, syntax, depth);
            if (ctx.error)
                return nullptr;
            all_groups |= ctx.dfa.completed_groups;
        }
        tree = join(ctx, tree, branch, TOK_ALT);
    }
    // After the alternatives a group from any branch may be referred to, so "((a)|(b))\2" is
    // accepted.
    ctx.dfa.completed_groups = all_groups;
    return tree;
}
