#include "ar_wrapper/prefix_list.h"
#include "prefix_list_contents.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using strings = std::vector<std::string>;

TEST(PrefixList, SplittingMakesOneDirectoryPerElement)
{
    struct row {
        const char* text;
        strings directories;
    };
    const row rows[] = {
        {"a::b", {"a/", "./", "b/"}},
        {"a:", {"a/", "./"}},
        {"", {"./"}},
        {":", {"./", "./"}},
        {":/usr/bin", {"./", "/usr/bin/"}},
        {"/opt/x/:rel", {"/opt/x/", "rel/"}},
        {"/", {"/"}},
        {"one", {"one/"}},
    };
    for (const row& r : rows) {
        tool_prefix_list list;
        split_path_prefixes(r.text, &list);
        EXPECT_EQ(prefix_directories(list), r.directories) << "text '" << r.text << "'";
    }
}

TEST(PrefixList, SplittingAppendsBehindWhatIsThere)
{
    tool_prefix_list list;
    append_prefix(&list, "first/");
    split_path_prefixes("b:c", &list);
    EXPECT_EQ(prefix_directories(list), (strings{"first/", "b/", "c/"}));
}

TEST(PrefixList, EntriesGoToTheFrontOrTheEndAndAreCopies)
{
    tool_prefix_list list;
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.longest_length, 0);

    char middle[] = "middle/";
    append_prefix(&list, middle);
    middle[0] = 'X';
    append_prefix(&list, "end/");
    prepend_prefix(&list, "front/");
    add_prefix_entry(&list, "very-front/", true);
    add_prefix_entry(&list, "very-end/", false);
    EXPECT_EQ(prefix_directories(list), (strings{"very-front/", "front/", "middle/", "end/", "very-end/"}));
}

TEST(PrefixList, LongestLengthOnlyGrows)
{
    tool_prefix_list list;
    append_prefix(&list, "abc/");
    EXPECT_EQ(list.longest_length, 4);
    prepend_prefix(&list, "a-much-longer/");
    EXPECT_EQ(list.longest_length, 14);
    append_prefix(&list, "x/");
    EXPECT_EQ(list.longest_length, 14);
}

TEST(PrefixList, EnvironmentVariableUnsetAddsNothingButEmptyAddsDot)
{
    tool_prefix_list list;
    unsetenv("AR_WRAPPER_TEST_PATH");
    env_path_prefixes("AR_WRAPPER_TEST_PATH", &list);
    EXPECT_EQ(list.head, nullptr);

    setenv("AR_WRAPPER_TEST_PATH", "", 1);
    env_path_prefixes("AR_WRAPPER_TEST_PATH", &list);
    EXPECT_EQ(prefix_directories(list), strings{"./"});

    setenv("AR_WRAPPER_TEST_PATH", "/bin:/usr/bin/", 1);
    env_path_prefixes("AR_WRAPPER_TEST_PATH", &list);
    EXPECT_EQ(prefix_directories(list), (strings{"./", "/bin/", "/usr/bin/"}));
    unsetenv("AR_WRAPPER_TEST_PATH");
}

TEST(PrefixList, SplittingTraceWhenSwitchedOn)
{
    tool_prefix_list list;
    set_find_debug(true);
    testing::internal::CaptureStderr();
    split_path_prefixes("a::b/", &list);
    std::string trace = testing::internal::GetCapturedStderr();
    set_find_debug(false);
    EXPECT_EQ(trace, "Convert string 'a::b/' into prefixes, separator = ':'\n"
                     "  - add prefix: a/\n"
                     "  - add prefix: ./\n"
                     "  - add prefix: b/\n");

    testing::internal::CaptureStderr();
    split_path_prefixes("quiet", &list);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
