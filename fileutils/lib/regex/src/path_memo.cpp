#include "path_memo.h"

#include "automaton.h"
#include "fileutils/pattern.h"

#include <span>

std::size_t path_memo::key_hash::operator()(const std::vector<std::int64_t>& key) const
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
    return static_cast<std::size_t>(hash);
}

bool path_memo::insert(node_index node, std::int64_t position, const std::vector<match_span>& spans,
                       const match_span* previous, std::size_t previous_count, const node_set& passed)
{
    std::vector<std::int64_t> key;
    key.reserve(2 + 2 * (spans.size() + previous_count) + passed.elements.size());
    key.push_back(node);
    key.push_back(position);
    for (const match_span& span : spans) {
        key.push_back(span.start);
        key.push_back(span.end);
    }
    for (const match_span& span : std::span(previous, previous_count)) {
        key.push_back(span.start);
        key.push_back(span.end);
    }
    key.insert(key.end(), passed.elements.begin(), passed.elements.end());
    return insert_key(std::move(key));
}

bool path_memo::insert_key(std::vector<std::int64_t> key)
{
    const std::size_t cost = key.size() * sizeof(std::int64_t) + 4 * sizeof(void*);
    if (!seen_.insert(std::move(key)).second)
        return false;
    bytes_ += cost;
    if (bytes_ > byte_budget_)
        throw pattern_space_exhausted{};
    return true;
}

void path_memo::clear()
{
    seen_.clear();
    bytes_ = 0;
}
