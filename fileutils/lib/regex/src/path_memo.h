// Remembers the points a path search has already walked from: a node, a
// position, the group spans and the epsilon nodes passed at that position
// (or any key of the caller's). Two paths that meet at the same point lead
// to the same ends, so only the first is followed. Keys are compared
// whole, never by hash alone.
#pragma once

#include "node_set.h"

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

struct match_span;

class path_memo {
public:
    explicit path_memo(std::size_t byte_budget) : byte_budget_(byte_budget) {}

    // False when the point was seen before. Throws pattern_space_exhausted
    // once the remembered points pass the byte budget.
    bool insert(node_index node, std::int64_t position, const std::vector<match_span>& spans,
                const match_span* previous, std::size_t previous_count, const node_set& passed);
    // The same for a key of the caller's own making.
    bool insert_key(std::vector<std::int64_t> key);
    // Forgets every point.
    void clear();

private:
    struct key_hash {
        std::size_t operator()(const std::vector<std::int64_t>& key) const;
    };
    std::unordered_set<std::vector<std::int64_t>, key_hash> seen_;
    std::size_t bytes_ = 0;
    std::size_t byte_budget_;
};
