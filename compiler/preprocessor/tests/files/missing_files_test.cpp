/*
 * Checks what a failed lookup leaves behind: a report, a dependency entry, both, and a record that
 * stays in the cache. The parameter table takes one lookup through the dependency settings.
 * OpenErrors then covers an error other than a missing file and the memory of paths that were not
 * there.
 */
#include "include_fixture.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

struct missing_case {
    int deps_style;
    bool angled;
    bool deps_missing_files;
    bool deps_need_output;
    bool reported;
    // Read only when a report is expected; rows without one hold a filler value.
    cpp_diagnostic_level level;
    bool listed_as_dependency;
};

void PrintTo(const missing_case& c, std::ostream* out)
{
    *out << "style " << c.deps_style << (c.angled ? " angled" : " quoted") << " missing " << c.deps_missing_files
         << " need " << c.deps_need_output;
}

class MissingFiles : public include_fixture, public ::testing::WithParamInterface<missing_case> {
protected:
    void SetUp() override
    {
        include_fixture::SetUp();
        // A is only named here and never created on disk, so the lookup is bound to fail.
        set_chains({dir("A")}, nullptr);
    }
};

TEST_P(MissingFiles, ReportOrDependencyFollowsTheDependencySettings)
{
    const missing_case& c = GetParam();
    // The lookup itself chooses between report and dependency, so the settings must be in place
    // before it.
    engine->options.deps_style = c.deps_style;
    engine->options.deps_missing_files = c.deps_missing_files;
    engine->options.deps_need_output = c.deps_need_output;
    include_file* file = find_file(engine, "x.h", internals()->quote_chain, c.angled, LOOKUP_NORMAL, 0);
    // Failure still gives a record, with the cause in saved_errno; callers have to ask
    // include_file_failed() and not test for null.
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->source.saved_errno, ENOENT);
    EXPECT_TRUE(include_file_failed(file));

    if (c.reported) {
        ASSERT_EQ(reports().size(), 1u);
        EXPECT_EQ(reports()[0], (recorded_report{c.level, CPP_WARN_NONE, "x.h: No such file or directory"}));
    } else {
        EXPECT_TRUE(reports().empty());
    }
    const deps_state* deps = internals()->deps;
    if (c.listed_as_dependency) {
        ASSERT_NE(deps, nullptr);
        ASSERT_EQ(deps->deps.count, 1u);
        EXPECT_STREQ(deps->deps.elements[0], "x.h");
    } else {
        // Either form passes, as the dependency state may not exist when nothing was added to it.
        EXPECT_TRUE(!deps || deps->deps.count == 0);
    }

    // The failed record is cached: asking again reports nothing more.
    recorded_reports().clear();
    EXPECT_EQ(find_file(engine, "x.h", internals()->quote_chain, c.angled, LOOKUP_NORMAL, 0), file);
    EXPECT_TRUE(reports().empty());
}

// With missing files listed, style 1 takes only quoted names and style 2 takes angled ones too. A
// listed file is reported only if output is needed as well: {1, false, true, false} is silent, {1,
// false, true, true} is fatal. An unlisted angled name in style 1 gets a warning, or a fatal error
// when output is needed.
INSTANTIATE_TEST_SUITE_P(Settings, MissingFiles,
                         ::testing::Values(missing_case{0, false, false, false, true, CPP_LEVEL_FATAL, false},
                                           missing_case{1, true, false, false, true, CPP_LEVEL_WARNING, false},
                                           missing_case{1, true, true, false, true, CPP_LEVEL_WARNING, false},
                                           missing_case{1, true, false, true, true, CPP_LEVEL_FATAL, false},
                                           missing_case{1, false, false, false, true, CPP_LEVEL_FATAL, false},
                                           missing_case{1, false, true, false, false, CPP_LEVEL_FATAL, true},
                                           missing_case{1, false, true, true, true, CPP_LEVEL_FATAL, true},
                                           missing_case{2, true, true, false, false, CPP_LEVEL_FATAL, true}));

class OpenErrors : public include_fixture {};

TEST_F(OpenErrors, AnErrorOtherThanMissingStopsTheSearchAtOnce)
{
    make_dir("A");
    // The link points to itself, so opening it fails with ELOOP and not with ENOENT.
    ASSERT_EQ(symlink("x.h", path("A/x.h").c_str()), 0);
    // This file could be opened, so a search that went on past A would succeed and the checks
    // below would fail.
    write_file("B/x.h", "");
    search_dir* a = dir("A");
    set_chains({a, dir("B")}, nullptr);
    include_file* file = find_file(engine, "x.h", a, false, LOOKUP_NORMAL, 0);
    EXPECT_EQ(file->source.saved_errno, ELOOP);
    EXPECT_EQ(include_file_dir(file), a);
    ASSERT_EQ(reports().size(), 1u);
    // The message has the full path of the file that failed, while a missing header is reported
    // under the name as written.
    EXPECT_EQ(reports()[0],
              (recorded_report{CPP_LEVEL_FATAL, CPP_WARN_NONE, path("A/x.h") + ": " + std::strerror(ELOOP)}));
}

TEST_F(OpenErrors, PathsKnownToBeMissingAreNotTriedAgain)
{
    search_dir* a = dir("A");
    set_chains({a}, nullptr);
    // This failure makes the engine remember the path A/x.h as missing, before the file is
    // created.
    find_file(engine, "x.h", a, false, LOOKUP_HAS_INCLUDE, 0);
    write_file("A/x.h", "now here\n");
    // Another start directory whose chain reaches A.
    names.push_back(path("Z"));
    // A lookup from Z is not answered by the record cached for A, so it walks the chain. It still
    // fails although A/x.h now exists, which shows that the path was remembered.
    search_dir* other = get_search_dir(engine, names.back().c_str(), 0);
    EXPECT_TRUE(include_file_failed(find_file(engine, "x.h", other, false, LOOKUP_HAS_INCLUDE, 0)));
    // Clearing the cache must also drop the remembered paths, or the lookup from A would go on
    // failing.
    clear_include_cache(engine);
    EXPECT_FALSE(include_file_failed(find_file(engine, "x.h", a, false, LOOKUP_HAS_INCLUDE, 0)));
}

}  // namespace
