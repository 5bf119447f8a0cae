/*
 * Covers requests that sit around the plain include: a command-line include, header unit paths,
 * modification times, earlier lookups and a renamed map. SetUp() makes A both the quote and the
 * bracket chain and enters A/main.c, which serves as the current file for the time comparison.
 */
#include "include_fixture.h"

#include <climits>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

class IncludeRequests : public include_fixture {
protected:
    void SetUp() override
    {
        include_fixture::SetUp();
        a = dir("A");
        set_chains({a}, a);
        write_file("A/main.c", "");
        internals()->main_file = enter("A/main.c", INC_MAIN);
    }

    void set_mtime(const std::string& relative, std::time_t when)
    {
        const utimbuf times{when, when};
        ASSERT_EQ(utime(path(relative).c_str(), &times), 0);
    }

    search_dir* a;
};

TEST_F(IncludeRequests, CommandLineIncludesAreLookedUpInTheWorkingDirectory)
{
    write_file("cl.h", "cl\n");
    char saved[PATH_MAX];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    // The lookup depends on the process's working directory. It is restored before the result is
    // asserted, since a failed assertion returns at once and would leave later tests in the wrong
    // place.
    ASSERT_EQ(chdir(root.c_str()), 0);
    const bool pushed = cpp_push_command_line_include(engine, "cl.h");
    ASSERT_EQ(chdir(saved), 0);
    ASSERT_TRUE(pushed);
    EXPECT_EQ(std::string(include_file_path(internals()->buffer->file)), "./cl.h");
    EXPECT_EQ(std::string(linemap_last_ordinary_map(&maps)->file), "./cl.h");
}

TEST_F(IncludeRequests, HeaderUnitLookupsGiveThePath)
{
    write_file("A/unit.h", "");
    const char* probed = probe_header_unit(engine, "unit.h", true, 0);
    ASSERT_NE(probed, nullptr);
    EXPECT_EQ(std::string(probed), path("A/unit.h"));
    const char* found = find_header_unit(engine, "unit.h", true, 0);
    // Compares pointers, so both calls must give the very same string and not equal copies.
    EXPECT_EQ(found, probed);
    include_file* file = find_file(engine, "unit.h", a, true, LOOKUP_NORMAL, 0);
    EXPECT_EQ(file->header_unit, 1);
    EXPECT_TRUE(file->once_only);
    // Asking for the unit's path leaves no descriptor open on the record.
    EXPECT_EQ(file->source.descriptor, -1);
}

TEST_F(IncludeRequests, NewerThanTheCurrentFileByModificationTime)
{
    write_file("A/newer.h", "");
    write_file("A/older.h", "");
    const std::time_t now = std::time(nullptr);
    // Margins of 100 seconds keep the result independent of timestamp precision and of the moment
    // main.c was written.
    set_mtime("A/newer.h", now + 100);
    set_mtime("A/older.h", now - 100);
    EXPECT_EQ(file_newer_than_current(engine, "newer.h", false), 1);
    EXPECT_EQ(file_newer_than_current(engine, "older.h", false), 0);
    // A header that cannot be found gives -1, which callers must keep apart from 0 for one that is
    // not newer.
    EXPECT_EQ(file_newer_than_current(engine, "absent.h", false), -1);
}

TEST_F(IncludeRequests, WasIncludedBeforeComparesTheLookupLocation)
{
    write_file("A/x.h", "");
    find_file(engine, "x.h", a, true, LOOKUP_NORMAL, 500);
    // The bound is inclusive: a lookup at 500 does not count for 499 but does for 500.
    EXPECT_FALSE(cpp_file_was_included_before(engine, "x.h", 499));
    EXPECT_TRUE(cpp_file_was_included_before(engine, "x.h", 500));
    // y.h does not exist, and a failed probe at 10 must not count as an inclusion, even when asked
    // from 1000.
    find_file(engine, "y.h", a, true, LOOKUP_HAS_INCLUDE, 10);
    EXPECT_FALSE(cpp_file_was_included_before(engine, "y.h", 1000));
}

TEST_F(IncludeRequests, SwitchingFileRenamesTheMapAtLineOne)
{
    cpp_switch_file(engine, LC_RENAME, "other.c");
    const ordinary_line_map* map = linemap_last_ordinary_map(&maps);
    EXPECT_STREQ(map->file, "other.c");
    EXPECT_EQ(map->first_line, 1u);
    EXPECT_EQ(map->reason, LC_RENAME);
}

}  // namespace
