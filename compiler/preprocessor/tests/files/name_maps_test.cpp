/*
 * Exercises the header.tov files, which translate an included name into another path for one
 * search directory. mapped() asks a map directly, while find_file() shows the lookup using it.
 * SetUp() turns use_name_maps on before any lookup, and the loaded map stays with its search_dir
 * until the chains are set again.
 */
#include "include_fixture.h"

#include "files/name_maps.h"

namespace {

class NameMaps : public include_fixture {
protected:
    void SetUp() override
    {
        include_fixture::SetUp();
        engine->options.use_name_maps = 1;
        a = dir("A");
        set_chains({a}, a);
    }

    std::string mapped(search_dir* directory, const char* name)
    {
        char* text = map_header_name(engine, directory, name);
        std::string result = text ? text : "(none)";
        // The mapped name is heap memory owned by the caller; freeing null is harmless when there
        // was no entry.
        std::free(text);
        return result;
    }

    search_dir* a;
};

TEST_F(NameMaps, MapLinesGiveAbsoluteOrDirectoryRelativeFileNames)
{
    const std::string long_name(45, 'h');
    // Blank lines and leading spaces are skipped and words after the second are ignored. The last
    // line has no newline but still counts.
    write_file("A/header.tov", "\n\t\n  sys/x.h \t " + path("T/target.h") +
                                   " trailing words\n"
                                   "single.h\n" +
                                   long_name +
                                   " long.h\n"
                                   "one.h 1.h\ntwo.h 2.h\nthree.h 3.h\nfour.h 4.h\nfive.h 5.h");
    EXPECT_EQ(mapped(a, "sys/x.h"), path("T/target.h"));
    // With no second word the target is empty, so only the directory and its slash remain.
    EXPECT_EQ(mapped(a, "single.h"), path("A/"));
    EXPECT_EQ(mapped(a, long_name.c_str()), path("A/long.h"));
    EXPECT_EQ(mapped(a, "five.h"), path("A/5.h"));
    EXPECT_EQ(mapped(a, "trailing"), "(none)");
    EXPECT_EQ(mapped(a, "/abs/x.h"), "(none)");
}

TEST_F(NameMaps, AngledIncludeOpensTheMappedFile)
{
    write_file("A/header.tov", "sys/x.h " + path("T/target.h") + "\n");
    write_file("T/target.h", "mapped\n");
    include_file* file = find_file(engine, "sys/x.h", a, true, LOOKUP_NORMAL, 0);
    EXPECT_FALSE(include_file_failed(file));
    EXPECT_EQ(std::string(include_file_path(file)), path("T/target.h"));
}

TEST_F(NameMaps, MapOfASubdirectoryIsConsultedForTheRestOfTheName)
{
    write_file("A/sys/header.tov", "y.h z.h\n");
    write_file("A/sys/z.h", "");
    // A's own directory has no map, so the name is split at the slash: the map in A/sys turns y.h
    // into z.h, relative to A/sys.
    EXPECT_EQ(mapped(a, "sys/y.h"), path("A/sys/z.h"));
    include_file* file = find_file(engine, "sys/y.h", a, true, LOOKUP_NORMAL, 0);
    EXPECT_EQ(std::string(include_file_path(file)), path("A/sys/z.h"));
    EXPECT_EQ(mapped(a, "sys/other.h"), "(none)");
}

TEST_F(NameMaps, WithoutAMapTheNameIsLookedUpAsWritten)
{
    write_file("A/plain.h", "");
    EXPECT_EQ(std::string(include_file_path(find_file(engine, "plain.h", a, true, LOOKUP_NORMAL, 0))),
              path("A/plain.h"));
    ASSERT_NE(a->name_map, nullptr);
    // The list exists but is empty, which records that the lookup looked for a map and found none.
    EXPECT_EQ(a->name_map[0], nullptr);
    // Setting the chains again discards the list, so it cannot outlive the setup it was loaded
    // for.
    cpp_set_search_chains(engine, a, a, false);
    EXPECT_EQ(a->name_map, nullptr);
}

}  // namespace
