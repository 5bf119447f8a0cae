#include "ar_wrapper/search_lists.h"
#include "prefix_list_contents.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using strings = std::vector<std::string>;

namespace {

const std::string triple = "aarch64-marlow-linux-musl";

strings target_directories(const std::string& library, const std::string& private_programs)
{
    return {library + triple + "/13.3.0/../../../../" + triple + "/bin/", private_programs + triple + "/13.3.0/"};
}

}  // namespace

TEST(SearchLists, ConfiguredDirectoriesAreRelocatedToTheProgram)
{
    struct row {
        const char* program;
        const char* library;
        const char* private_programs;
    };
    const row rows[] = {
        {"/opt/c/bin/tov-ar", "/opt/c/bin/../lib/tov/", "/opt/c/bin/../libexec/tov/"},
        {"/opt/tov-nm", "/opt/../lib/tov/", "/opt/../libexec/tov/"},
        // Installed where it was configured, or without a directory: unchanged.
        {"/usr/bin/tov-ar", "/usr/lib/tov/", "/usr/libexec/tov/"},
        {"tov-ar-not-on-path", "/usr/lib/tov/", "/usr/libexec/tov/"},
    };
    setenv("PATH", "/nonexistent-bin", 1);
    for (const row& r : rows) {
        wrapper_search_lists lists;
        build_search_lists(r.program, &lists);
        EXPECT_STREQ(lists.library_directory, r.library) << r.program;
        EXPECT_EQ(lists.private_programs_directory, std::string(r.private_programs) + triple + "/13.3.0/") << r.program;
        EXPECT_EQ(prefix_directories(lists.targets), target_directories(r.library, r.private_programs)) << r.program;
        EXPECT_EQ(prefix_directories(lists.paths), strings{"/nonexistent-bin/"}) << r.program;
    }
}

TEST(SearchLists, PathListFollowsPathAndIsEmptyWithoutIt)
{
    setenv("PATH", "/a::/b/", 1);
    wrapper_search_lists lists;
    build_search_lists("/opt/c/bin/tov-ar", &lists);
    EXPECT_EQ(prefix_directories(lists.paths), (strings{"/a/", "./", "/b/"}));

    unsetenv("PATH");
    wrapper_search_lists without;
    build_search_lists("/opt/c/bin/tov-ar", &without);
    EXPECT_EQ(without.paths.head, nullptr);
}

TEST(SearchLists, PrefixDirectoryGoesFirstInBothLists)
{
    setenv("PATH", "/p", 1);
    wrapper_search_lists lists;
    build_search_lists("/opt/c/bin/tov-ar", &lists);
    add_prefix_directory(&lists, "/opt/tools/");
    EXPECT_EQ(prefix_directories(lists.paths), (strings{"/opt/tools/", "/p/"}));
    strings targets = prefix_directories(lists.targets);
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_EQ(targets[0], "/opt/tools/");
}
