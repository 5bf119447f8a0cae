// Walking the comma-separated items of an option argument.
#pragma once

#include <cstddef>
#include <cstring>

// Calls visit(item, length) for every item, empty ones included, in order;
// stops early and returns false when visit returns false.
template <typename Visit>
bool for_each_comma_item(const char* text, Visit visit)
{
    for (const char* item = text;;) {
        const char* comma = std::strchr(item, ',');
        std::size_t length = comma ? static_cast<std::size_t>(comma - item) : std::strlen(item);
        if (!visit(item, length))
            return false;
        if (!comma)
            return true;
        item = comma + 1;
    }
}
