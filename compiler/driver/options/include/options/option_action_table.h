// A table from option index to the function that carries the option out, so
// each option's code is found under its own name.
#pragma once

#include <cstddef>
#include <initializer_list>

#include "options/option_table.h"

template <typename Action>
class option_action_table {
public:
    struct entry {
        std::size_t option;
        Action action;
    };

    option_action_table(std::initializer_list<entry> entries)
    {
        for (const entry& e : entries)
            actions_[e.option] = e.action;
    }

    // The option's action, or null when it has none.
    Action find(std::size_t option) const { return option < option_count ? actions_[option] : nullptr; }

private:
    Action actions_[option_count] = {};
};
