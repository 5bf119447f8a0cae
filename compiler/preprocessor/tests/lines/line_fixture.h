// An engine reading one text buffer, with line maps of one file.
#pragma once

#include "engine_fixture.h"

#include "buffers/buffers.h"
#include "diagnostics/line_map.h"
#include "lines/source_lines.h"

#include <string>

class line_fixture : public engine_fixture {
protected:
    void TearDown() override
    {
        close_text();
        engine_fixture::TearDown();
    }

    // The fixture's buffer is no buffer of the engine's own stack.
    void close_text()
    {
        if (engine != nullptr) {
            while (internals()->buffer != nullptr && internals()->buffer != &source)
                pop_source_buffer(engine);
            internals()->buffer = nullptr;
            cpp_free_engine(engine);
            engine = nullptr;
        }
        std::free(source.notes);
        source = {};
        if (maps_ready) {
            linemap_release(&maps);
            linemap_free_storage(&maps);
            maps = {};
            maps_ready = false;
        }
    }

    // The text gets room for the byte at its end that cleaning may write.
    void open_text(const std::string& input, cpp_language language = LANG_VAM_C17)
    {
        close_text();
        line_map_set_init(&maps, 1);
        maps_ready = true;
        maps.allocation_size_hook = linemap_exact_allocation_size;
        linemap_add_ordinary_map(&maps, LC_ENTER, 0, "lines.c", 1);
        linemap_begin_line(&maps, 1, 100);
        make_engine(language, &maps);
        text = input + '\n';
        auto* start = reinterpret_cast<const unsigned char*>(text.data());
        source = {};
        source.buf = source.next_line = source.cur = source.line_base = start;
        source.rlimit = start + input.size();
        source.flags = SB_NEED_LINE;
        internals()->buffer = &source;
    }

    // The cleaned logical line, its "\n" excluded.
    std::string clean_line()
    {
        _cpp_normalize_line(engine);
        const auto* start = reinterpret_cast<const char*>(source.cur);
        std::string line;
        for (const char* c = start; *c != '\n'; ++c)
            line += *c;
        return line;
    }

    // Notes before the sentinel, as "kind@offset" from the line start.
    std::string notes()
    {
        std::string out;
        for (unsigned i = 0; i + 1 < source.notes_used; ++i) {
            const line_note& note = source.notes[i];
            out += std::string(1, char(note.kind)) + "@" + std::to_string(note.pos - source.line_base) + " ";
        }
        return out;
    }

    // Moves the lexer to the end of the cleaned line and acts on its notes.
    void process_notes(int in_comment = 0)
    {
        const unsigned char* p = source.cur;
        while (*p != '\n')
            ++p;
        source.cur = p;
        _cpp_process_line_notes(engine, in_comment);
    }

    unsigned current_line_number() { return linemap_line_of(linemap_last_ordinary_map(&maps), maps.highest_line); }

    line_map_set maps{};
    bool maps_ready = false;
    std::string text;
    source_buffer source{};
};
