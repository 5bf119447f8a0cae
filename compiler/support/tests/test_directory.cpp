/*
 * Gives each test its own directory under /tmp, removed on destruction, plus small helpers to
 * write, read and probe files.
 */
#include "test_directory.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

#include <filesystem>

test_directory::test_directory()
{
    // mkdtemp replaces the X characters in place, so this must be a writable array.
    char pattern[] = "/tmp/support-test-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

test_directory::~test_directory()
{
    std::error_code ignored;
    // A test may have taken away its own permissions; without them remove_all could not empty the
    // directory. The error_code keeps the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string test_directory::write(const std::string& name, const std::string& contents) const
{
    std::string target = file(name);
    write_file(target, contents);
    return target;
}

void test_directory::write_file(const std::string& path, const std::string& contents)
{
    std::ofstream(path, std::ios::binary) << contents;
}

std::string read_file(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream contents;
    contents << stream.rdbuf();
    return contents.str();
}

bool file_exists(const std::string& path)
{
    // lstat does not follow links, so a dangling link counts as existing.
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}
