/*
 * Checks how a configured directory is re-expressed relative to the place a program really runs
 * from. The pure path cases go through the relocated helper, which calls the variant that leaves
 * symbolic links alone, so their paths need not exist. The search cases build real files with
 * make_program and look up a bare name through "PATH" in a child process. The child reports its
 * result as an exit code, since the parent sees nothing else of it.
 */
#include "support/relocation.h"

#include "test_directory.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> components(const char* path)
{
    // Starts at -1 so that a call that leaves count unset fails the comparison below. The result
    // is a null-terminated array in which the parts and the array itself are freed separately.
    int count = -1;
    char** parts = split_path_components(path, &count);
    std::vector<std::string> result;
    for (int i = 0; parts != nullptr && parts[i] != nullptr; ++i) {
        result.push_back(parts[i]);
        std::free(parts[i]);
    }
    std::free(parts);
    EXPECT_EQ(static_cast<int>(result.size()), count) << path;
    return result;
}

std::string relocated(const char* program, const char* bin, const char* directory)
{
    // The caller owns the result. A null becomes the text "(null)", which lets tables of cases
    // compare plain strings.
    char* result = relocate_prefix_no_links(program, bin, directory);
    std::string text = result != nullptr ? result : "(null)";
    std::free(result);
    return text;
}

// An executable (or, with mode 0644, a plain) file at path, directories made.
void make_program(const std::string& path, mode_t mode = 0755)
{
    // Starts at 1 to skip the root slash. Results of mkdir are ignored because the upper
    // directories usually exist already; a real failure shows up later in the test.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0755);
    test_directory::write_file(path, "#!/bin/sh\n");
    chmod(path.c_str(), mode);
}

}  // namespace

TEST(SplitPathComponents, KeepsSeparatorRunsWithTheirComponent)
{
    EXPECT_EQ(components("/usr//bin/tov"), (std::vector<std::string>{"/", "usr//", "bin/", "tov"}));
    EXPECT_EQ(components("/usr/lib/"), (std::vector<std::string>{"/", "usr/", "lib/"}));
    EXPECT_EQ(components("//a"), (std::vector<std::string>{"//", "a"}));
    EXPECT_EQ(components("rel/x"), (std::vector<std::string>{"rel/", "x"}));
    int count = 7;
    EXPECT_EQ(split_path_components("", &count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST(RelocatePrefix, TranslatesAgainstTheConfiguredBinDirectory)
{
    // Leading components shared by bin and directory drop out, and each remaining bin component
    // becomes one "../": "/usr/bin/" and "/usr/lib/tov/" share "/" and "usr/", which leaves
    // "../lib/tov/" behind the program's own directory. Components compare with their separators,
    // so "usr//" differs from "usr/" and costs a second "../", and "/usr/bin" does not match the
    // program's "/usr/bin/". A program already in bin, an empty argument or no common start gives
    // null.
    struct {
        const char* program;
        const char* bin;
        const char* directory;
        const char* expected;
    } const cases[] = {
        {"/opt/x/bin/tov", "/usr/bin/", "/usr/lib/tov/", "/opt/x/bin/../lib/tov/"},
        {"/usr/bin/tov", "/usr/bin/", "/usr/lib/tov/", "(null)"},
        {"/usr/bin/tov", "/usr/bin", "/usr/lib/tov/", "/usr/bin/../lib/tov/"},
        {"/opt/x/bin/tov", "/usr/bin/", "/opt/lib/", "/opt/x/bin/../../opt/lib/"},
        {"/opt/x/bin/tov", "/usr/bin/", "/usr//lib/", "/opt/x/bin/../../usr//lib/"},
        {"/opt/x/bin/tov", "", "/usr/lib/", "(null)"},
        {"/opt/x/bin/tov", "/usr/bin/", "", "(null)"},
        {"/opt/x/bin/tov", "usr/bin/", "/usr/lib/", "(null)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(relocated(c.program, c.bin, c.directory), c.expected)
            << c.program << " " << c.bin << " " << c.directory;
    EXPECT_EQ(relocate_prefix(nullptr, "/usr/bin/", "/usr/lib/"), nullptr);
    EXPECT_EQ(relocate_prefix("/x/tov", nullptr, "/usr/lib/"), nullptr);
    EXPECT_EQ(relocate_prefix("/x/tov", "/usr/bin/", nullptr), nullptr);
}

// "PATH" and the working directory are process-wide: each case runs in a child.
using RelocatePrefixSearch = ::testing::Test;

TEST_F(RelocatePrefixSearch, LooksUpABareNameInPath)
{
    test_directory dir;
    std::string bin = dir.file("opt/x/bin");
    // This earlier match lacks execute permission, so the search has to pass it and go on to the
    // second element.
    make_program(dir.file("first/tov"), 0644);
    make_program(bin + "/tov");
    std::string path = dir.file("first") + ":" + bin;
    std::string expected = bin + "/../lib/tov/";
    EXPECT_EXIT(
        {
            setenv("PATH", path.c_str(), 1);
            std::exit(relocated("tov", "/usr/bin/", "/usr/lib/tov/") == expected ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(RelocatePrefixSearch, AnEmptyPathElementIsTheCurrentDirectory)
{
    test_directory dir;
    std::string bin = dir.file("opt/x/bin");
    make_program(bin + "/tov");
    // The trailing colon in "PATH" forms the empty element. The program is then found as "./tov",
    // hence the expected "./" at the front.
    EXPECT_EXIT(
        {
            if (chdir(bin.c_str()) != 0)
                std::exit(2);
            setenv("PATH", "/nonexistent:", 1);
            std::exit(relocated("tov", "/usr/bin/", "/usr/lib/tov/") == "./../lib/tov/" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(RelocatePrefixSearch, AProgramWithoutADirectoryIsNotRelocated)
{
    // Not found in "PATH": relocating would give a directory relative to
    // wherever the program happens to be started.
    EXPECT_EXIT(
        {
            setenv("PATH", "/nonexistent", 1);
            if (relocated("tov", "/usr/bin/", "/usr/lib/tov/") != "(null)")
                std::exit(1);
            unsetenv("PATH");
            std::exit(relocated("tov", "/usr/bin/", "/usr/lib/tov/") == "(null)" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(RelocatePrefix, ResolvesSymbolicLinksOfTheProgram)
{
    test_directory dir;
    char resolved[PATH_MAX];
    // The temporary directory may itself be reached through a link, so the expected text must be
    // built from its resolved path.
    ASSERT_NE(realpath(dir.path().c_str(), resolved), nullptr);
    std::string real_bin = std::string(resolved) + "/opt/x/bin";
    make_program(real_bin + "/tov");
    mkdir(dir.file("links").c_str(), 0755);
    std::string link = dir.file("links/tov");
    ASSERT_EQ(symlink((real_bin + "/tov").c_str(), link.c_str()), 0);

    char* followed = relocate_prefix(link.c_str(), "/usr/bin/", "/usr/lib/tov/");
    ASSERT_NE(followed, nullptr);
    EXPECT_EQ(std::string(followed), real_bin + "/../lib/tov/");
    std::free(followed);
    // Without link resolution the same call stays relative to the directory that holds the link.
    EXPECT_EQ(relocated(link.c_str(), "/usr/bin/", "/usr/lib/tov/"), dir.file("links") + "/../lib/tov/");
}
