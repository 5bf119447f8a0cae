/*
 * Parses the pattern by recursive descent into a tree of nodes, then walks that tree over the
 * subject from each start in turn. Each step of the walk hands its end position and group spans to
 * a continuation, whose refusal sends the walk back to the next choice. A start is walked twice:
 * once refusing every path to learn the longest end, then again to take the first path that
 * reaches it. The parser expects well-formed patterns and steps over closing brackets without
 * looking at them.
 */
#include "reference_matcher.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

// -1 means unset. While a group is open only its start is set.
struct span {
    int start = -1;
    int end = -1;
};
using spans = std::vector<span>;

// `kind` decides which fields count: `bytes` for BYTES, `group` for GROUP, `min` and `max` for
// REPEAT. GROUP and REPEAT have exactly one part. A CONCAT without parts matches the empty string.
struct node {
    enum kind_t {
        BYTES,
        CONCAT,
        ALT,
        GROUP,
        REPEAT
    } kind = CONCAT;
    std::string bytes;  // BYTES: the accepted bytes; empty for "."
    std::vector<std::unique_ptr<node>> parts;
    int group = 0;
    int min = 0;
    int max = -1;  // -1: unbounded
};

// The levels call each other from alternatives() down to atom(), which returns to alternatives()
// inside a group. All share the cursor `at`. The text is held by reference and must outlive the
// parser.
struct parser {
    const std::string& text;
    std::size_t at = 0;
    int groups = 0;

    bool more() const { return at < text.size(); }

    std::unique_ptr<node> alternatives()
    {
        auto first = concatenation();
        if (!more() || text[at] != '|')
            return first;
        auto alt = std::make_unique<node>();
        alt->kind = node::ALT;
        alt->parts.push_back(std::move(first));
        while (more() && text[at] == '|') {
            ++at;
            alt->parts.push_back(concatenation());
        }
        return alt;
    }

    // Stops at "|" or ")" without consuming it; alternatives() and atom() do that. An empty
    // branch, as in "(a|)", gives a node without parts.
    std::unique_ptr<node> concatenation()
    {
        auto cat = std::make_unique<node>();
        while (more() && text[at] != '|' && text[at] != ')')
            cat->parts.push_back(piece());
        return cat;
    }

    int number()
    {
        int value = 0;
        while (more() && text[at] >= '0' && text[at] <= '9')
            value = value * 10 + (text[at++] - '0');
        return value;
    }

    std::unique_ptr<node> piece()
    {
        auto result = atom();
        // Suffixes stack, each wrapping what came before it, so "a{2}*" is a REPEAT around a
        // REPEAT.
        while (more() && (text[at] == '*' || text[at] == '+' || text[at] == '?' || text[at] == '{')) {
            auto repeat = std::make_unique<node>();
            repeat->kind = node::REPEAT;
            const char op = text[at++];
            if (op == '+')
                repeat->min = 1;
            else if (op == '?')
                repeat->max = 1;
            else if (op == '{') {
                repeat->min = number();
                // "{2}" leaves min and max at 2, "{2,}" sets max to -1, and "{0,2}" reads the
                // second number.
                repeat->max = repeat->min;
                if (text[at] == ',') {
                    ++at;
                    repeat->max = more() && text[at] == '}' ? -1 : number();
                }
                ++at;  // "}"
            }
            repeat->parts.push_back(std::move(result));
            result = std::move(repeat);
        }
        return result;
    }

    std::unique_ptr<node> atom()
    {
        auto leaf = std::make_unique<node>();
        const char c = text[at++];
        if (c == '(') {
            leaf->kind = node::GROUP;
            // Numbered before the body is parsed, so groups count by their opening parenthesis: in
            // "((a)b)" the outer one is 1.
            leaf->group = ++groups;
            leaf->parts.push_back(alternatives());
            ++at;  // ")"
        } else if (c == '[') {
            leaf->kind = node::BYTES;
            while (text[at] != ']')
                leaf->bytes += text[at++];
            ++at;
        } else {
            leaf->kind = node::BYTES;
            if (c != '.')
                leaf->bytes = std::string(1, c);
        }
        return leaf;
    }
};

// Calls `next` with each way the node can match from a position, in order
// of preference, until it returns true.
using continuation = std::function<bool(int, spans&)>;

// A result of true means that `next` accepted a path and the search is over. Nodes that change
// spans, or try several choices, work on copies, so an abandoned path leaves no trace in the
// caller's spans.
struct matcher {
    const std::string& subject;

    bool match(const node& n, int at, spans& groups, const continuation& next) const
    {
        switch (n.kind) {
        case node::BYTES:
            if (at >= static_cast<int>(subject.size()))
                return false;
            if (!n.bytes.empty() && n.bytes.find(subject[static_cast<std::size_t>(at)]) == std::string::npos)
                return false;
            return next(at + 1, groups);
        case node::CONCAT:
            return sequence(n, 0, at, groups, next);
        case node::ALT:
            for (const auto& part : n.parts) {
                spans copy = groups;
                if (match(*part, at, copy, next))
                    return true;
            }
            return false;
        case node::GROUP: {
            spans copy = groups;
            // Opening the group discards the span of an earlier pass; the end is filled in once
            // the body has matched.
            copy[static_cast<std::size_t>(n.group)] = span{at, -1};
            return match(*n.parts[0], at, copy, [&](int end, spans& inside) {
                spans closed = inside;
                closed[static_cast<std::size_t>(n.group)].end = end;
                return next(end, closed);
            });
        }
        case node::REPEAT:
            return passes(n, 1, at, groups, next);
        }
        return false;
    }

    // Matches part `i` and leaves the rest to the continuation, so a later part that fails makes
    // an earlier one try its next choice.
    bool sequence(const node& n, std::size_t i, int at, spans& groups, const continuation& next) const
    {
        if (i == n.parts.size())
            return next(at, groups);
        return match(*n.parts[i], at, groups,
                     [&](int end, spans& after) { return sequence(n, i + 1, end, after, next); });
    }

    // Pass `pass` (from 1) of a repetition and the ones after it.
    bool passes(const node& n, int pass, int at, spans& groups, const continuation& next) const
    {
        if (n.max >= 0 && pass > n.max)
            return next(at, groups);
        const node& body = *n.parts[0];
        // Required passes may be empty. With "(b*){2,4}" on "bb" the first takes (0,2) and the
        // second must still run, giving (2,2).
        if (pass <= n.min) {
            spans copy = groups;
            return match(body, at, copy, [&](int end, spans& after) { return passes(n, pass + 1, end, after, next); });
        }
        spans copy = groups;
        const bool taken = match(body, at, copy, [&](int end, spans& after) {
            if (end != at)
                return passes(n, pass + 1, end, after, next);
            // An empty optional pass: after a completed one it changes nothing.
            spans kept = after;
            // Only a completed earlier pass is kept over an empty one. In "(a*)*" on "b" there is
            // none, so the group reports (0,0) and not unset.
            if (body.kind == node::GROUP && groups[static_cast<std::size_t>(body.group)].end >= 0)
                kept = groups;
            // Without a maximum, further empty passes would recurse forever. With one, the rising
            // pass number ends the recursion.
            if (n.max < 0)
                return next(at, kept);
            return passes(n, pass + 1, at, kept, next);
        });
        if (taken)
            return true;
        // Leaving the repetition comes last, with the spans as they were before this pass.
        spans copy2 = groups;
        return next(at, copy2);
    }
};

std::string show(const spans& groups)
{
    std::string out;
    for (const span& s : groups) {
        if (s.start < 0 || s.end < 0)
            out += "(?,?)";
        else
            out += "(" + std::to_string(s.start) + "," + std::to_string(s.end) + ")";
    }
    return out;
}

}  // namespace

std::string reference_match(const std::string& pattern, const std::string& subject)
{
    parser p{pattern};
    const auto root = p.alternatives();
    const matcher m{subject};
    // The end of the subject is a start too, since a pattern may match the empty string there.
    for (int start = 0; start <= static_cast<int>(subject.size()); ++start) {
        int longest = -1;
        spans groups(static_cast<std::size_t>(p.groups) + 1);
        // Refusing every end makes the walk visit all paths. For "a|ab" on "ab" it sees ends 1 and
        // 2, so the second walk passes over the preferred "a" and takes "ab".
        m.match(*root, start, groups, [&](int end, spans&) {
            longest = std::max(longest, end);
            return false;
        });
        if (longest < 0)
            continue;
        spans found;
        m.match(*root, start, groups, [&](int end, spans& path) {
            if (end != longest)
                return false;
            found = path;
            return true;
        });
        // Groups are numbered from 1, so the walk never fills slot 0.
        found[0] = span{start, longest};
        return show(found);
    }
    return "NOMATCH";
}
