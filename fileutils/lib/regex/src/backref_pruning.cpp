// Pruning the state log of a pattern with back-references. A sift goes
// back from an end through ordinary moves; at each back-reference it meets
// whose resolution lands on its sifted path, a further sift starts from
// the back-reference, limited to the group span of that resolution. The
// union of all sifts is what the span walk may use.
#include "backref_limits.h"
#include "path_memo.h"
#include "pattern_search.h"

#include "fileutils/pattern.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Memory of the sifts already queued.
constexpr std::size_t SIFT_MEMO_BYTES = std::size_t{64} << 20;

struct sift_job {
    node_index last_node;
    std::int64_t last_position;
    std::vector<sift_limit> limits;
};

// The states of one sift, stored from its last position downwards.
class sifted_states {
public:
    explicit sifted_states(std::int64_t last) : last_(last) {}

    automaton_state* at(std::int64_t position) const
    {
        const std::size_t i = static_cast<std::size_t>(last_ - position);
        return position <= last_ && i < states_.size() ? states_[i] : nullptr;
    }
    void set(std::int64_t position, automaton_state* state)
    {
        const std::size_t i = static_cast<std::size_t>(last_ - position);
        if (i >= states_.size())
            states_.resize(i + 1, nullptr);
        states_[i] = state;
    }
    std::int64_t last() const { return last_; }
    std::int64_t lowest() const { return last_ - static_cast<std::int64_t>(states_.size()) + 1; }

private:
    std::int64_t last_;
    std::vector<automaton_state*> states_;
};

class sifter {
public:
    sifter(match_context& match, std::int64_t end)
        : match_(match), dfa_(*match.automaton), res_(*match.backrefs), memo_(SIFT_MEMO_BYTES),
          queued_alone_(res_.entries.size(), 0), landing_(static_cast<std::size_t>(end) + 1),
          limited_(static_cast<std::size_t>(end) + 1), main_(end)
    {
        // Only entries whose back-reference the log holds, with somewhere to
        // go, can lead a sift on.
        for (std::size_t e = 0; e < res_.entries.size(); ++e) {
            const backref_entry& entry = res_.entries[e];
            const std::int64_t target = entry.position + entry.group_end - entry.group_start;
            if (target > end || !state_contains(match.state_log[static_cast<std::size_t>(entry.position)], entry.node))
                continue;
            const node_index dest = entry.group_end > entry.group_start
                                        ? dfa_.next_of[static_cast<std::size_t>(entry.node)]
                                        : dfa_.epsilon_dests[static_cast<std::size_t>(entry.node)][0];
            if (dest < 0)
                continue;
            landing_list& list = landing_[static_cast<std::size_t>(target)];
            list.entries.push_back({e, dest});
            list.fresh = list.entries.size();
            const std::int64_t group = node_at(dfa_, entry.node).operand.group;
            one_group_ = one_group_ && (first_group_ < 0 || first_group_ == group);
            first_group_ = group;
        }
    }

    // Sifts from the end node and through every back-reference on the way;
    // false when nothing reaches position 0.
    bool run(node_index last_node)
    {
        sift(sift_job{last_node, main_.last(), {}}, main_);
        while (!pending_.empty()) {
            const sift_job job = std::move(pending_.back());
            pending_.pop_back();
            sifted_states states(job.last_position);
            sift(job, states);
            for (std::int64_t i = std::max<std::int64_t>(states.lowest(), 0); i <= states.last(); ++i)
                if (const automaton_state* state = states.at(i))
                    node_set_merge(limited_[static_cast<std::size_t>(i)], state->nodes);
        }
        return main_.at(0) || !limited_[0].empty();
    }

    // The union of the sifts at a position.
    automaton_state* result_at(std::int64_t position)
    {
        node_set nodes = limited_[static_cast<std::size_t>(position)];
        if (const automaton_state* state = main_.at(position))
            node_set_merge(nodes, state->nodes);
        return nodes.empty() ? nullptr : state_acquire(dfa_, nodes);
    }

private:
    void sift(const sift_job& job, sifted_states& states);
    void update(const sift_job& job, sifted_states& states, std::int64_t position, node_set& set);
    void through_backrefs(const sift_job& job, const sifted_states& states, std::int64_t target);
    bool entering(const sift_job& job, const sifted_states& states, node_index n, std::int64_t position);

    match_context& match_;
    pattern_automaton& dfa_;
    backref_resolution& res_;
    path_memo memo_;
    // Entries whose sift, with only their own limit, is queued already: the
    // common case, checked without building a key.
    std::vector<char> queued_alone_;
    std::vector<sift_job> pending_;
    struct landing_entry {
        std::size_t entry;
        node_index dest;
    };
    // Cache entries by the position their back-reference leads to; those
    // not yet queued alone come first.
    struct landing_list {
        std::vector<landing_entry> entries;
        std::size_t fresh = 0;
    };
    std::vector<landing_list> landing_;
    // Whether every back-reference refers to the same group: then every
    // sift is alone in the sense above, and entries queued alone need no
    // second look.
    bool one_group_ = true;
    std::int64_t first_group_ = -1;
    std::vector<node_set> limited_;
    sifted_states main_;
    // Scratch sets of one sift step, kept to reuse their memory.
    node_set entering_;
    node_set reaching_;
};

void sifter::sift(const sift_job& job, sifted_states& states)
{
    node_set first;
    node_set_insert(first, job.last_node);
    update(job, states, job.last_position, first);
    std::int64_t without_state = 0;
    for (std::int64_t i = job.last_position; i > 0; --i) {
        pattern_charge_work(match_);
        // Ordinary moves span at most one character; back-references are
        // followed from where they land.
        if (states.at(i))
            without_state = 0;
        else if (++without_state > dfa_.max_char_bytes)
            return;
        node_set& set = entering_;
        set.elements.clear();
        if (const automaton_state* logged = match_.state_log[static_cast<std::size_t>(i - 1)])
            for (node_index n : logged->non_epsilon_nodes.elements)
                if (entering(job, states, n, i - 1))
                    node_set_insert(set, n);
        update(job, states, i - 1, set);
    }
}

// Whether node n, logged at a position, consumes input there towards its
// successor on the sifted path.
bool sifter::entering(const sift_job& job, const sifted_states& states, node_index n, std::int64_t position)
{
    const automaton_node& node = node_at(dfa_, n);
    const node_index next = dfa_.next_of[static_cast<std::size_t>(n)];
    if (next < 0 || node.kind == TOK_BACKREF)
        return false;
    std::int64_t length = 0;
    if (node.accepts_multibyte)
        length = node_accepts_multibyte(dfa_, n, match_.input, position);
    if (length <= 1) {
        if (!node_accepts_byte(match_, n, position))
            return false;
        length = 1;
    }
    const std::int64_t to = position + length;
    return to <= job.last_position && state_contains(states.at(to), next) &&
           limits_allow_move(dfa_, res_, job.limits, n, position, next, to);
}

void sifter::update(const sift_job& job, sifted_states& states, std::int64_t position, node_set& set)
{
    const automaton_state* logged = match_.state_log[static_cast<std::size_t>(position)];
    automaton_state* state = nullptr;
    if (!set.empty()) {
        if (logged) {
            node_set& reaching = reaching_;
            reaching.elements.clear();
            for (node_index n : set.elements)
                node_set_merge(reaching, dfa_.inverse_closures[static_cast<std::size_t>(n)]);
            node_set_add_intersection(set, logged->nodes, reaching);
        }
        limits_apply(dfa_, job.limits, position, set);
        if (!set.empty())
            state = state_acquire(dfa_, set);
    }
    states.set(position, state);
    if (state)
        through_backrefs(job, states, position);
}

// Queues a sift from each back-reference whose resolution lands on this
// sift's state at the target position; a sift already queued with the same
// start and limits is not queued again.
void sifter::through_backrefs(const sift_job& job, const sifted_states& states, std::int64_t target)
{
    const automaton_state* here = states.at(target);
    landing_list& list = landing_[static_cast<std::size_t>(target)];
    std::size_t i = one_group_ || job.limits.empty() ? list.fresh : list.entries.size();
    while (i-- > 0) {
        const auto [e, dest] = list.entries[i];
        const backref_entry entry = res_.entries[e];
        const node_index n = entry.node;
        const std::int64_t position = entry.position;
        if (n == job.last_node && position == job.last_position)
            continue;
        // A group keeps one limit, the one of the latest back-reference: an
        // earlier one it replaces could only narrow the sift further, and
        // keeping every one of them multiplies the sifts.
        const sift_limit added{entry.group_start, entry.group_end, node_at(dfa_, n).operand.group};
        const bool alone = std::all_of(job.limits.begin(), job.limits.end(),
                                       [&](const sift_limit& l) { return l.group == added.group; });
        if (alone && queued_alone_[e])
            continue;
        if (!state_contains(here, dest) || !limits_allow_move(dfa_, res_, job.limits, n, position, dest, target))
            continue;
        if (alone) {
            queued_alone_[e] = 1;
            std::swap(list.entries[i], list.entries[--list.fresh]);
        }
        sift_job inner{n, position, {}};
        for (const sift_limit& limit : job.limits)
            if (limit.group != added.group)
                inner.limits.push_back(limit);
        inner.limits.insert(std::lower_bound(inner.limits.begin(), inner.limits.end(), added), added);
        std::vector<std::int64_t> key{n, position};
        for (const sift_limit& limit : inner.limits)
            key.insert(key.end(), {limit.start, limit.end, limit.group});
        if (memo_.insert_key(std::move(key)))
            pending_.push_back(std::move(inner));
    }
}

// Sifts the log back from (last node, match end). REG_NOMATCH when no way
// reaches the start; otherwise the sifted states replace the log.
int prune(match_context& match)
{
    const std::int64_t end = match.match_last;
    sifter run(match, end);
    if (!run.run(match.last_node))
        return REG_NOMATCH;
    for (std::int64_t i = 0; i <= end; ++i)
        match.state_log[static_cast<std::size_t>(i)] = run.result_at(i);
    return PATTERN_OK;
}

}  // namespace

int pattern_prune_backrefs_and_assign(match_context& match, std::size_t span_count, match_span* spans)
{
    // The forward pass over-approximates what back-references allow, and
    // pruning keeps what the resolutions admit, which may still hold no
    // consistent path. So each end the log accepts is tried, the longest
    // first, and at one end each accepting end node in index order, on the
    // log as the forward pass left it.
    pattern_automaton& dfa = *match.automaton;
    const std::vector<automaton_state*> logged(match.state_log.begin(), match.state_log.begin() + match.match_last + 1);
    for (std::int64_t end = match.match_last; end >= 0; --end) {
        const automaton_state* accepting = logged[static_cast<std::size_t>(end)];
        if (!accepting || !accepting->halt)
            continue;
        const unsigned context = match.context_at(end);
        for (node_index n : accepting->nodes.elements) {
            const automaton_node& node = node_at(dfa, n);
            if (node.kind != TOK_END || !next_conditions_hold(node.constraint, context))
                continue;
            std::copy(logged.begin(), logged.begin() + end + 1, match.state_log.begin());
            match.match_last = end;
            match.last_node = n;
            int err = prune(match);
            if (err == PATTERN_OK)
                err = pattern_walk_with_backtracking(match, span_count, spans, dfa.has_plural_match);
            if (err != REG_NOMATCH)
                return err;
        }
    }
    return REG_NOMATCH;
}
