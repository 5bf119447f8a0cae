/*
 * Implements the set operations on ascending vectors with binary searches and linear merges. Where
 * two sets must be interleaved, the result is built in a per-thread buffer and swapped into the
 * destination, whose old storage becomes the next buffer. Inputs must already be ascending and
 * free of duplicates, since nothing here sorts or checks them.
 */
#include "node_set.h"

#include <algorithm>
#include <iterator>
#include <new>

// Growth errors surface as std::bad_alloc, which the engine's entry points
// turn into REG_ESPACE; the boolean results keep the record interface.

namespace {

// Buffers that unions and intersections are built in. A union's buffer is
// swapped with its result's vector, so buffers go round instead of being
// made for each operation.
std::vector<node_index>& union_buffer()
{
    thread_local std::vector<node_index> buffer;
    buffer.clear();
    return buffer;
}

// Kept apart from the union buffer because node_set_add_intersection hands this one to merge_into
// as the source; with a single buffer, union_buffer() would clear that source before it was read.
std::vector<node_index>& intersection_buffer()
{
    thread_local std::vector<node_index> buffer;
    buffer.clear();
    return buffer;
}

void merge_into(std::vector<node_index>& destination, const std::vector<node_index>& source)
{
    if (source.empty())
        return;
    if (destination.empty()) {
        destination = source;
        return;
    }
    // Sets that do not overlap are joined without a merge: {1, 4} and {6, 9}. The test is strict,
    // so {1, 4} and {4, 9} go on to the merge, which keeps a single 4.
    if (destination.back() < source.front()) {
        destination.insert(destination.end(), source.begin(), source.end());
        return;
    }
    std::vector<node_index>& result = union_buffer();
    result.reserve(destination.size() + source.size());
    std::set_union(destination.begin(), destination.end(), source.begin(), source.end(), std::back_inserter(result));
    destination.swap(result);
}

}  // namespace

std::int64_t node_set_contains(const node_set& set, node_index node)
{
    auto it = std::lower_bound(set.elements.begin(), set.elements.end(), node);
    if (it == set.elements.end() || *it != node)
        return 0;
    return (it - set.elements.begin()) + 1;
}

bool node_set_insert(node_set& set, node_index node)
{
    auto it = std::lower_bound(set.elements.begin(), set.elements.end(), node);
    // A node already present also gives true, so the result does not tell whether the set grew.
    if (it != set.elements.end() && *it == node)
        return true;
    set.elements.insert(it, node);
    return true;
}

bool node_set_append(node_set& set, node_index node)
{
    set.elements.push_back(node);
    return true;
}

bool node_set_copy(node_set& destination, const node_set& source)
{
    destination.elements = source.elements;
    return true;
}

bool node_set_union(node_set& destination, const node_set& a, const node_set& b)
{
    // Built aside, so the destination may be a or b itself: it changes only in the swap, after
    // both have been read.
    std::vector<node_index>& result = union_buffer();
    result.reserve(a.elements.size() + b.elements.size());
    std::set_union(a.elements.begin(), a.elements.end(), b.elements.begin(), b.elements.end(),
                   std::back_inserter(result));
    destination.elements.swap(result);
    return true;
}

bool node_set_merge(node_set& destination, const node_set& source)
{
    merge_into(destination.elements, source.elements);
    return true;
}

bool node_set_add_intersection(node_set& destination, const node_set& a, const node_set& b)
{
    std::vector<node_index>& common = intersection_buffer();
    std::set_intersection(a.elements.begin(), a.elements.end(), b.elements.begin(), b.elements.end(),
                          std::back_inserter(common));
    merge_into(destination.elements, common);
    return true;
}

bool node_set_equal(const node_set& a, const node_set& b) { return a.elements == b.elements; }

// Takes a zero-based index below count(), so a nonzero result of node_set_contains must be lowered
// by 1 first.
void node_set_remove_at(node_set& set, std::int64_t index) { set.elements.erase(set.elements.begin() + index); }
