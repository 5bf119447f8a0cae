/*
 * Converts between a row's index and its code by stepping through the sorted map, so the cost
 * grows with the index.
 */
#include "keymap_table.h"

#include <iterator>

const KeymapRow* keymap_row_at(int index)
{
    if (index < 0 || index >= static_cast<int>(keymap_table.size()))
        return nullptr;
    return &*std::next(keymap_table.begin(), index);
}

std::optional<int> keymap_index_of(const std::string& code)
{
    const auto row = keymap_table.find(code);
    if (row == keymap_table.end())
        return std::nullopt;
    return static_cast<int>(std::distance(keymap_table.begin(), row));
}
