/*
 * Exercises how an include name becomes a file: search_start_dir picks the first directory from
 * the kind of include and the current buffer, and find_file walks the chain from there. SetUp puts
 * a main file from D on the buffer stack, so quoted names try D, A, B and C, while angled names
 * try B and C. Further tests cover the lookup cache, hooks that build or supply a path, and the
 * reports made when there is nowhere to search.
 */
#include "include_fixture.h"

#include "files/file_tables.h"

#include <cerrno>
#include <unistd.h>

namespace {

class SearchChains : public include_fixture {
protected:
    // Chains A -> B -> C with the bracket chain starting at B, and a file
    // of directory D entered as the current buffer.
    void SetUp() override
    {
        include_fixture::SetUp();
        a = dir("A/");
        b = dir("B");
        c = dir("C");
        set_chains({a, b, c}, b);
        write_file("D/main.c", "int main;\n");
        ASSERT_NE(enter("D/main.c", INC_MAIN), nullptr);
    }

    include_file* quoted(const char* name) { return lookup(name, false, INC_INCLUDE); }

    // Takes the same two steps as an include directive. Null can mean that there was no start
    // directory, which is different from a file object that carries an error.
    include_file* lookup(const char* name, bool angled, include_kind kind)
    {
        search_dir* start = search_start_dir(engine, name, angled, kind);
        return start ? find_file(engine, name, start, angled, LOOKUP_NORMAL, 0) : nullptr;
    }

    search_dir *a, *b, *c;
};

TEST_F(SearchChains, QuotedSearchStartsInTheIncludersDirectoryAndAnsweredFromTheCacheAfterwards)
{
    write_file("C/x.h", "x\n");
    include_file* file = quoted("x.h");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->source.saved_errno, 0);
    EXPECT_EQ(include_file_path(file), path("C/x.h"));
    EXPECT_EQ(include_file_dir(file), c);
    for (const char* tried : {"D/x.h", "A/x.h", "B/x.h"})
        EXPECT_TRUE(path_is_missing(engine, path(tried).c_str())) << tried;

    // Neither a second quoted lookup nor an angled one touches the file system.
    unlink(path("C/x.h").c_str());
    EXPECT_EQ(quoted("x.h"), file);
    // The angled search would begin at B, not D, so the cached answer has to hold for starting
    // points further along the chain too.
    EXPECT_EQ(lookup("x.h", true, INC_INCLUDE), file);
    EXPECT_TRUE(reports().empty());
    EXPECT_TRUE(cpp_file_was_included(engine, "x.h"));
    EXPECT_FALSE(cpp_file_was_included(engine, "y.h"));
}

TEST_F(SearchChains, IncludeNextContinuesAfterTheDirectoryOfTheCurrentFile)
{
    write_file("B/x.h", "b\n");
    write_file("C/x.h", "c\n");
    include_file* first = lookup("x.h", true, INC_INCLUDE);
    ASSERT_EQ(include_file_dir(first), b);
    // The push matters: include_next goes by the file of the current buffer. With B/x.h on top,
    // the search resumes at C, the directory after B.
    ASSERT_TRUE(_cpp_push_file(engine, first, INC_INCLUDE, 0));
    EXPECT_EQ(search_start_dir(engine, "x.h", false, INC_INCLUDE_NEXT), c);
    EXPECT_EQ(include_file_path(lookup("x.h", false, INC_INCLUDE_NEXT)), path("C/x.h"));

    // From the last directory there is nowhere left to search.
    include_file* last = lookup("x.h", false, INC_INCLUDE_NEXT);
    ASSERT_TRUE(_cpp_push_file(engine, last, INC_INCLUDE, 0));
    // C has no successor, so the result is null and comes with an error. The earlier lookups were
    // silent, hence exactly one report.
    EXPECT_EQ(search_start_dir(engine, "x.h", false, INC_INCLUDE_NEXT), nullptr);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0],
              (recorded_report{CPP_LEVEL_ERROR, CPP_WARN_NONE, "no include path in which to search for x.h"}));
}

TEST_F(SearchChains, IncludeNextInAFileFoundByAbsoluteNameActsAsInclude)
{
    // main.c was entered by its full path and not found through a chain, so there is no position
    // to continue from. An absolute name needs no search at all and gets no_search_dir.
    search_dir* own = search_start_dir(engine, "x.h", false, INC_INCLUDE);
    EXPECT_EQ(std::string(own->name), path("D/"));
    EXPECT_EQ(search_start_dir(engine, "x.h", false, INC_INCLUDE_NEXT), own);
    EXPECT_EQ(search_start_dir(engine, "/abs.h", false, INC_INCLUDE), internals()->no_search_dir);
}

TEST_F(SearchChains, StartDirectoryRules)
{
    EXPECT_EQ(search_start_dir(engine, "x.h", true, INC_INCLUDE), b);
    // Names from the command line are sought from the working directory, not from the directory of
    // main.c.
    EXPECT_EQ(std::string(search_start_dir(engine, "x.h", false, INC_COMMAND_LINE)->name), "./");
    // Passing true leaves out the includer's directory: the quoted search now starts at A instead
    // of D.
    cpp_set_search_chains(engine, a, b, true);
    EXPECT_EQ(search_start_dir(engine, "x.h", false, INC_INCLUDE), a);
    // The last argument is not part of a directory's identity; the same name gives the same object
    // with 0 or 1.
    EXPECT_EQ(get_search_dir(engine, "./", 0), get_search_dir(engine, "./", 1));
}

TEST_F(SearchChains, BracketChainOffTheQuoteChainIsIgnored)
{
    search_dir* elsewhere = dir("E");
    // E cannot be reached from A, so the bracket chain falls back to the head of the quote chain.
    cpp_set_search_chains(engine, a, elsewhere, false);
    EXPECT_EQ(internals()->bracket_chain, a);
    // A was given with a trailing slash; length has to agree with the name as stored.
    EXPECT_EQ(a->length, std::string(a->name).size());
}

TEST_F(SearchChains, WithoutChainsAngledNamesHaveNoStartDirectory)
{
    cpp_set_search_chains(engine, nullptr, nullptr, false);
    EXPECT_FALSE(has_header(engine, "x.h", true, INC_INCLUDE));
    EXPECT_FALSE(push_include(engine, "x.h", true, INC_INCLUDE, 0));
    EXPECT_FALSE(cpp_push_forced_include(engine, "x.h"));
    // Each of the three calls makes its own report. Even the presence test speaks up here, though
    // it is silent about a file that is merely missing.
    ASSERT_EQ(reports().size(), 3u);
    for (const recorded_report& report : reports())
        EXPECT_EQ(report.text, "no include path in which to search for x.h");
}

TEST_F(SearchChains, DirectoriesWithTheNameAreSkipped)
{
    // Opening a directory for reading succeeds on POSIX systems, so a successful open does not
    // prove that A/x.h is a usable file. The search must go on to B.
    make_dir("A/x.h");
    write_file("B/x.h", "b\n");
    EXPECT_EQ(include_file_path(quoted("x.h")), path("B/x.h"));
}

TEST_F(SearchChains, PresenceTestsAndForcedIncludesOfMissingFilesSaySilentlyNo)
{
    write_file("B/here.h", "");
    write_file("B/forced.h", "");
    EXPECT_TRUE(has_header(engine, "here.h", true, INC_INCLUDE));
    EXPECT_FALSE(has_header(engine, "gone.h", true, INC_INCLUDE));
    EXPECT_FALSE(cpp_push_forced_include(engine, "lost.h"));
    // A pre-include lookup answers null for a missing file, where a normal one returns a file
    // object with its error set.
    EXPECT_EQ(find_file(engine, "lost.h", b, true, LOOKUP_PRE_INCLUDE, 0), nullptr);
    EXPECT_TRUE(reports().empty());
    EXPECT_TRUE(cpp_push_forced_include(engine, "forced.h"));
    EXPECT_TRUE(internals()->buffer->file->implicit_preinclude);
}

TEST_F(SearchChains, FakeLookupRecordsTheNameWithoutSearching)
{
    include_file* file = fake_include(engine, "nowhere.h");
    EXPECT_FALSE(include_file_failed(file));
    // The path is the bare name, not joined to D/, although D/ is recorded as the directory.
    EXPECT_EQ(std::string(include_file_path(file)), "nowhere.h");
    EXPECT_EQ(std::string(include_file_dir(file)->name), path("D/"));
}

TEST_F(SearchChains, NullStartDirectoryIsAnInternalError)
{
    EXPECT_EQ(find_file(engine, "x.h", nullptr, false, LOOKUP_NORMAL, 0), nullptr);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0], (recorded_report{CPP_LEVEL_INTERNAL, CPP_WARN_NONE, "NULL directory in find_file"}));
}

char* nothing_here(const char*, search_dir*) { return nullptr; }

TEST_F(SearchChains, ConstructHookWithoutPathMeansMissing)
{
    // The hook builds the path for A. Its null counts as "not in this directory", so the search
    // moves on to B and leaves no error on the file.
    a->construct = nothing_here;
    write_file("B/x.h", "");
    include_file* file = find_file(engine, "x.h", a, true, LOOKUP_NORMAL, 0);
    EXPECT_EQ(include_file_dir(file), b);
    EXPECT_FALSE(include_file_failed(file));
}

TEST_F(SearchChains, SystemHeadersTakeTheShorterResolvedPath)
{
    write_file("S/x.h", "");
    // The path built from this name ends in S/./x.h, two characters longer than S/x.h, so the
    // resolved form wins.
    search_dir* system = dir("S/./", 1);
    include_file* file = find_file(engine, "x.h", system, true, LOOKUP_NORMAL, 0);
    // The expected path is resolved too, as the scratch directory may itself lie behind a symbolic
    // link.
    char* real = realpath(path("S/x.h").c_str(), nullptr);
    EXPECT_EQ(std::string(include_file_path(file)), real);
    std::free(real);
}

const char* missing_header_path = nullptr;
int missing_header_calls = 0;

// Hands out a heap copy, because missing_header_path points into a string that belongs to the
// test.
const char* supply_header(cpp_engine*, const char*, search_dir**)
{
    ++missing_header_calls;
    return missing_header_path ? strdup(missing_header_path) : nullptr;
}

TEST_F(SearchChains, MissingHeaderHookSuppliesAPathThatIsNotCached)
{
    write_file("elsewhere/x.h", "");
    const std::string supplied = path("elsewhere/x.h");
    missing_header_path = supplied.c_str();
    missing_header_calls = 0;
    internals()->callbacks.on_missing_header = supply_header;
    include_file* file = quoted("x.h");
    EXPECT_FALSE(include_file_failed(file));
    EXPECT_EQ(std::string(include_file_path(file)), supplied);
    // A supplied path is not remembered under x.h: the second lookup asks the hook again and
    // yields a new object, which makes two calls.
    EXPECT_NE(quoted("x.h"), file);
    EXPECT_EQ(missing_header_calls, 2);
    EXPECT_FALSE(cpp_file_was_included(engine, "x.h"));
    EXPECT_TRUE(reports().empty());
}

}  // namespace
