// Search-path walks, file lookup and prefix translation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "driver/run_state.h"
#include "driver/search_path.h"

namespace {

// Checks which directories a search path expands to and in what order, and how configured prefixes
// are relocated. candidates_of records each directory the walk offers, and its callback returns
// null so that the walk goes on to the next one. The fixture sets the machine suffixes in the
// global run_state and clears path_ after each test. The strings returned by join_search_dirs and
// relocate_path are freed by the caller.
std::vector<std::string> candidates_of(const search_path& path, bool use_multilibs)
{
    std::vector<std::string> seen;
    walk_prefix_dirs(
        &path, use_multilibs, 0,
        [](char* buffer, void* data) -> void* {
            static_cast<std::vector<std::string>*>(data)->push_back(buffer);
            return nullptr;
        },
        &seen);
    return seen;
}

class SearchPaths : public ::testing::Test {
protected:
    void SetUp() override
    {
        run_state.machine_suffix = "aarch64-marlow-linux-musl/13.3.0/";
        run_state.just_machine_suffix = "aarch64-marlow-linux-musl/";
    }
    void TearDown() override
    {
        clear_search_path(&path_);
        // run_state is global, so without this the "../lib" of one test would still be in force in
        // the next.
        run_state.multilib_os_dir = nullptr;
    }
    search_path path_{nullptr, 0, "test"};
};

TEST_F(SearchPaths, MachineSuffixRequirements)
{
    // The fifth argument sets how much suffix is required: 1 admits only the full machine suffix,
    // 2 also the one without the version, and 0, used in the next test, also the bare directory.
    insert_prefix(&path_, "/usr/libexec/tov/", "TOV", PRIORITY_LAST, 1, 0);
    EXPECT_EQ(candidates_of(path_, false),
              (std::vector<std::string>{"/usr/libexec/tov/aarch64-marlow-linux-musl/13.3.0/"}));
    clear_search_path(&path_);
    insert_prefix(&path_, "/usr/lib/tov/", "MORVANE", PRIORITY_LAST, 2, 0);
    EXPECT_EQ(candidates_of(path_, false), (std::vector<std::string>{"/usr/lib/tov/aarch64-marlow-linux-musl/13.3.0/",
                                                                     "/usr/lib/tov/aarch64-marlow-linux-musl/"}));
}

TEST_F(SearchPaths, OsMultilibEntryAndSecondPass)
{
    run_state.multilib_os_dir = strdup("../lib");
    // The last argument, 1, asks for the OS multilib directory, which is added to the prefix with
    // a closing slash and comes between the suffixed and the bare form.
    insert_prefix(&path_, "/d/", nullptr, PRIORITY_LAST, 0, 1);
    EXPECT_EQ(candidates_of(path_, true),
              (std::vector<std::string>{"/d/aarch64-marlow-linux-musl/13.3.0/", "/d/../lib/", "/d/"}));
}

TEST_F(SearchPaths, BDirectoriesComeFirstInOrder)
{
    // Inserted as conf, b1, b2, late but listed as b1, b2, conf, late: priority decides first, and
    // entries of equal priority keep their insertion order.
    insert_prefix(&path_, "/conf/", nullptr, PRIORITY_LAST, 1, 0);
    insert_prefix(&path_, "/b1/", nullptr, PRIORITY_B_OPTION, 1, 0);
    insert_prefix(&path_, "/b2/", nullptr, PRIORITY_B_OPTION, 1, 0);
    insert_prefix(&path_, "/late/", nullptr, PRIORITY_LAST, 1, 0);
    char* joined = join_search_dirs(&path_, "", false, false);
    EXPECT_STREQ(joined, "=/b1/aarch64-marlow-linux-musl/13.3.0/:/b2/aarch64-marlow-linux-musl/13.3.0/:"
                         "/conf/aarch64-marlow-linux-musl/13.3.0/:/late/aarch64-marlow-linux-musl/13.3.0/");
    std::free(joined);
}

TEST(PrefixTranslation, ComponentKeysAndRoots)
{
    // A value inherited from the environment would change the first result.
    unsetenv("TOV_ROOT");
    char* plain = relocate_path("/usr/lib/tov/", "TOV");
    EXPECT_STREQ(plain, "/usr/lib/tov/");
    std::free(plain);
    setenv("TOV_ROOT", "/opt/t", 1);
    char* moved = relocate_path("/usr/lib/tov/", "TOV");
    EXPECT_STREQ(moved, "/opt/t/lib/tov/");
    std::free(moved);
    unsetenv("TOV_ROOT");
    // A key starting with "$" names the environment variable itself; its value "/x" takes the
    // place of "/usr".
    setenv("TARVEL_TEST_DIR", "/x", 1);
    char* variable = relocate_path("/usr/share", "$TARVEL_TEST_DIR");
    EXPECT_STREQ(variable, "/x/share");
    std::free(variable);
}

TEST(PrefixTranslation, FoldsParentReferencesOfMissingDirectories)
{
    char* folded = relocate_path("/nonexistent-a/nonexistent/../b", nullptr);
    EXPECT_STREQ(folded, "/nonexistent-a/b");
    std::free(folded);
    // /usr exists, so its ".." stays: if it were a symbolic link, folding the text could lead to a
    // different directory.
    char* kept = relocate_path("/usr/../b", nullptr);
    EXPECT_STREQ(kept, "/usr/../b");
    std::free(kept);
}

TEST(DirExists, LinkerRule)
{
    EXPECT_TRUE(dir_exists("/usr/lib", false));
    // The directory exists, as the line above shows, so the refusal comes from the linker flag
    // alone.
    EXPECT_FALSE(dir_exists("/usr/lib", true));
    EXPECT_FALSE(dir_exists("/lib/", true));
    EXPECT_FALSE(dir_exists("/nonexistent-dir", false));
}

}  // namespace
