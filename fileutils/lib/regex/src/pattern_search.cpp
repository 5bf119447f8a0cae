#include "pattern_search.h"

#include "automaton_build.h"
#include "backref_resolution.h"
#include "dead_ends.h"
#include "fileutils/pattern.h"

#include <algorithm>
#include <new>

namespace {

automaton_state* initial_state_for(pattern_automaton& dfa, unsigned context)
{
    if (!dfa.init_state->has_constraint)
        return dfa.init_state;
    if (context & CTX_WORD)
        return dfa.init_state_word;
    if ((context & CTX_NEWLINE) && (context & CTX_BUFFER_START))
        return dfa.init_state_text_start;
    if (context & CTX_NEWLINE)
        return dfa.init_state_newline;
    if (context & CTX_BUFFER_START)
        return state_acquire_with_context(dfa, dfa.init_state->entrance_nodes(), CTX_BUFFER_START);
    return dfa.init_state;
}

bool state_halts_at(const match_context& match, const automaton_state* state, std::int64_t position)
{
    if (!state || !state->halt)
        return false;
    if (!state->has_constraint)
        return true;
    const pattern_automaton& dfa = *match.automaton;
    const unsigned context = match.context_at(position);
    for (node_index n : state->nodes.elements) {
        const automaton_node& node = dfa.nodes[static_cast<std::size_t>(n)];
        if (node.kind == TOK_END && next_conditions_hold(node.constraint, context))
            return true;
    }
    return false;
}

node_index accepting_end_node(const match_context& match, const automaton_state* state, std::int64_t position)
{
    const pattern_automaton& dfa = *match.automaton;
    const unsigned context = match.context_at(position);
    for (node_index n : state->nodes.elements) {
        const automaton_node& node = dfa.nodes[static_cast<std::size_t>(n)];
        if (node.kind == TOK_END && next_conditions_hold(node.constraint, context))
            return n;
    }
    return -1;
}

automaton_state* transit(match_context& match, automaton_state* state, std::int64_t position)
{
    const unsigned char b = match.input.byte_at(position);
    for (;;) {
        if (state->transitions)
            return state->transitions[b];
        if (state->word_transitions) {
            const bool word = match.context_at(position) & CTX_WORD;
            return state->word_transitions[b + (word ? 256 : 0)];
        }
        state_build_transitions(*match.automaton, *state);
    }
}

// Makes converted position q readable: inside the valid window, or the
// end of the text. 0 on success, else an error code.
int ensure_window(match_context& match, std::int64_t q)
{
    pattern_input& input = match.input;
    while ((q >= input.buffer_length && input.buffer_length < input.logical_length) ||
           (q >= input.valid_length && input.valid_length < input.logical_length)) {
        if (int err = pattern_input_extend(match, q + 1))
            return err;
    }
    return PATTERN_OK;
}

// Clears the log between its top and a position, raising the top.
int prepare_log(match_context& match, std::int64_t position)
{
    if (int err = ensure_window(match, position))
        return err;
    if (position <= match.state_log_top)
        return PATTERN_OK;
    std::fill(match.state_log.begin() + match.state_log_top + 1, match.state_log.begin() + position + 1, nullptr);
    match.state_log_top = position;
    return PATTERN_OK;
}

automaton_state* merge_log(match_context& match, std::int64_t position, automaton_state* state)
{
    if (position > match.state_log_top) {
        std::fill(match.state_log.begin() + match.state_log_top + 1, match.state_log.begin() + position, nullptr);
        match.state_log_top = position;
        match.state_log[static_cast<std::size_t>(position)] = state;
        return state;
    }
    automaton_state*& entry = match.state_log[static_cast<std::size_t>(position)];
    if (!entry) {
        entry = state;
        return state;
    }
    if (!state || state == entry)
        return entry;
    node_set merged;
    node_set_union(merged, entry->entrance_nodes(), state->entrance_nodes());
    entry = state_acquire_with_context(*match.automaton, merged, match.context_at(position - 1));
    return entry;
}

// Back-references and group openings at a position of the forward pass;
// returns the state logged there afterwards, or nullptr on exhaustion of
// the window (with `failed` set).
automaton_state* backref_position(match_context& match, std::int64_t p, automaton_state* state, bool& failed)
{
    failed = false;
    if (!match.backrefs || !state)
        return state;
    backref_record_openings(match, *match.backrefs, p, state->nodes);
    if (!state->has_backref)
        return state;
    if (backref_step(match, *match.backrefs, p)) {
        failed = true;
        return nullptr;
    }
    return match.state_log[static_cast<std::size_t>(p)];
}

// Jumps over whole multibyte characters that nodes of the state accept.
int multibyte_step(match_context& match, const automaton_state* state, std::int64_t position)
{
    pattern_automaton& dfa = *match.automaton;
    for (node_index n : state->nodes.elements) {
        const automaton_node& node = dfa.nodes[static_cast<std::size_t>(n)];
        if (!node.accepts_multibyte)
            continue;
        if (node.constraint && !next_conditions_hold(node.constraint, match.context_at(position)))
            continue;
        std::int64_t length = node_accepts_multibyte(dfa, n, match.input, position);
        if (length <= 0)
            continue;
        match.max_element_length = std::max(match.max_element_length, length);
        const std::int64_t to = position + length;
        if (int err = prepare_log(match, to))
            return err;
        node_index next = dfa.next_of[static_cast<std::size_t>(n)];
        if (next < 0)
            continue;
        node_set dest = dfa.closures[static_cast<std::size_t>(next)];
        automaton_state*& entry = match.state_log[static_cast<std::size_t>(to)];
        if (entry)
            node_set_merge(dest, entry->entrance_nodes());
        entry = state_acquire_with_context(dfa, dest, match.context_at(to - 1));
    }
    return PATTERN_OK;
}

// Runs the automaton from the window start (the candidate); returns the
// end of the match found (the longest when wanted), -1 for none and -2
// when memory ran out. `skipped` receives how many following candidates
// are known to fail too.
std::int64_t forward_pass(match_context& match, bool longest, std::int64_t& skipped)
{
    pattern_automaton& dfa = *match.automaton;
    skipped = 0;
    if (ensure_window(match, 0))
        return -2;
    std::int64_t p = 0;
    automaton_state* state = initial_state_for(dfa, match.context_at(-1));
    if (match.has_state_log) {
        std::fill(match.state_log.begin(), match.state_log.begin() + match.state_log_top + 1, nullptr);
        match.state_log_top = 0;
        match.state_log[0] = state;
        bool failed = false;
        state = backref_position(match, 0, state, failed);
        if (failed)
            return -2;
    }
    std::int64_t match_end = -1;
    if (state_halts_at(match, state, p)) {
        if (!longest)
            return p;
        match_end = p;
    }
    // Candidates passed while the automaton stays in the state a start there
    // would have are known to fail when this one fails.
    bool skipping = !match.backrefs;
    while (p < match.input.stop) {
        if (ensure_window(match, p + 1))
            return -2;
        if (match.has_state_log && state->accepts_multibyte && multibyte_step(match, state, p))
            return -2;
        automaton_state* next = transit(match, state, p);
        ++p;
        if (match.has_state_log)
            next = merge_log(match, p, next);
        if (!next) {
            if (!match.has_state_log || (match_end >= 0 && !longest))
                break;
            while (!next && p < match.state_log_top) {
                ++p;
                next = match.state_log[static_cast<std::size_t>(p)];
            }
            if (!next)
                break;
            skipping = false;
        }
        if (skipping) {
            if (match_end < 0 && next == initial_state_for(dfa, match.context_at(p - 1)))
                skipped = p;
            else
                skipping = false;
        }
        state = next;
        if (match.backrefs) {
            bool failed = false;
            state = backref_position(match, p, state, failed);
            if (failed)
                return -2;
            skipping = false;
        }
        if (state_halts_at(match, state, p)) {
            match_end = p;
            skipping = false;
            if (!longest)
                break;
        }
    }
    if (match_end >= 0 || match.input.offsets_in_use)
        skipped = 0;
    return match_end;
}

bool anchored_at_start(const pattern_buffer& buffer, const pattern_automaton& dfa)
{
    return dfa.init_state->nodes.empty() && dfa.init_state_word->nodes.empty() &&
           (dfa.init_state_newline->nodes.empty() || !buffer.anchors_at_newline);
}

// The byte the first-byte map is tested on at a raw candidate: the raw
// byte translated, or, with folding or translation in a multibyte locale,
// the converted one (the window moves to the candidate when it lies
// outside it).
int skip_byte(match_context& match, const pattern_buffer& buffer, std::int64_t at, bool converted, unsigned char& byte)
{
    pattern_input& input = match.input;
    if (!converted) {
        const unsigned char b = at < input.raw_length ? input.raw_text[at] : 0;
        byte = buffer.byte_map ? buffer.byte_map[b] : b;
        return PATTERN_OK;
    }
    if (at < input.window_start || at - input.window_start >= input.valid_raw_length) {
        if (int err = pattern_input_reposition(input, at, match.exec_flags))
            return err;
    }
    const std::int64_t index = input.converted_index_of(at - input.window_start);
    byte = index < input.valid_length ? input.byte_at(index) : 0;
    return PATTERN_OK;
}

// Moves a candidate to the next one the first-byte map allows; REG_NOMATCH
// when none is left between the limits.
int skip_candidates(match_context& match, const pattern_buffer& buffer, std::int64_t& candidate, std::int64_t step,
                    std::int64_t low, std::int64_t high)
{
    const unsigned char* map = buffer.first_byte_map;
    const pattern_automaton& dfa = *match.automaton;
    const bool converted = dfa.multibyte() && ((dfa.syntax & SYN_IGNORE_CASE) || buffer.byte_map);
    unsigned char b = 0;
    for (;;) {
        if (candidate < low || candidate > high)
            return REG_NOMATCH;
        if (int err = skip_byte(match, buffer, candidate, converted, b))
            return err;
        if (map[b])
            return PATTERN_OK;
        candidate += step;
    }
}

// Whether the automaton can run straight over the raw bytes of the subject:
// no state log is needed and the text is read byte by byte, unconverted.
bool reads_raw_bytes(const match_context& match, const pattern_buffer& buffer, std::size_t span_count)
{
    const pattern_automaton& dfa = *match.automaton;
    return span_count <= 1 && !dfa.has_multibyte_node && dfa.backref_count == 0 && !buffer.byte_map &&
           !(dfa.syntax & SYN_IGNORE_CASE) && !match.input.multibyte();
}

automaton_state* raw_transit(match_context& match, automaton_state* state, std::int64_t at)
{
    const unsigned char b = match.input.raw_text[at];
    for (;;) {
        if (state->transitions)
            return state->transitions[b];
        if (state->word_transitions) {
            const bool word = pattern_input_raw_context(match.input, at, match.exec_flags) & CTX_WORD;
            return state->word_transitions[b + (word ? 256 : 0)];
        }
        state_build_transitions(*match.automaton, *state);
    }
}

bool raw_halts_at(const match_context& match, const automaton_state* state, std::int64_t at)
{
    if (!state->halt)
        return false;
    if (!state->has_constraint)
        return true;
    const pattern_automaton& dfa = *match.automaton;
    const unsigned context = pattern_input_raw_context(match.input, at, match.exec_flags);
    for (node_index n : state->nodes.elements) {
        const automaton_node& node = dfa.nodes[static_cast<std::size_t>(n)];
        if (node.kind == TOK_END && next_conditions_hold(node.constraint, context))
            return true;
    }
    return false;
}

// The search over raw bytes: the same candidates and the same automaton as
// the general search, without a converted window; what a failed candidate
// passed through makes later candidates that meet it fail at once. Spans are
// offsets of the subject.
int raw_search(match_context& match, const pattern_buffer& buffer, std::int64_t start, std::int64_t last_start,
               std::size_t span_count, match_span* spans)
{
    pattern_automaton& dfa = *match.automaton;
    const pattern_input& input = match.input;
    const bool longest = span_count > 0;
    const unsigned char* map =
        buffer.first_byte_map && buffer.first_byte_map_valid && !buffer.can_match_empty && start != last_start
            ? buffer.first_byte_map
            : nullptr;
    const std::int64_t step = start <= last_start ? 1 : -1;
    const std::int64_t low = std::min(start, last_start);
    const std::int64_t high = std::max(start, last_start);
    const std::int64_t stop = input.raw_stop;
    dead_end_memo dead_ends(dfa.dead_end_storage, start);
    for (std::int64_t candidate = start; candidate >= low && candidate <= high; candidate += step) {
        if (map && !map[candidate < input.raw_length ? input.raw_text[candidate] : 0])
            continue;
        dead_ends.begin_candidate(candidate);
        automaton_state* state =
            dfa.init_state->has_constraint
                ? initial_state_for(dfa, pattern_input_raw_context(input, candidate - 1, match.exec_flags))
                : dfa.init_state;
        std::int64_t end = raw_halts_at(match, state, candidate) ? candidate : -1;
        for (std::int64_t p = candidate; p < stop && (end < 0 || longest);) {
            state = raw_transit(match, state, p);
            ++p;
            if (!state || dead_ends.known(p, state))
                break;
            dead_ends.note(p, state);
            if (state->halt && raw_halts_at(match, state, p))
                end = p;
        }
        if (end >= 0) {
            if (span_count > 0)
                spans[0] = match_span{candidate, end};
            return PATTERN_OK;
        }
    }
    return REG_NOMATCH;
}

// Steps the direct walk of a candidate may take before the search over
// the log takes over: a fixed part and some for each byte it may reach;
// the walks of one call take at most a few times as many for each byte of
// the subject, so that candidates they cannot decide cost little more.
constexpr std::int64_t DIRECT_WALK_STEPS = std::int64_t{1} << 16;
constexpr std::int64_t DIRECT_WALK_STEPS_PER_BYTE = 8;
constexpr std::int64_t DIRECT_CALL_STEPS = std::int64_t{1} << 14;
constexpr std::int64_t DIRECT_CALL_STEPS_PER_BYTE = 16;

// Relaxed searches in a row that find their match where they start, and
// the candidates walked after them without one.
constexpr std::int64_t RELAXED_NEAR_RUN = 4;
constexpr std::int64_t RELAXED_IDLE_CANDIDATES = 256;

// A candidate of a pattern with back-references, first walked without a
// log: on each path a group's span is known where its back-reference is
// met. No match can reach past the end of the relaxed pattern's longest
// match there (`relaxed_end`, a subject offset, when known); it is looked
// up once the walk finds an end.
int walk_directly(match_context& match, const pattern_buffer* relaxed, std::int64_t candidate, std::int64_t relaxed_end,
                  std::size_t span_count, match_span* spans)
{
    const pattern_input& input = match.input;
    // Offsets of a folded window are not those of the subject: no bound.
    const bool bounded = relaxed && !input.offsets_in_use;
    auto walk = [&](std::int64_t end, bool exact) {
        const std::int64_t bound = exact && bounded ? std::min(input.stop, end - input.window_start) : input.stop;
        const std::int64_t steps =
            std::min(DIRECT_WALK_STEPS + DIRECT_WALK_STEPS_PER_BYTE * bound, match.direct_steps_left);
        const std::int64_t before = match.backtrack_steps;
        const int result = pattern_walk_directly(match, bound, exact || !bounded, steps, span_count, spans);
        match.direct_steps_left -= match.backtrack_steps - before;
        return result;
    };
    const int result = walk(relaxed_end, relaxed_end >= 0);
    if (result != PATTERN_WALK_NEEDS_BOUND)
        return result;
    match_span span{-1, -1};
    if (int err = pattern_search_internal(relaxed, reinterpret_cast<const char*>(input.raw_text), input.raw_length,
                                          candidate, candidate, input.raw_stop, 1, &span, match.exec_flags))
        return err;
    return walk(span.end, true);
}

int search(match_context& match, const pattern_buffer& buffer, std::int64_t start, std::int64_t last_start,
           std::size_t span_count, match_span* spans)
{
    pattern_automaton& dfa = *match.automaton;
    pattern_input& input = match.input;
    const bool use_map =
        buffer.first_byte_map && buffer.first_byte_map_valid && !buffer.can_match_empty && start != last_start;
    if (anchored_at_start(buffer, dfa)) {
        if (start != 0 && last_start != 0)
            return REG_NOMATCH;
        start = last_start = 0;
    }
    const bool backrefs = dfa.backref_count > 0;
    const bool longest = span_count > 0 || backrefs;
    const bool groups_wanted = !buffer.no_subexpressions && span_count > 1;
    const std::int64_t step = start <= last_start ? 1 : -1;
    const std::int64_t low = std::min(start, last_start);
    const std::int64_t high = std::max(start, last_start);
    match.has_state_log = span_count > 1 || dfa.has_multibyte_node || backrefs;
    if (match.has_state_log)
        match.state_log.assign(static_cast<std::size_t>(input.buffer_length) + 1, nullptr);
    backref_resolution resolution;
    if (backrefs)
        match.backrefs = &resolution;

    // With back-references, only starts of the relaxed pattern's matches
    // are tried: the next one in the search direction, found anew once
    // passed.
    pattern_buffer* relaxed = backrefs ? dfa.relaxed.get() : nullptr;
    std::int64_t relaxed_start = -1;
    std::int64_t relaxed_end = -1;
    std::int64_t relaxed_near = 0;
    std::int64_t relaxed_idle_until = -1;
    for (std::int64_t candidate = start;; candidate += step) {
        if (candidate < low || candidate > high)
            return REG_NOMATCH;
        // Searching forward, the candidates inside the last relaxed match are
        // walked without looking for the next one.
        // So are candidates for a while after several relaxed searches in a
        // row found their match where they started: they skip nothing there.
        const bool inside_relaxed =
            step > 0 && relaxed_start >= 0 && candidate >= relaxed_start && candidate <= relaxed_end;
        const bool relaxed_idle = step > 0 && candidate < relaxed_idle_until && match.direct_steps_left > 0;
        if (relaxed && !inside_relaxed && !relaxed_idle) {
            if (relaxed_start < 0 || (relaxed_start - candidate) * step < 0) {
                match_span span{-1, -1};
                const int err = pattern_search_internal(relaxed, reinterpret_cast<const char*>(input.raw_text),
                                                        input.raw_length, candidate, step > 0 ? high : low,
                                                        input.raw_stop, 1, &span, match.exec_flags);
                if (err)
                    return err;
                relaxed_start = span.start;
                relaxed_end = span.end;
                relaxed_near = span.start - candidate <= 1 ? relaxed_near + 1 : 0;
                if (relaxed_near == RELAXED_NEAR_RUN) {
                    relaxed_near = 0;
                    relaxed_idle_until = candidate + RELAXED_IDLE_CANDIDATES;
                }
            }
            if (candidate != relaxed_start) {
                candidate = relaxed_start - step;
                continue;
            }
        }
        if (use_map) {
            if (int err = skip_candidates(match, buffer, candidate, step, low, high))
                return err;
        }
        if (int err = pattern_input_reposition(input, candidate, match.exec_flags))
            return err;
        if (!input.begins_char(0))
            continue;
        match.candidate_first_step = match.backtrack_steps;
        if (backrefs && match.direct_steps_left > 0) {
            const int err = walk_directly(match, relaxed, candidate, candidate == relaxed_start ? relaxed_end : -1,
                                          span_count, spans);
            if (err == REG_NOMATCH)
                continue;
            if (err != PATTERN_WALK_UNDECIDED)
                return err;
            match.candidate_first_step = match.backtrack_steps;
        }
        if (backrefs)
            backref_resolution_reset(resolution, dfa);
        match.max_element_length = 1;
        std::int64_t skipped = 0;
        const std::int64_t end = forward_pass(match, longest, skipped);
        if (end == -2)
            return REG_ESPACE;
        if (end < 0) {
            if (step > 0)
                candidate += skipped;
            continue;
        }
        match.match_last = end;
        if (backrefs) {
            const int err = pattern_prune_backrefs_and_assign(match, span_count, spans);
            if (err == REG_NOMATCH)
                continue;
            return err;
        }
        const bool prune = groups_wanted && dfa.has_plural_match;
        if (groups_wanted) {
            match.last_node = accepting_end_node(match, match.state_log[static_cast<std::size_t>(end)], end);
        }
        int err = groups_wanted && match.last_node < 0
                      ? PATTERN_WALK_STUCK
                      : pattern_prune_and_assign(match, buffer, span_count, spans, prune, groups_wanted);
        if (err == PATTERN_WALK_STUCK)
            err = pattern_walk_with_backtracking(match, span_count, spans, true);
        if (err == REG_NOMATCH)
            continue;
        return err;
    }
}

// A converted position of the window as a raw offset of the subject.
std::int64_t subject_offset(const pattern_input& input, std::int64_t position)
{
    return position < 0 ? position : input.window_start + input.raw_offset_of(position);
}

int search_subject(const pattern_buffer& buffer, const char* subject, std::int64_t length, std::int64_t start,
                   std::int64_t last_start, std::int64_t stop, std::size_t span_count, match_span* spans, int eflags,
                   std::int64_t& work_done)
{
    pattern_automaton* dfa = buffer.automaton;
    match_context match;
    match.automaton = dfa;
    match.exec_flags = eflags;
    match.call_work_limit = pattern_call_work_limit(length);
    match.direct_steps_left = DIRECT_CALL_STEPS + DIRECT_CALL_STEPS_PER_BYTE * length;
    pattern_input& input = match.input;
    if (int err = pattern_input_open_for_match(input, reinterpret_cast<const unsigned char*>(subject), length,
                                               dfa->node_count() + 1, buffer.byte_map,
                                               (dfa->syntax & SYN_IGNORE_CASE) != 0, *dfa))
        return err;
    input.raw_stop = input.stop = std::min(stop, length);
    input.tip_context = (eflags & REG_NOTBOL) ? CTX_BUFFER_START : CTX_BUFFER_START | CTX_NEWLINE;
    if (reads_raw_bytes(match, buffer, span_count)) {
        if (anchored_at_start(buffer, *dfa)) {
            if (start != 0 && last_start != 0)
                return REG_NOMATCH;
            start = last_start = 0;
        }
        return raw_search(match, buffer, start, last_start, span_count, spans);
    }
    int result;
    try {
        result = search(match, buffer, start, last_start, span_count, spans);
    } catch (const pattern_space_exhausted&) {
        work_done = match.backtrack_steps;
        throw;
    }
    work_done = match.backtrack_steps;
    if (result == PATTERN_OK) {
        for (std::size_t i = 0; i < span_count; ++i) {
            spans[i].start = subject_offset(input, spans[i].start);
            spans[i].end = subject_offset(input, spans[i].end);
        }
    }
    return result;
}

}  // namespace

int pattern_ensure_window(match_context& match, std::int64_t position) { return ensure_window(match, position); }

int pattern_prepare_log(match_context& match, std::int64_t position) { return prepare_log(match, position); }

int pattern_search_internal(const pattern_buffer* buffer, const char* subject, std::int64_t length, std::int64_t start,
                            std::int64_t last_start, std::int64_t stop, std::size_t span_count, match_span* spans,
                            int eflags, std::int64_t* work_done)
{
    pattern_automaton* dfa = buffer->automaton;
    if (!dfa || !buffer->automaton_used)
        return REG_NOMATCH;
    const std::size_t used_spans = std::min<std::size_t>(span_count, buffer->re_nsub + 1);
    int result = REG_ESPACE;
    std::int64_t work = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (!dfa->init_state || !dfa->init_state_word || !dfa->init_state_newline || !dfa->init_state_text_start)
                automaton_build_initial_states(*dfa);
            result = search_subject(*buffer, subject, length, start, last_start, stop, used_spans, spans, eflags, work);
            break;
        } catch (const state_cache_full&) {
            // States cached by earlier searches filled the budget: start afresh.
            state_cache_clear(*dfa);
            result = REG_ESPACE;
        } catch (const std::bad_alloc&) {
            result = REG_ESPACE;
            break;
        } catch (const pattern_space_exhausted&) {
            result = REG_ESPACE;
            break;
        }
    }
    if (work_done)
        *work_done = work;
    if (result == PATTERN_OK) {
        for (std::size_t i = used_spans; i < span_count; ++i)
            spans[i] = match_span{-1, -1};
        for (std::size_t g = 0; g < dfa->group_map.size(); ++g) {
            const std::size_t to = g + 1;
            const std::size_t from = static_cast<std::size_t>(dfa->group_map[g]) + 1;
            if (from != to && to < used_spans && from < used_spans)
                spans[to] = spans[from];
        }
    }
    return result;
}
