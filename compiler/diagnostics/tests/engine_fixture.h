// A global engine whose printer writes into memory, and a line-map set over
// real temporary source files.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/line_map.h"

class captured_engine : public ::testing::Test {
protected:
    void SetUp() override { start(3); }

    void TearDown() override
    {
        // The engine is finished while the stream is still open, because finishing may print a
        // summary line.
        if (global_diagnostic_engine->printer)
            diagnostic_engine_finish(global_diagnostic_engine);
        if (stream)
            std::fclose(stream);
        // The memory behind open_memstream belongs to the caller and outlives fclose. Clearing the
        // pointers and maps_ready lets a test call TearDown itself before the framework does.
        std::free(buffer);
        stream = nullptr;
        buffer = nullptr;
        if (maps_ready) {
            linemap_release(&maps);
            linemap_free_storage(&maps);
        }
        global_line_maps = nullptr;
        maps_ready = false;
    }

    void start(int option_count)
    {
        program_name = "tov";
        engine = global_diagnostic_engine;
        diagnostic_engine_init(engine, option_count);
        stream = open_memstream(&buffer, &size);
        // The printer exists only after the engine is initialised, so the stream is redirected
        // last.
        pp_set_stream(engine->printer, stream);
    }

    std::string output()
    {
        // Flushing makes the stream update buffer and size. The text is everything since start,
        // and it can still be read after the engine is finished.
        std::fflush(stream);
        return std::string(buffer, size);
    }

    // An empty set made the process-wide one.
    void new_maps()
    {
        line_map_set_init(&maps, BUILTINS_LOCATION);
        maps.allocation_size_hook = linemap_exact_allocation_size;
        maps_ready = true;
        global_line_maps = &maps;
    }

    // A set with one main file of the given lines; lines get column bits.
    void map_file(const char* name, int lines)
    {
        new_maps();
        linemap_add_ordinary_map(&maps, LC_ENTER, 0, name, 1);
        for (int line = 1; line <= lines; line++)
            linemap_begin_line(&maps, line, 100);
    }

    // Needs map_file first. One file can be spread over several maps, so the search runs from the
    // newest back to the first that starts at or before the line. This holds for a single file
    // only.
    location_t at(int line, int column)
    {
        const ordinary_line_map* map = linemap_last_ordinary_map(&maps);
        for (unsigned i = maps.ordinary_used; i-- > 0;) {
            map = &maps.ordinary_maps[i];
            if (map->first_line <= unsigned(line))
                break;
        }
        return linemap_line_column_location(&maps, map, line, column);
    }

    diagnostic_engine* engine = nullptr;
    FILE* stream = nullptr;
    char* buffer = nullptr;
    size_t size = 0;
    line_map_set maps{};
    bool maps_ready = false;
};
