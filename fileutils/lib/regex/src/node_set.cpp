#include "node_set.h"

#include <algorithm>
#include <iterator>
#include <new>

// Growth errors surface as std::bad_alloc, which the engine's entry points
// turn into REG_ESPACE; the boolean results keep the record interface.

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
    std::vector<node_index> result;
    result.reserve(a.elements.size() + b.elements.size());
    std::set_union(a.elements.begin(), a.elements.end(), b.elements.begin(), b.elements.end(),
                   std::back_inserter(result));
    destination.elements.swap(result);
    return true;
}

bool node_set_merge(node_set& destination, const node_set& source)
{
    if (source.empty())
        return true;
    if (destination.empty()) {
        destination.elements = source.elements;
        return true;
    }
    if (destination.elements.back() < source.elements.front()) {
        destination.elements.insert(destination.elements.end(), source.elements.begin(), source.elements.end());
        return true;
    }
    std::vector<node_index> result;
    result.reserve(destination.elements.size() + source.elements.size());
    std::set_union(destination.elements.begin(), destination.elements.end(), source.elements.begin(),
                   source.elements.end(), std::back_inserter(result));
    destination.elements.swap(result);
    return true;
}

bool node_set_add_intersection(node_set& destination, const node_set& a, const node_set& b)
{
    node_set common;
    std::set_intersection(a.elements.begin(), a.elements.end(), b.elements.begin(), b.elements.end(),
                          std::back_inserter(common.elements));
    return node_set_merge(destination, common);
}

bool node_set_equal(const node_set& a, const node_set& b) { return a.elements == b.elements; }

void node_set_remove_at(node_set& set, std::int64_t index) { set.elements.erase(set.elements.begin() + index); }
