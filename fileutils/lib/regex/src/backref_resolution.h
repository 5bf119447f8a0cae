// Back-references during the forward pass: the spans a referenced group
// can have at a position, found from recorded group openings and checked
// for arrival, cached per (back-reference, position).
#pragma once

#include "match_context.h"

#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <vector>

// States computed forward from one boundary node, kept across calls.
struct arrival_path {
    std::int64_t next = -1;  // next position to compute; -1 before the first
    // States from the top position `first` on.
    std::int64_t first = 0;
    std::vector<automaton_state*> states;
    // Moves of the resolution when the state at `next` was last expanded
    // through them: with no new move, expanding again changes nothing.
    std::size_t moves_seen = 0;
    // No position past this one holds a state yet.
    std::int64_t last_filled = -1;
    // On the path of a closing, the group keeps the span it has just closed:
    // a back-reference to it moves by that span's length, the same for every
    // opening that shares the path, else -1 (any length).
    std::int64_t span_length = -1;
    // Whether the path is in the resolution's `live_paths`.
    bool listed = false;
    // On an opening's path: the opening's index, and the opening whose path
    // this one follows from position `joined_at` on, where they met with
    // the same state.
    std::int64_t opening = -1;
    std::int64_t joined = -1;
    std::int64_t joined_at = 0;
};

struct group_closing {
    node_index close_node = -1;
    std::int64_t position = 0;
    // Index of the arrival path from (close node, position): the same for
    // every opening that closes there, so openings share it.
    std::size_t path = 0;
    // The back-reference and position this span was last recorded for.
    node_index recorded_backref = -1;
    std::int64_t recorded_position = -1;
};

struct group_opening {
    std::int64_t position = 0;
    node_index open_node = -1;
    arrival_path path;
    std::vector<group_closing> closings;
    // Positions below this one were searched for closings.
    std::int64_t searched_below = 0;
    // Closings before this index have arrival paths found without a state
    // at their back-reference or later.
    std::size_t dead_closings = 0;
};

struct backref_entry {
    node_index node = -1;
    std::int64_t position = 0;
    std::int64_t group_start = 0;
    std::int64_t group_end = 0;
    // Groups whose boundaries an empty back-reference may still reach
    // without input: all for an empty span, none otherwise.
    std::uint64_t reachable_groups = 0;
    bool more = false;  // the next entry has the same position
};

// A distinct move of a back-reference at a position: entries whose spans
// have the same length lead to the same place.
struct backref_move {
    node_index node = -1;
    std::int64_t position = 0;
    std::int64_t length = 0;
};

struct backref_resolution {
    std::vector<group_opening> openings;
    // Openings, in index order, that may still give a span: once an
    // opening's path holds no state and its closings' paths are dead, no
    // later resolution can use it.
    std::vector<std::size_t> live_openings;
    std::vector<backref_entry> entries;
    // The entries' moves, in the same position order, each once.
    std::vector<backref_move> moves;
    std::set<std::tuple<node_index, std::int64_t>> moves_here;
    // Arrival paths of closings by (close node, position).
    std::vector<arrival_path> closing_paths;
    std::map<std::pair<node_index, std::int64_t>, std::size_t> closing_path_index;
    // The opening whose path first held a state at a position with nothing
    // landed further on, by (group, position, state): another path there
    // with the same state goes the same way.
    std::map<std::tuple<std::int64_t, std::int64_t, const automaton_state*>, std::size_t> opening_path_states;
    // Slots held by the arrival paths of all openings and closings.
    std::size_t path_slots = 0;
    // (back-reference, group start, group end) of the entries at the
    // position being resolved, which is the only one that gains entries.
    std::int64_t spans_position = -1;
    std::set<std::tuple<node_index, std::int64_t, std::int64_t>> spans_here;
    // For each arrival path of closings, the (opening, closing) records
    // that use it.
    std::vector<std::vector<std::pair<std::size_t, std::size_t>>> closing_path_users;
    // Arrival paths of closings, in index order, that may still hold a state
    // at the position being resolved or later. New entries come only at
    // that position, so a path without such a state never gains one.
    std::vector<std::size_t> live_paths;
    // Paths in `live_paths` found without such a state since it was last
    // compacted.
    std::size_t dead_listed = 0;
    // Runs of text found to repeat, by the distance of the repetition d:
    // the subject at i equals the subject at i + d for every i from
    // `from` below `to`. Candidates are resolved in position order, so
    // the runs only move forward.
    struct repeat_run {
        std::int64_t from = -1;
        std::int64_t to = -1;
    };
    std::vector<repeat_run> repeat_runs;
    // Nodes and entries looked at by limit checks since the caller last
    // charged them to the work budget.
    std::int64_t limit_steps = 0;
    // Scratch of one resolution: the repeated length at each opening.
    std::vector<std::int64_t> opening_repeats;
};

enum boundary_kind {
    BOUNDARY_OPEN,
    BOUNDARY_CLOSE
};

// Prepares the records for one candidate of a pattern with back-references.
void backref_resolution_reset(backref_resolution& res, const pattern_automaton& dfa);

// Records the openings of referenced groups among the nodes at a position.
void backref_record_openings(match_context& match, backref_resolution& res, std::int64_t position,
                             const node_set& nodes);

// The back-reference step of the forward pass at a position: resolves every
// back-reference logged there and merges its destinations into the log.
// 0 on success, else an error code.
int backref_step(match_context& match, backref_resolution& res, std::int64_t position);

// Index of the first cache entry at a position, or the entry count.
std::size_t backref_first_entry(const backref_resolution& res, std::int64_t position);
// Index of the first move at a position, or the move count.
std::size_t backref_first_move(const backref_resolution& res, std::int64_t position);
