#include "ar_wrapper/prefix_option.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using strings = std::vector<std::string>;

TEST(PrefixOption, FirstDashBIsTakenOutOfTheVector)
{
    struct row {
        strings arguments;
        prefix_option_outcome outcome;
        const char* directory;  // null: none
        strings rest;
    };
    using enum prefix_option_outcome;
    const row rows[] = {
        {{"tov-ar", "rcs", "lib.a"}, absent, nullptr, {"tov-ar", "rcs", "lib.a"}},
        {{"tov-ar", "-B", "/opt/tools", "rcs"}, taken, "/opt/tools/", {"tov-ar", "rcs"}},
        {{"tov-ar", "-B/opt/tools", "rcs"}, taken, "/opt/tools/", {"tov-ar", "rcs"}},
        {{"tov-ar", "-B/opt/tools/", "rcs"}, taken, "/opt/tools/", {"tov-ar", "rcs"}},
        {{"tov-ar", "rcs", "-Bx/"}, taken, "x/", {"tov-ar", "rcs"}},
        // One-character directories are taken as they are.
        {{"tov-ar", "-Bx", "t"}, taken, "x", {"tov-ar", "t"}},
        {{"tov-ar", "-B/", "t"}, taken, "/", {"tov-ar", "t"}},
        {{"tov-ar", "-B", "", "t"}, taken, "", {"tov-ar", "t"}},
        // Only the first one; later ones go to the tool.
        {{"tov-ar", "-Bone", "-B", "two", "-Bthree"}, taken, "one/", {"tov-ar", "-B", "two", "-Bthree"}},
        {{"tov-ar", "rcs", "-B"}, missing_directory, nullptr, {"tov-ar", "rcs", "-B"}},
        {{"tov-ar", "-B"}, missing_directory, nullptr, {"tov-ar", "-B"}},
        // The program name is examined too.
        {{"-Bodd", "rcs"}, taken, "odd/", {"rcs"}},
        {{"tov-ar", "-b", "-X"}, absent, nullptr, {"tov-ar", "-b", "-X"}},
    };
    for (const row& r : rows) {
        std::vector<char*> vector;
        for (const std::string& argument : r.arguments)
            vector.push_back(const_cast<char*>(argument.c_str()));
        vector.push_back(nullptr);
        int argc = static_cast<int>(r.arguments.size());

        prefix_option option = take_prefix_option(&argc, vector.data());

        std::string label = testing::PrintToString(r.arguments);
        EXPECT_EQ(option.outcome, r.outcome) << label;
        if (r.directory == nullptr)
            EXPECT_EQ(option.directory, nullptr) << label;
        else
            EXPECT_STREQ(option.directory, r.directory) << label;
        strings rest(vector.begin(), vector.begin() + argc);
        EXPECT_EQ(rest, r.rest) << label;
        EXPECT_EQ(vector[static_cast<std::size_t>(argc)], nullptr) << label << ": vector not null-terminated";
        std::free(option.directory);
    }
}
