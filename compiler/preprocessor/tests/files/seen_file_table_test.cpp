/*
 * Checks the saved table of files already seen: one function writes it to a stream, another loads
 * it, and files with equal contents are then kept out if they are once-only or imported. The tests
 * hold a table as a string, so that single bytes can be changed before it is loaded again. One
 * engine does both the writing and the loading, so the include cache is cleared in between to let
 * the answers come from the loaded table.
 */
#include "include_fixture.h"

#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace {

// Eight bytes of count, one flag byte and seven zero bytes: 8 + 1 + 7 = 16.
constexpr std::size_t HEADER_SIZE = 16;
// An entry starts with the file size in eight bytes; the byte at offset 24 is 1 for a once-only
// file.
constexpr std::size_t ENTRY_SIZE = 32;

class SeenFileTable : public include_fixture {
protected:
    // Enters A (once-only) and B, leaves them, and writes the table.
    std::string write_table_of_a_and_b()
    {
        write_file("A.h", "contents of A\n");
        write_file("B.h", "contents of B, longer\n");
        include_file* a = enter("A.h");
        mark_file_once_only(engine, a);
        pop_source_buffer(engine);
        enter("B.h");
        pop_source_buffer(engine);
        std::FILE* stream = std::tmpfile();
        EXPECT_TRUE(_cpp_write_file_entries(engine, stream));
        // The position after writing is the table's length, so it must be taken before the rewind.
        std::string bytes(static_cast<std::size_t>(std::ftell(stream)), '\0');
        std::rewind(stream);
        EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), stream), bytes.size());
        std::fclose(stream);
        return bytes;
    }

    bool load(const std::string& bytes)
    {
        std::FILE* stream = std::tmpfile();
        std::fwrite(bytes.data(), 1, bytes.size(), stream);
        std::rewind(stream);
        const bool loaded = _cpp_load_file_entries(engine, stream);
        std::fclose(stream);
        return loaded;
    }

    // A new file with the same text as a written one, entered with the kind.
    bool enter_copy(const std::string& name, const std::string& text, include_kind kind = INC_INCLUDE)
    {
        write_file(name, text);
        // enter gives null for a file that is kept out, so false here means "already seen".
        return enter(name, kind) != nullptr;
    }
};

TEST_F(SeenFileTable, WrittenTableHasTheHeaderAndSortedEntries)
{
    const std::string bytes = write_table_of_a_and_b();
    ASSERT_EQ(bytes.size(), HEADER_SIZE + 2 * ENTRY_SIZE);
    std::uint64_t count;
    std::memcpy(&count, bytes.data(), sizeof count);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(bytes[8], 1);
    EXPECT_EQ(bytes.substr(9, 7), std::string(7, '\0'));
    // Entries are ordered by their raw bytes. A's text has 14 bytes and B's 22, so the leading
    // size already decides.
    EXPECT_LT(std::memcmp(bytes.data() + HEADER_SIZE, bytes.data() + HEADER_SIZE + ENTRY_SIZE, ENTRY_SIZE), 0);
    std::int64_t first_size;
    std::memcpy(&first_size, bytes.data() + HEADER_SIZE, sizeof first_size);
    EXPECT_EQ(first_size, 14);  // "contents of A\n" sorts first by its size bytes
    EXPECT_EQ(bytes[HEADER_SIZE + 24], 1);
}

TEST_F(SeenFileTable, LoadedTableKeepsOnceOnlyContentsOutUnderAnyName)
{
    const std::string bytes = write_table_of_a_and_b();
    clear_include_cache(engine);
    ASSERT_TRUE(load(bytes));
    EXPECT_FALSE(enter_copy("copy_of_A.h", "contents of A\n"));
    EXPECT_TRUE(enter_copy("copy_of_B.h", "contents of B, longer\n"));
    // B was not marked once-only, so a plain include lets its text in again, while an import
    // refuses it.
    EXPECT_FALSE(enter_copy("import_of_B.h", "contents of B, longer\n", INC_IMPORT));
    // This text is 14 bytes long, like A's, so a match on size alone would wrongly keep it out.
    EXPECT_TRUE(enter_copy("other.h", "contents of C\n"));
}

TEST_F(SeenFileTable, FileReadAgainForItsDigestWhenItsTextIsGone)
{
    write_file("gone.h", "text\n");
    enter("gone.h");
    pop_source_buffer(engine);
    unlink(path("gone.h").c_str());
    std::FILE* stream = std::tmpfile();
    // The text went with the popped buffer, so the writer must open the file again and fails.
    // Nothing has reached the stream by then, not even the header.
    EXPECT_FALSE(_cpp_write_file_entries(engine, stream));
    EXPECT_EQ(std::ftell(stream), 0);
    std::fclose(stream);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].text, path("gone.h") + ": No such file or directory");
}

TEST_F(SeenFileTable, StreamThatCannotBeWrittenGivesFalse)
{
    write_file("A.h", "a\n");
    enter("A.h");
    std::FILE* read_only = std::fopen("/dev/null", "r");
    EXPECT_FALSE(_cpp_write_file_entries(engine, read_only));
    std::fclose(read_only);
}

std::string with_byte(std::string bytes, std::size_t offset, char value)
{
    bytes[offset] = value;
    return bytes;
}

TEST_F(SeenFileTable, MalformedTablesAreRefusedAndLeaveNoTable)
{
    const std::string good = write_table_of_a_and_b();
    clear_include_cache(engine);
    std::string huge_count = good.substr(0, HEADER_SIZE);
    // Claims 2^40 entries with none following; the loader must return false and not rely on the
    // count.
    const std::uint64_t count = std::uint64_t{1} << 40;
    std::memcpy(huge_count.data(), &count, sizeof count);
    // Offset 12 lies in the header's zero bytes, 16 + 24 = 40 is the first entry's once-only byte,
    // and 16 + 32 + 30 = 78 is near the end of the second entry.
    const std::string bad_tables[] = {
        "",
        good.substr(0, 10),
        good.substr(0, good.size() - 1),
        with_byte(good, 8, 2),
        with_byte(good, 12, 1),
        with_byte(good, HEADER_SIZE + 24, 3),
        with_byte(good, HEADER_SIZE + ENTRY_SIZE + 30, 1),
        huge_count,
    };
    int copy = 0;
    for (const std::string& bad : bad_tables) {
        // A good table is loaded first each time, so the copy of A gets in only if the refused
        // load has also dropped that table.
        ASSERT_TRUE(load(good));
        EXPECT_FALSE(load(bad)) << "table " << copy;
        EXPECT_TRUE(enter_copy("copy" + std::to_string(copy++) + ".h", "contents of A\n"));
        pop_source_buffer(engine);
    }
}

}  // namespace
