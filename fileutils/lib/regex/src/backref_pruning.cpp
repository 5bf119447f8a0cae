// Pruning the state log of a pattern with back-references. A sift goes
// back from an end through ordinary moves; at each back-reference it meets
// whose resolution lands on its sifted path, a further sift starts from
// the back-reference, limited to the group span of that resolution. The
// union of all sifts is what the span walk may use.
//
// Sifts with the same limits differ only in where they start, and a sift
// is a union over its starting points, so all of them run as one: a single
// sweep from the end down to the start steps every limit set once a
// position, taking in the starting points found on the way. Once a sweep
// has passed below the end of a limit's span, the end no longer decides
// anything, and sifts whose limits differ only there run as one from then.
#include "backref_limits.h"
#include "path_memo.h"
#include "pattern_search.h"

#include "fileutils/pattern.h"

#include <algorithm>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace {

// The end of a limit's span that lies above every position still looked at.
constexpr std::int64_t END_PASSED = std::numeric_limits<std::int64_t>::max();

// Memory of the starting points already taken.
constexpr std::size_t SIFT_MEMO_BYTES = std::size_t{64} << 20;
// States all sifts of one prune may hold before REG_ESPACE.
constexpr std::size_t MAX_SIFT_SLOTS = std::size_t{32} << 20;

// The states of one sift, stored from its last position downwards.
class sifted_states {
public:
    // Later states lie at most `margin` above the first one set.
    explicit sifted_states(std::int64_t margin) : margin_(margin) {}

    automaton_state* at(std::int64_t position) const
    {
        const std::size_t i = static_cast<std::size_t>(last_ - position);
        return position <= last_ && i < states_.size() ? states_[i] : nullptr;
    }
    // Returns the slots added.
    std::size_t set(std::int64_t position, automaton_state* state)
    {
        if (last_ < 0) {
            if (!state)
                return 0;
            last_ = position + margin_;
        }
        const std::size_t i = static_cast<std::size_t>(last_ - position);
        const std::size_t before = states_.size();
        if (i >= before) {
            if (!state)
                return 0;
            states_.resize(i + 1, nullptr);
        }
        states_[i] = state;
        return states_.size() - before;
    }
    // The highest position a state may have, -1 before the first.
    std::int64_t last() const { return last_; }

private:
    std::int64_t margin_;
    std::int64_t last_ = -1;
    std::vector<automaton_state*> states_;
};

// All sifts under one set of limits.
struct sift_job {
    std::vector<sift_limit> limits;
    sifted_states states;
    // The lowest position with a state so far: once it lies more than a
    // character above the swept position, nothing is left to step from.
    std::int64_t last_state;
    // Starting nodes and entering nodes at the position being swept.
    node_set raw;
    std::int64_t raw_position = -1;
    bool queued = false;
    // The position below which the job is stepped next, once in `active_`.
    std::int64_t active_below = -1;
};

class sifter {
public:
    sifter(match_context& match, std::int64_t end)
        : match_(match), dfa_(*match.automaton), res_(*match.backrefs), memo_(SIFT_MEMO_BYTES),
          queued_alone_(res_.entries.size(), 0), landing_(static_cast<std::size_t>(end) + 1),
          starts_(static_cast<std::size_t>(end) + 1), result_(static_cast<std::size_t>(end) + 1), end_(end),
          position_(end)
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
            std::vector<landing_list>& lists = landing_[static_cast<std::size_t>(target)];
            auto list = std::find_if(lists.begin(), lists.end(), [&](const landing_list& l) { return l.dest == dest; });
            if (list == lists.end())
                list = lists.insert(lists.end(), landing_list{dest, {}, 0});
            list->entries.push_back(e);
            list->fresh = list->entries.size();
            const std::int64_t group = node_at(dfa_, entry.node).operand.group;
            one_group_ = one_group_ && (first_group_ < 0 || first_group_ == group);
            first_group_ = group;
        }
    }

    // Sifts from the end node and through every back-reference on the way;
    // false when nothing reaches position 0.
    bool run(node_index last_node)
    {
        starts_[static_cast<std::size_t>(end_)].emplace_back(job_for({}), last_node);
        for (std::int64_t p = end_; p >= 0; --p)
            sweep(p);
        return !result_[0].empty();
    }

    // The union of the sifts at a position.
    automaton_state* result_at(std::int64_t position)
    {
        const node_set& nodes = result_[static_cast<std::size_t>(position)];
        return nodes.empty() ? nullptr : state_acquire(dfa_, nodes);
    }

private:
    std::size_t job_for(const std::vector<sift_limit>& limits);
    void add_start(std::size_t job, node_index node, std::int64_t position);
    void prepare(std::size_t job);
    bool absorb(std::size_t job);
    bool merge_passed_ends(std::size_t job);
    void take_states(std::size_t job, std::size_t into);
    void activate(std::size_t job);
    void sweep(std::int64_t position);
    void step(std::size_t job);
    struct landing_list;
    void through_backrefs(std::size_t job, std::int64_t target);
    void through_landing(std::size_t job, std::int64_t target, landing_list& list);
    bool entering(const sift_job& job, node_index n, std::int64_t position);
    bool allows_move(const sift_job& job, node_index from, std::int64_t from_position, node_index to,
                     std::int64_t to_position);

    match_context& match_;
    pattern_automaton& dfa_;
    backref_resolution& res_;
    path_memo memo_;
    // Entries whose back-reference starts a sift with only their own limit
    // already: the common case, checked without building a key.
    std::vector<char> queued_alone_;
    // Cache entries by the position and node their back-reference leads
    // to; those not yet queued alone come first.
    struct landing_list {
        node_index dest;
        std::vector<std::size_t> entries;
        std::size_t fresh = 0;
    };
    std::vector<std::vector<landing_list>> landing_;
    // Whether every back-reference refers to the same group: then every
    // sift is alone in the sense above, and entries queued alone need no
    // second look.
    bool one_group_ = true;
    std::int64_t first_group_ = -1;
    // The first job, from the end node, has no limits.
    static constexpr std::size_t MAIN_JOB = 0;
    std::vector<sift_job> jobs_;
    std::map<std::vector<sift_limit>, std::size_t> job_index_;
    // Jobs that may have a state at the position being swept.
    std::vector<std::size_t> active_;
    // Jobs to step at the position being swept.
    std::vector<std::size_t> queue_;
    // Starting points by position: (job, node).
    std::vector<std::vector<std::pair<std::size_t, node_index>>> starts_;
    // Jobs stepped at the position being swept.
    std::vector<std::size_t> stepped_;
    std::vector<const automaton_state*> distinct_;
    std::vector<node_set> result_;
    std::int64_t end_;
    std::int64_t position_;
    std::size_t slots_ = 0;
    // Scratch sets of one sift step, kept to reuse their memory.
    node_set set_;
    node_set reaching_;
    // Scratch of a new starting point: its limits and memo key.
    std::vector<sift_limit> limits_;
    std::vector<std::int64_t> key_;
};

std::size_t sifter::job_for(const std::vector<sift_limit>& limits)
{
    if (const auto it = job_index_.find(limits); it != job_index_.end())
        return it->second;
    job_index_.emplace(limits, jobs_.size());
    // A job may take over the states of another job a character above its
    // first state.
    jobs_.push_back(sift_job{limits, sifted_states(dfa_.max_char_bytes), -1, {}, -1, false});
    return jobs_.size() - 1;
}

// A starting point at or below the position being swept.
void sifter::add_start(std::size_t job, node_index node, std::int64_t position)
{
    if (position < position_) {
        starts_[static_cast<std::size_t>(position)].emplace_back(job, node);
        return;
    }
    prepare(job);
    sift_job& j = jobs_[job];
    if (node_set_contains(j.raw, node))
        return;
    node_set_insert(j.raw, node);
    if (!j.queued) {
        j.queued = true;
        queue_.push_back(job);
    }
}

// Starts a job's step at the position being swept with the nodes that
// consume input towards its states further on.
void sifter::prepare(std::size_t job)
{
    sift_job& j = jobs_[job];
    if (j.raw_position == position_)
        return;
    j.raw_position = position_;
    j.raw.elements.clear();
    stepped_.push_back(job);
    if (position_ < j.states.last())
        if (const automaton_state* logged = match_.state_log[static_cast<std::size_t>(position_)])
            for (node_index n : logged->non_epsilon_nodes.elements)
                if (entering(j, n, position_))
                    node_set_insert(j.raw, n);
    if (!j.queued) {
        j.queued = true;
        queue_.push_back(job);
    }
}

void sifter::sweep(std::int64_t position)
{
    position_ = position;
    queue_.clear();
    stepped_.clear();
    for (std::size_t job : active_)
        prepare(job);
    for (const auto& [job, node] : starts_[static_cast<std::size_t>(position)])
        add_start(job, node, position);
    // Zero-length resolutions add starting points at this position, which
    // may need jobs stepped here again.
    for (std::size_t q = 0; q < queue_.size(); ++q) {
        const std::size_t job = queue_[q];
        jobs_[job].queued = false;
        step(job);
    }
    active_.clear();
    std::vector<const automaton_state*>& states = distinct_;
    states.clear();
    for (std::size_t job : stepped_) {
        if (const automaton_state* state = jobs_[job].states.at(position))
            states.push_back(state);
        if (absorb(job) || merge_passed_ends(job))
            continue;
        // Ordinary moves span at most one character; back-references are
        // followed from where they land.
        const sift_job& j = jobs_[job];
        if (j.last_state >= 0 && j.last_state - position <= dfa_.max_char_bytes)
            activate(job);
    }
    std::sort(states.begin(), states.end());
    states.erase(std::unique(states.begin(), states.end()), states.end());
    node_set& merged = result_[static_cast<std::size_t>(position)];
    for (const automaton_state* state : states)
        node_set_merge(merged, state->nodes);
}

// With one referenced group, a job below the start of its limit's span
// steps as the unlimited job does: the limit allows every move there, and
// further back-references replace it. So the unlimited job takes over the
// states it will step from, and the job ends.
bool sifter::absorb(std::size_t job)
{
    const sift_job& j = jobs_[job];
    if (!one_group_ || job == MAIN_JOB || j.last_state < 0)
        return false;
    const std::int64_t reach = position_ + dfa_.max_char_bytes;
    for (const sift_limit& limit : j.limits)
        if (limit.start <= reach)
            return false;
    take_states(job, MAIN_JOB);
    return true;
}

// A job whose limits' spans end above every position it will still look
// at steps as the job with those ends forgotten: that job, if there is one,
// takes over its states and the job ends; else the job goes on as it.
bool sifter::merge_passed_ends(std::size_t job)
{
    if (jobs_[job].last_state < 0)
        return false;
    // Later steps look at most a character above the next position.
    const std::int64_t highest = position_ - 1 + dfa_.max_char_bytes;
    auto passed = [&](const sift_limit& limit) { return limit.end != END_PASSED && limit.end > highest; };
    if (std::none_of(jobs_[job].limits.begin(), jobs_[job].limits.end(), passed))
        return false;
    std::vector<sift_limit> limits = jobs_[job].limits;
    for (sift_limit& limit : limits)
        if (passed(limit))
            limit.end = END_PASSED;
    std::sort(limits.begin(), limits.end());
    if (const auto it = job_index_.find(limits); it != job_index_.end()) {
        take_states(job, it->second);
        return true;
    }
    // No such job yet: this one goes on under the new limits.
    job_index_.erase(jobs_[job].limits);
    job_index_.emplace(limits, job);
    jobs_[job].limits = std::move(limits);
    return false;
}

// Merges the states a job may still step from into another job's.
void sifter::take_states(std::size_t job, std::size_t into)
{
    const sift_job& j = jobs_[job];
    sift_job& target = jobs_[into];
    const std::int64_t reach = position_ + dfa_.max_char_bytes;
    for (std::int64_t x = std::min(reach, j.states.last()); x >= position_; --x) {
        const automaton_state* state = j.states.at(x);
        if (!state)
            continue;
        node_set nodes = state->nodes;
        if (const automaton_state* own = target.states.at(x))
            node_set_merge(nodes, own->nodes);
        slots_ += target.states.set(x, state_acquire(dfa_, nodes));
        target.last_state = target.last_state < 0 ? x : std::min(target.last_state, x);
    }
    activate(into);
}

void sifter::activate(std::size_t job)
{
    if (jobs_[job].active_below == position_)
        return;
    jobs_[job].active_below = position_;
    active_.push_back(job);
}

// The sifted state of a job at the position being swept, from its
// starting points there and the nodes entering its later states.
void sifter::step(std::size_t job)
{
    pattern_charge_work(match_);
    const std::int64_t position = position_;
    sift_job& j = jobs_[job];
    node_set& set = set_;
    node_set_copy(set, j.raw);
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
        limits_apply(dfa_, j.limits, position, j.raw, set);
        if (!set.empty())
            state = state_acquire(dfa_, set);
    }
    slots_ += j.states.set(position, state);
    if (slots_ > MAX_SIFT_SLOTS)
        throw pattern_space_exhausted{};
    if (state) {
        j.last_state = position;
        through_backrefs(job, position);
    }
}

// The limits' verdict on a move, its work charged to the budget.
bool sifter::allows_move(const sift_job& job, node_index from, std::int64_t from_position, node_index to,
                         std::int64_t to_position)
{
    const bool allowed = limits_allow_move(dfa_, res_, job.limits, from, from_position, to, to_position);
    pattern_charge_work(match_, res_.limit_steps);
    res_.limit_steps = 0;
    return allowed;
}

// Whether node n, logged at a position, consumes input there towards its
// successor on the sifted path.
bool sifter::entering(const sift_job& job, node_index n, std::int64_t position)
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
    return to <= job.states.last() && state_contains(job.states.at(to), next) &&
           allows_move(job, n, position, next, to);
}

// Adds a starting point for each back-reference whose resolution lands on
// a job's state at the target position, to the job of its limits; a point
// already taken under the same limits is not taken again.
void sifter::through_backrefs(std::size_t job, std::int64_t target)
{
    for (landing_list& list : landing_[static_cast<std::size_t>(target)])
        if (state_contains(jobs_[job].states.at(target), list.dest))
            through_landing(job, target, list);
}

void sifter::through_landing(std::size_t job, std::int64_t target, landing_list& list)
{
    const node_index dest = list.dest;
    std::size_t i = one_group_ || jobs_[job].limits.empty() ? list.fresh : list.entries.size();
    while (i-- > 0) {
        pattern_charge_work(match_);
        const sift_job& j = jobs_[job];
        const std::size_t e = list.entries[i];
        const backref_entry entry = res_.entries[e];
        const node_index n = entry.node;
        const std::int64_t position = entry.position;
        // A group keeps one limit, the one of the latest back-reference: an
        // earlier one it replaces could only narrow the sift further, and
        // keeping every one of them multiplies the sifts.
        const sift_limit added{entry.group_start, entry.group_end, node_at(dfa_, n).operand.group};
        const bool alone =
            std::all_of(j.limits.begin(), j.limits.end(), [&](const sift_limit& l) { return l.group == added.group; });
        if (alone && queued_alone_[e])
            continue;
        if (!allows_move(j, n, position, dest, target))
            continue;
        if (alone) {
            queued_alone_[e] = 1;
            std::swap(list.entries[i], list.entries[--list.fresh]);
        }
        std::vector<sift_limit>& limits = limits_;
        limits.clear();
        for (const sift_limit& limit : j.limits)
            if (limit.group != added.group)
                limits.push_back(limit);
        limits.insert(std::lower_bound(limits.begin(), limits.end(), added), added);
        std::vector<std::int64_t>& key = key_;
        key.assign({n, position});
        for (const sift_limit& limit : limits)
            key.insert(key.end(), {limit.start, limit.end, limit.group});
        if (memo_.insert_key(key))
            add_start(job_for(limits), n, position);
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
