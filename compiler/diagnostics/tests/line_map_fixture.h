// A line-map set made the process-wide one, with a main file "a.c" whose
// lines have columns up to a given one.
#pragma once

#include <gtest/gtest.h>

#include "diagnostics/line_map.h"

class main_file_maps : public ::testing::Test {
protected:
    void map_main_file(int lines, unsigned last_column, unsigned range_bits = 0)
    {
        line_map_set_init(&set, BUILTINS_LOCATION);
        set.allocation_size_hook = linemap_exact_allocation_size;
        set.new_line_range_bits = range_bits;
        global_line_maps = &set;
        linemap_add_ordinary_map(&set, LC_ENTER, 0, "a.c", 1);
        for (int line = 1; line <= lines; line++) {
            linemap_begin_line(&set, line, 100);
            linemap_column_location(&set, last_column);
        }
    }

    void TearDown() override
    {
        linemap_release(&set);
        linemap_free_storage(&set);
        global_line_maps = nullptr;
    }

    // A place in the main file.
    location_t at(int line, int column)
    {
        return linemap_line_column_location(&set, &set.ordinary_maps[0], line, column);
    }

    line_map_set set;
};
