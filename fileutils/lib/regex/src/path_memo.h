// Remembers the points a path search has already walked from: a node, a
// position, the group spans and the epsilon nodes passed at that position
// (or any key of the caller's). Two paths that meet at the same point lead
// to the same ends, so only the first is followed. Keys are compared
// whole, never by hash alone.
#pragma once

#include "node_set.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct match_span;

class path_memo {
public:
    explicit path_memo(std::size_t byte_budget) : byte_budget_(byte_budget) {}

    // False when the point was seen before. Throws pattern_space_exhausted
    // once the remembered points pass the byte budget.
    bool insert(node_index node, std::int64_t position, std::span<const match_span> spans,
                std::span<const match_span> previous, const node_set& passed);
    // The same for a key of the caller's own making.
    bool insert_key(const std::vector<std::int64_t>& key);
    // Forgets every point.
    void clear();

private:
    bool insert_span(std::span<const std::int64_t> key);
    bool holds(std::size_t slot, std::span<const std::int64_t> key) const;
    bool in_use(std::size_t slot) const { return table_[slot].generation == generation_; }
    void grow();

    // Keys back to back, each after its length; a slot of the table holds
    // the key's hash and the offset of its length, and is in use when it
    // was filled since the last clearing.
    std::vector<std::int64_t> keys_;
    struct slot {
        std::uint64_t hash = 0;
        std::uint32_t offset = 0;
        std::uint32_t generation = 0;
    };
    std::vector<slot> table_;
    std::uint32_t generation_ = 1;
    std::size_t count_ = 0;
    // Where `insert` builds its key.
    std::vector<std::int64_t> scratch_;
    std::size_t byte_budget_;
};
