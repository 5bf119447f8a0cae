/*
 * Tests pushing and popping source buffers, and the line maps made when the input changes file.
 * The fixture builds a fresh map set and engine for each test, and a hook appends the map of each
 * announced file change to file_changes. Tests read that list to tell whether a change was
 * announced and with which map.
 */
#include "buffers/buffers.h"

#include "diagnostics/line_map.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<const line_map*> file_changes;

void note_file_change(cpp_engine*, const line_map* map) { file_changes.push_back(map); }

class BufferStack : public ::testing::Test {
protected:
    void SetUp() override
    {
        file_changes.clear();
        line_map_set_init(&maps, BUILTINS_LOCATION);
        maps.allocation_size_hook = linemap_exact_allocation_size;
        engine = cpp_new_engine(LANG_VAM_C17, nullptr, &maps);
        engine->internals->callbacks.on_file_change = note_file_change;
    }

    void TearDown() override
    {
        // Empties the stack a test may have left behind before the engine is freed. The maps go
        // last because the engine was created with a pointer to them.
        while (engine->internals->buffer)
            pop_source_buffer(engine);
        cpp_free_engine(engine);
        linemap_release(&maps);
        linemap_free_storage(&maps);
    }

    line_map_set maps{};
    cpp_engine* engine = nullptr;
};

TEST_F(BufferStack, PushedBuffersStackAndPopBackInOrder)
{
    static unsigned char outer[] = "outer\n";
    source_buffer* first = push_source_buffer(engine, outer, 6, false);
    EXPECT_EQ(first->buf, outer);
    EXPECT_EQ(first->next_line, outer);
    EXPECT_EQ(first->rlimit, outer + 6);
    EXPECT_EQ(first->flags, SB_NEED_LINE);
    EXPECT_EQ(first->prev, nullptr);
    EXPECT_EQ(first->file, nullptr);

    // Eight bytes hold the six characters and the terminator. This block and the notes block below
    // are handed to the buffer, and the test does not free them itself.
    auto* owned = static_cast<unsigned char*>(std::malloc(8));
    std::memcpy(owned, "inner\n", 7);
    source_buffer* second = push_source_buffer(engine, owned, 6, true);
    second->to_free = owned;
    second->notes = static_cast<line_note*>(std::malloc(sizeof(line_note)));
    EXPECT_EQ(second->flags, SB_NEED_LINE | SB_FROM_STAGE3);
    EXPECT_EQ(second->prev, first);
    EXPECT_EQ(engine->internals->buffer, second);

    // Set by hand so that the check after the pop shows that popping clears it.
    engine->skipping = true;
    pop_source_buffer(engine);
    EXPECT_EQ(engine->internals->buffer, first);
    EXPECT_FALSE(engine->skipping);
    EXPECT_TRUE(file_changes.empty());  // text buffers change no file
    pop_source_buffer(engine);
    EXPECT_EQ(engine->internals->buffer, nullptr);
}

TEST_F(BufferStack, FileChangeAddsAMapAndStartsItsFirstLine)
{
    change_line_map_file(engine, LC_ENTER, "a.c", 1, 0);
    const ordinary_line_map* map = linemap_last_ordinary_map(&maps);
    ASSERT_NE(map, nullptr);
    EXPECT_STREQ(map->file, "a.c");
    EXPECT_EQ(map->first_line, 1u);
    EXPECT_EQ(linemap_line_of(map, maps.highest_line), 1u);
    ASSERT_EQ(file_changes.size(), 1u);
    EXPECT_EQ(file_changes[0], map);

    change_line_map_file(engine, LC_LEAVE, nullptr, 0, 0);
    ASSERT_EQ(file_changes.size(), 2u);
    EXPECT_EQ(file_changes[1], nullptr);  // leaving the main file ends the input
}

TEST_F(BufferStack, BuiltinLinesReadAgainReuseTheirMap)
{
    change_line_map_file(engine, LC_RENAME_VERBATIM, "a.i", 0, 0);
    const ordinary_line_map* map = linemap_last_ordinary_map(&maps);
    linemap_begin_line(&maps, 1, 80);
    linemap_begin_line(&maps, 2, 80);
    const unsigned maps_before = maps.ordinary_used;

    change_line_map_file(engine, LC_RENAME_VERBATIM, "a.i", 0, 0);
    EXPECT_EQ(maps.ordinary_used, maps_before);
    EXPECT_EQ(maps.highest_location, map->map_start);
    EXPECT_EQ(maps.highest_line, map->map_start);
    EXPECT_EQ(file_changes.back(), map);

    // On another line, or for another file, a new map is added.
    linemap_begin_line(&maps, 1, 80);
    change_line_map_file(engine, LC_RENAME_VERBATIM, "a.i", 0, 0);
    EXPECT_EQ(maps.ordinary_used, maps_before + 1);
}

}  // namespace
