#include "ar_wrapper/file_search.h"
#include "ar_wrapper/prefix_list.h"
#include "test_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fixture directories: empty/ (nothing), plain/ (tool, mode 0644),
// bin1/ (tool, mode 0755), bin2/ (tool, mode 0755), dir/ (tool as an
// executable directory), and "prefix-tool" right in the top directory.
class FileSearch : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* sub : {"empty", "plain", "bin1", "bin2", "dir"})
            ASSERT_EQ(mkdir(top.file(sub).c_str(), 0755), 0);
        make_file("plain/tool", 0644);
        make_file("bin1/tool", 0755);
        make_file("bin2/tool", 0755);
        ASSERT_EQ(mkdir(top.file("dir/tool").c_str(), 0755), 0);
        make_file("prefix-tool", 0755);
    }

    void make_file(const std::string& name, mode_t mode)
    {
        top.write(name, "#!/bin/sh\n");
        ASSERT_EQ(chmod(top.file(name).c_str(), mode), 0);
    }

    std::string dir(const char* sub) const { return top.file(sub) + "/"; }

    // The found path relative to the fixture, "" when nothing was found.
    std::string found(const tool_prefix_list& list, const char* name, int mode) const
    {
        char* path = find_on_prefixes(&list, name, mode);
        if (path == nullptr)
            return "";
        std::string text = path;
        std::free(path);
        std::string base = top.path() + "/";
        return text.starts_with(base) ? text.substr(base.size()) : text;
    }

    test_directory top;
};

}  // namespace

TEST_F(FileSearch, FirstUsableCandidateInListOrderWins)
{
    struct row {
        std::vector<const char*> directories;
        int mode;
        const char* expected;
    };
    const row rows[] = {
        {{"bin1", "bin2"}, X_OK, "bin1/tool"},
        {{"bin2", "bin1"}, X_OK, "bin2/tool"},
        {{"empty", "bin2"}, X_OK, "bin2/tool"},
        {{"plain", "bin2"}, X_OK, "bin2/tool"},  // not executable
        {{"plain", "bin2"}, R_OK, "plain/tool"},
        {{"dir", "bin1"}, X_OK, "bin1/tool"},  // a directory is skipped even when executable
        {{"dir"}, R_OK, ""},
        {{"empty", "plain"}, X_OK, ""},
        {{}, X_OK, ""},
    };
    for (const row& r : rows) {
        tool_prefix_list list;
        std::string label;
        for (const char* sub : r.directories) {
            append_prefix(&list, dir(sub).c_str());
            label += std::string(sub) + " ";
        }
        EXPECT_EQ(found(list, "tool", r.mode), r.expected) << "directories " << label << "mode " << r.mode;
    }
}

TEST_F(FileSearch, NoSeparatorIsInsertedBetweenDirectoryAndName)
{
    tool_prefix_list list;
    append_prefix(&list, (top.path() + "/prefix-").c_str());
    EXPECT_EQ(found(list, "tool", X_OK), "prefix-tool");
}

TEST_F(FileSearch, AbsoluteNameIsTestedAsItStandsAndTheListIsNotSearched)
{
    tool_prefix_list list;
    append_prefix(&list, dir("bin1").c_str());
    EXPECT_EQ(found(list, top.file("bin2/tool").c_str(), X_OK), "bin2/tool");
    EXPECT_EQ(found(list, top.file("empty/tool").c_str(), X_OK), "");
    EXPECT_EQ(found(list, "/tool", X_OK), "");
    // Unlike listed candidates, an absolute name is only checked with access().
    EXPECT_EQ(found(list, top.file("dir/tool").c_str(), X_OK), "dir/tool");
}

TEST_F(FileSearch, LongNamesFitTheBuffer)
{
    std::string long_name(250, 'n');
    make_file("bin1/" + long_name, 0755);
    tool_prefix_list list;
    append_prefix(&list, "x/");
    append_prefix(&list, dir("bin1").c_str());
    EXPECT_EQ(found(list, long_name.c_str(), X_OK), "bin1/" + long_name);
}

TEST_F(FileSearch, TraceWhenSwitchedOn)
{
    struct row {
        bool empty_list;
        std::string name;
        const char* trace;
    };
    const row rows[] = {
        {false, "tool", "Looking for 'tool'\n"},
        {false, "missing", "Looking for 'missing'\n"},
        {true, "tool", "Looking for 'tool'\n  - failed: no entries in prefix list\n"},
        {false, top.file("bin1/tool"), "  - found: absolute path\n"},
        {false, top.file("none"), "  - failed to locate using absolute path\n"},
        {true, top.file("none"), "  - failed to locate using absolute path\n  - failed: no entries in prefix list\n"},
    };
    for (const row& r : rows) {
        tool_prefix_list list;
        if (!r.empty_list)
            append_prefix(&list, dir("bin1").c_str());
        set_find_debug(true);
        testing::internal::CaptureStderr();
        std::free(find_on_prefixes(&list, r.name.c_str(), X_OK));
        std::string trace = testing::internal::GetCapturedStderr();
        set_find_debug(false);
        std::string expected = r.trace;
        if (r.name.starts_with("/"))
            expected = "Looking for '" + r.name + "'\n" + expected;
        EXPECT_EQ(trace, expected) << r.name << (r.empty_list ? " on an empty list" : "");
    }

    tool_prefix_list empty;
    testing::internal::CaptureStderr();
    EXPECT_EQ(find_on_prefixes(&empty, "tool", X_OK), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
