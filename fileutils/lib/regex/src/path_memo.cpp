/*
 * Keys of 64-bit words go into an open-addressing table and are stored back to back in one vector,
 * with each slot holding a hash and an offset into it. Both insert forms end in insert_span, which
 * grows the table, probes for an equal key and appends a new one. Clearing raises a generation
 * number instead of wiping the slots, so a slot counts only while its generation is the current
 * one.
 */
#include "path_memo.h"

#include "automaton.h"
#include "fileutils/pattern.h"

#include <algorithm>
#include <span>

namespace {

std::uint64_t key_hash(std::span<const std::int64_t> key)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (std::int64_t value : key) {
        std::uint64_t v = static_cast<std::uint64_t>(value);
        v ^= v >> 33;
        v *= 0xff51afd7ed558ccdULL;
        v ^= v >> 33;
        hash = (hash ^ v) * 0x100000001b3ULL;
        hash ^= hash >> 29;
    }
    // Linear probing takes the low bits: mix the high ones into them.
    hash ^= hash >> 33;
    hash *= 0xc4ceb9fe1a85ec53ULL;
    hash ^= hash >> 33;
    return hash;
}

}  // namespace

// The parts are joined without separators, so keys stay distinct only if the span counts are the
// same in each call. Node 4 at 7 with one span (7,-1), the same previous and nothing passed gives
// 4 7 7 -1 7 -1.
bool path_memo::insert(node_index node, std::int64_t position, std::span<const match_span> spans,
                       std::span<const match_span> previous, const node_set& passed)
{
    scratch_.clear();
    scratch_.push_back(node);
    scratch_.push_back(position);
    for (const match_span& span : spans) {
        scratch_.push_back(span.start);
        scratch_.push_back(span.end);
    }
    for (const match_span& span : previous) {
        scratch_.push_back(span.start);
        scratch_.push_back(span.end);
    }
    scratch_.insert(scratch_.end(), passed.elements.begin(), passed.elements.end());
    return insert_span(scratch_);
}

bool path_memo::insert_key(const std::vector<std::int64_t>& key) { return insert_span(key); }

void path_memo::clear()
{
    if (count_ == 0)
        return;
    keys_.clear();
    count_ = 0;
    // Fresh slots carry generation 0, so the counter must skip 0 when it wraps, or stale and empty
    // slots would look filled.
    if (++generation_ == 0) {
        std::fill(table_.begin(), table_.end(), slot{});
        generation_ = 1;
    }
}

// Whether the table slot holds the key.
bool path_memo::holds(std::size_t s, std::span<const std::int64_t> key) const
{
    const std::size_t at = table_[s].offset;
    const std::size_t length = static_cast<std::size_t>(keys_[at]);
    return length == key.size() && std::equal(key.begin(), key.end(), keys_.begin() + at + 1);
}

void path_memo::grow()
{
    std::vector<slot> old = std::move(table_);
    table_.assign(std::max<std::size_t>(16, 2 * old.size()), slot{});
    const std::size_t mask = table_.size() - 1;
    for (const slot& entry : old) {
        // Slots from before the last clearing point into key storage that is gone, so they are
        // dropped here.
        if (entry.generation != generation_)
            continue;
        std::size_t s = static_cast<std::size_t>(entry.hash) & mask;
        while (in_use(s))
            s = (s + 1) & mask;
        table_[s] = entry;
    }
}

bool path_memo::insert_span(std::span<const std::int64_t> key)
{
    // At most half the slots are filled, which guarantees that probing meets a free one. With 16
    // slots the ninth key makes the table grow to 32; the size stays a power of two, as the mask
    // requires.
    if (2 * (count_ + 1) > table_.size())
        grow();
    const std::uint64_t hash = key_hash(key);
    const std::size_t mask = table_.size() - 1;
    std::size_t s = static_cast<std::size_t>(hash) & mask;
    for (; in_use(s); s = (s + 1) & mask)
        if (table_[s].hash == hash && holds(s, key))
            return false;
    table_[s] = slot{hash, static_cast<std::uint32_t>(keys_.size()), generation_};
    keys_.push_back(static_cast<std::int64_t>(key.size()));
    keys_.insert(keys_.end(), key.begin(), key.end());
    ++count_;
    // Each point is counted with three words of the table, its share at
    // the table's usual load.
    if ((keys_.size() + 3 * count_) * sizeof(std::int64_t) > byte_budget_)
        throw pattern_space_exhausted{};
    return true;
}
