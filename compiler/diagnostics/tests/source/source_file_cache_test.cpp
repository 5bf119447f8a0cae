// The source-file cache: line splitting, slots, the line record, byte-order
// marks, converted files, and display columns in reports.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "diagnostics/diagnostic.h"
#include "diagnostics/source_file_cache.h"
#include "source_files_fixture.h"

namespace {

using source_cache = source_files;

// Reads lines through the source-file cache and then looks into its slots to see what was kept. A
// file is loaded into a slot when a line of it is first asked for, and later requests use that
// slot until it is evicted or reused. slot_of finds a file that is already held and gives null
// otherwise, without loading it; it needs a cache to exist, so tests read a line first. The
// character-set tests choose the conversion before they load the file it applies to.
source_file_cache_slot* slot_of(const char* path) { return global_diagnostic_engine->source_cache->lookup_file(path); }

// Each line names its own number, so a wrong line shows in the text. Lines with two-digit numbers
// are 8 bytes long with the newline, which the line record test relies on.
std::string numbered_lines(int count)
{
    std::string content;
    for (int i = 1; i <= count; i++)
        content += "line " + std::to_string(i) + "\n";
    return content;
}

// These three callbacks ignore the path and name one character set for whatever file is asked
// about.
const char* latin1(const char*) { return "ISO-8859-1"; }
const char* unknown_set(const char*) { return "NO-SUCH-SET"; }
const char* utf16(const char*) { return "UTF-16LE"; }

TEST_F(source_cache, lines_end_at_each_kind_of_terminator)
{
    const char* mixed = file("mixed.c", "a\r\nb\rc");
    // In a CR LF pair the LF ends the line and the CR stays as its last byte. A lone CR, as after
    // "b", is a terminator and is dropped.
    EXPECT_EQ(text(source_cache_get_line(mixed, 1)), "a\r");
    EXPECT_EQ(text(source_cache_get_line(mixed, 2)), "b");
    EXPECT_EQ(text(source_cache_get_line(mixed, 3)), "c");
    EXPECT_TRUE(source_cache_get_line(mixed, 4).empty());
    EXPECT_TRUE(source_cache_lacks_final_newline(mixed));

    const char* ended = file("ended.c", "a\n");
    EXPECT_FALSE(source_cache_lacks_final_newline(ended));
    EXPECT_EQ(text(source_cache_get_line(ended, 1)), "a");
    // A terminator at the end of the file does not open another, empty line.
    EXPECT_TRUE(source_cache_get_line(ended, 2).empty());

    const char* returned = file("returned.c", "x\r");
    EXPECT_EQ(text(source_cache_get_line(returned, 1)), "x");
    EXPECT_TRUE(source_cache_get_line(returned, 2).empty());
    EXPECT_FALSE(source_cache_lacks_final_newline(returned));

    const char* empty_lines = file("empty-lines.c", "\n\nz\n");
    EXPECT_TRUE(source_cache_get_line(empty_lines, 1).empty());
    EXPECT_EQ(text(source_cache_get_line(empty_lines, 3)), "z");
    EXPECT_EQ(text(source_cache_file_content(empty_lines)), "\n\nz\n");
}

TEST_F(source_cache, missing_lines_and_files_give_empty_spans)
{
    const char* three = file("three.c", "1\n2\n3\n");
    EXPECT_TRUE(source_cache_get_line(three, 0).empty());
    EXPECT_TRUE(source_cache_get_line(three, -1).empty());
    EXPECT_TRUE(source_cache_get_line(three, 5).empty());
    EXPECT_TRUE(source_cache_get_line(nullptr, 1).empty());
    // The failed requests, one of them past the end, must leave the file readable from an earlier
    // line.
    EXPECT_EQ(text(source_cache_get_line(three, 2)), "2");

    const std::string missing = directory + "/missing.c";
    EXPECT_TRUE(source_cache_get_line(missing.c_str(), 1).empty());
    EXPECT_TRUE(source_cache_file_content(missing.c_str()).empty());
    EXPECT_FALSE(source_cache_lacks_final_newline(missing.c_str()));
    EXPECT_TRUE(source_cache_get_line(directory.c_str(), 1).empty());
}

TEST_F(source_cache, lines_across_buffer_growth)
{
    // A CR LF pair split by the first 4096-byte read, and a line longer than
    // the first buffer.
    const std::string first(4095, 'a');
    const std::string long_line(10000, 'b');
    const char* path = file("long.c", first + "\r\n" + long_line + "\nend");
    EXPECT_EQ(text(source_cache_get_line(path, 1)), first + "\r");
    EXPECT_EQ(text(source_cache_get_line(path, 2)), long_line);
    EXPECT_EQ(text(source_cache_get_line(path, 3)), "end");
    EXPECT_EQ(text(source_cache_get_line(path, 1)), first + "\r");
    // 4095 + 2 + 10000 + 4, the last part being the newline and "end".
    EXPECT_EQ(source_cache_file_content(path).length(), first.size() + 2 + long_line.size() + 4);
}

TEST_F(source_cache, seventeenth_file_reuses_the_least_used_slot)
{
    // One file more than the 16 slots hold.
    const char* paths[17];
    for (int i = 0; i < 17; i++)
        paths[i] = file("f" + std::to_string(i) + ".c", "file " + std::to_string(i) + "\n");
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(text(source_cache_get_line(paths[i], 1)), "file " + std::to_string(i));
    // Every file but the fourth is quoted again and again.
    for (int round = 0; round < 10; round++)
        for (int i = 0; i < 16; i++)
            if (i != 3)
                source_cache_get_line(paths[i], 1);

    // No slot is free, so this load must push out the file with the fewest uses, paths[3].
    EXPECT_EQ(text(source_cache_get_line(paths[16], 1)), "file 16");
    source_file_cache* cache = engine->source_cache;
    int cached = 0;
    for (unsigned i = 0; i < source_file_cache::SLOT_COUNT; i++)
        if (cache->slots[i].path)
            cached++;
    EXPECT_EQ(cached, 16);
    EXPECT_EQ(slot_of(paths[3]), nullptr);
    EXPECT_NE(slot_of(paths[0]), nullptr);
    EXPECT_NE(slot_of(paths[15]), nullptr);

    // The evicted file is read again on demand, into the least-used slot.
    EXPECT_EQ(text(source_cache_get_line(paths[3], 1)), "file 3");
    EXPECT_NE(slot_of(paths[3]), nullptr);
    // File 16 has been read just once, yet it must not be the one that gives way when file 3
    // returns.
    EXPECT_NE(slot_of(paths[16]), nullptr);
}

TEST_F(source_cache, eviction_empties_the_slot)
{
    const char* path = file("evicted.c", "old\n");
    EXPECT_EQ(text(source_cache_get_line(path, 1)), "old");
    file("evicted.c", "new text\n");
    // A change on disk goes unnoticed while the file is held; the new text appears after the
    // eviction below.
    EXPECT_EQ(text(source_cache_get_line(path, 1)), "old");
    diagnostics_file_cache_forcibly_evict_file(path);
    EXPECT_EQ(slot_of(path), nullptr);
    EXPECT_EQ(text(source_cache_get_line(path, 1)), "new text");
    EXPECT_DEATH(diagnostics_file_cache_forcibly_evict_file(nullptr), "diagnostics_file_cache_forcibly_evict_file");
}

TEST_F(source_cache, line_record_of_a_long_file)
{
    const char* path = file("long.c", numbered_lines(1000));
    // Mapping the lines gives the slot its line_count_hint, which sets how far apart the recorded
    // lines are.
    map_file(path, 1000);
    EXPECT_EQ(text(source_cache_get_line(path, 1000)), "line 1000");
    source_file_cache_slot* slot = slot_of(path);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->line_count_hint, 1000u);
    ASSERT_EQ(slot->line_record.length(), 100u);
    EXPECT_EQ(slot->line_record[0].line, 1u);
    EXPECT_EQ(slot->line_record[1].line, 10u);
    EXPECT_EQ(slot->line_record[2].line, 20u);
    EXPECT_EQ(slot->line_record[99].line, 990u);

    // Line 25 is read again from the entry of line 20: with that entry made
    // to say line 20 starts where line 21 does, the fifth line after is 26.
    EXPECT_EQ(text(source_cache_get_line(path, 25)), "line 25");
    EXPECT_EQ(slot->last_line, 25u);
    const size_t line_20_start = slot->line_record[2].start;
    slot->line_record[2].start += 8;
    EXPECT_EQ(text(source_cache_get_line(path, 25)), "line 26");
    slot->line_record[2].start = line_20_start;
    slot->last_line = 0;  // the walk restarts from the top
    // last_line and next_line_start describe one position and must be reset together. The altered
    // entry left them one line apart, and a walk going on from there would be off by one.
    slot->next_line_start = 0;
    for (int line : {999, 1, 500, 10, 11, 990, 991, 7})
        EXPECT_EQ(text(source_cache_get_line(path, line)), "line " + std::to_string(line));
    // Reading lines again must not add entries a second time.
    EXPECT_EQ(slot->line_record.length(), 100u);
}

TEST_F(source_cache, line_record_of_a_short_file)
{
    const char* path = file("short.c", numbered_lines(50));
    map_file(path, 50);
    EXPECT_EQ(text(source_cache_get_line(path, 50)), "line 50");
    source_file_cache_slot* slot = slot_of(path);
    ASSERT_NE(slot, nullptr);
    // With fewer lines than the 100 entries of the longer file, each line gets its own entry, and
    // entry i holds line i + 1.
    ASSERT_EQ(slot->line_record.length(), 50u);
    for (uint32_t i = 0; i < 50; i++)
        EXPECT_EQ(slot->line_record[i].line, i + 1);
    // An earlier line comes straight from its entry.
    EXPECT_EQ(text(source_cache_get_line(path, 30)), "line 30");
    EXPECT_EQ(slot->last_line, 50u);
    // Without a hint nothing is recorded and earlier lines are read again.
    const char* unmapped = file("unmapped.c", numbered_lines(20));
    EXPECT_EQ(text(source_cache_get_line(unmapped, 20)), "line 20");
    EXPECT_EQ(slot_of(unmapped)->line_record.length(), 0u);
    EXPECT_EQ(text(source_cache_get_line(unmapped, 3)), "line 3");
}

TEST_F(source_cache, byte_order_mark_is_skipped_when_asked)
{
    const char* marked = file("marked.c", "\xEF\xBB\xBFint x;\nint y;\n");
    EXPECT_EQ(text(source_cache_get_line(marked, 1)), "\xEF\xBB\xBFint x;");
    // The slot holds the text with its mark, so it is emptied to have the file loaded under the
    // new setting.
    diagnostics_file_cache_forcibly_evict_file(marked);
    // No callback means no conversion; the last argument asks for the mark to be skipped.
    diagnostic_set_input_charset(engine, nullptr, true);
    EXPECT_EQ(text(source_cache_get_line(marked, 1)), "int x;");
    EXPECT_EQ(text(source_cache_get_line(marked, 2)), "int y;");
    EXPECT_EQ(text(source_cache_file_content(marked)), "int x;\nint y;\n");
    // A file without a mark must lose nothing, even one just three bytes long.
    const char* plain = file("plain.c", "ab\n");
    EXPECT_EQ(text(source_cache_get_line(plain, 1)), "ab");
}

TEST_F(source_cache, files_in_another_character_set_are_converted)
{
    diagnostic_set_input_charset(engine, latin1, false);
    const char* path = file("latin1.c", "caf\xE9\nna\xEFve");
    EXPECT_EQ(text(source_cache_get_line(path, 1)), "caf\xC3\xA9");
    EXPECT_EQ(text(source_cache_get_line(path, 2)), "na\xC3\xAFve");
    EXPECT_TRUE(source_cache_lacks_final_newline(path));
    // A set iconv lacks copies the bytes; an unreadable file stays empty.
    diagnostic_set_input_charset(engine, unknown_set, false);
    const char* other = file("other.c", "x\xE9\n");
    EXPECT_EQ(text(source_cache_get_line(other, 1)), "x\xE9");
    const std::string missing = directory + "/missing.c";
    EXPECT_TRUE(source_cache_get_line(missing.c_str(), 1).empty());
    // A file that fails to convert is not kept in a slot.
    diagnostic_set_input_charset(engine, utf16, false);
    // The bytes hold "a" and then U+DC00, an unpaired low surrogate, which cannot be converted
    // from UTF-16LE.
    const char* broken = file("broken.c", std::string("a\0\0\xDC", 4));
    EXPECT_TRUE(source_cache_get_line(broken, 1).empty());
    EXPECT_EQ(slot_of(broken), nullptr);
    // The text does lack a final newline, but a file that could not be loaded answers false.
    EXPECT_FALSE(source_cache_lacks_final_newline(broken));
}

TEST_F(source_cache, reported_columns_are_display_columns)
{
    const char* path = file("w.c", "\tx = 1;\n\xE6\x97\xA5\xE6\x9C\xAC y;\nab\xE9z\n");
    map_file(path, 3);
    engine->show_column = true;
    // Byte 2 follows a tab that fills 8 columns, so the report says 9.
    error_at(at(1, 2), "after a tab");
    // Two characters of three bytes and two columns come first, then a space: byte 8 is column 2 +
    // 2 + 1 + 1 = 6.
    error_at(at(2, 8), "after wide characters");
    // The undecodable byte counts as one column, so byte and display column agree at 4.
    error_at(at(3, 4), "after a bad byte");
    // The unit is looked up for each report: the location of the first error now prints as column
    // 2.
    engine->column_unit = COLUMN_UNIT_BYTE;
    error_at(at(1, 2), "in bytes");
    const std::string p = path;
    EXPECT_EQ(output(), p + ":1:9: error: after a tab\n" + p + ":2:6: error: after wide characters\n" + p +
                            ":3:4: error: after a bad byte\n" + p + ":1:2: error: in bytes\n");
}

TEST_F(source_cache, cache_lives_with_the_engine)
{
    const char* path = file("a.c", "a\n");
    // The cache is made on first use, so an engine that never quotes source has none.
    EXPECT_EQ(engine->source_cache, nullptr);
    source_cache_get_line(path, 1);
    ASSERT_NE(engine->source_cache, nullptr);
    diagnostic_file_cache_release();
    EXPECT_EQ(engine->source_cache, nullptr);
    // Creates the cache at once, without waiting for a line to be read. Finishing the engine must
    // then release it.
    diagnostic_file_cache_init();
    EXPECT_NE(engine->source_cache, nullptr);
    diagnostic_engine_finish(engine);
    EXPECT_EQ(engine->source_cache, nullptr);
}

TEST(text_span, checked_access)
{
    const text_span span("abcdef", 6);
    EXPECT_EQ(span.subspan(2, 3).length(), 3u);
    EXPECT_EQ(span.subspan(2, 3)[0], 'c');
    EXPECT_EQ(span.subspan(5, 1)[0], 'f');
    // The copy is closed with a null and allocated separately, so the caller has to free it.
    char* copy = span.subspan(1, 2).copy();
    EXPECT_STREQ(copy, "bc");
    std::free(copy);
    // An empty span drops its pointer, even when it was built from a real one.
    EXPECT_EQ(text_span("x", 0).data(), nullptr);
    // The offset must lie inside the span: 6 is refused although no characters are asked for.
    // Below, 4 + 3 runs one past the end.
    EXPECT_DEATH(span.subspan(6, 0), "subspan");
    EXPECT_DEATH(span.subspan(4, 3), "subspan");
    // The expected text is a regular expression, so the brackets of the operator's name are
    // escaped.
    EXPECT_DEATH(span[6], "operator\\[\\]");
}

}  // namespace
