/*
 * Creates a fresh directory with sys/block and dev in it, fills it with attribute files, links and
 * node images on request, and deletes the tree when the fixture goes. Device nodes are plain files
 * here, so the tests need no real disks. Disks come before their partitions, since the directory
 * returned for a disk is what a partition is added to.
 */
#include "sysfs_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

SysfsFixture::SysfsFixture()
{
    std::string pattern = (fs::temp_directory_path() / "plattor-fixture.XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the string must be writable and holds the
    // real path afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary directory");
    root_dir = pattern;
    fs::create_directories(root_dir + "/sys/block");
    fs::create_directories(root_dir + "/dev");
}

SysfsFixture::~SysfsFixture()
{
    std::error_code ignored;
    // The overload with an error code is used because an exception must not leave a destructor.
    fs::remove_all(root_dir, ignored);
}

void SysfsFixture::write_attribute(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    // Ends the text with a newline, which the attribute reader strips.
    std::ofstream(path) << text << '\n';
}

std::string SysfsFixture::add_disk(const std::string& device_dir, const std::string& name, std::uint64_t sectors)
{
    const std::string dir = root_dir + "/sys/" + device_dir + "/block/" + name;
    fs::create_directories(dir);
    // The target is relative to sys/block, where the link lies, so "../devices/..." leads to
    // sys/devices.
    fs::create_directory_symlink("../" + device_dir + "/block/" + name, root_dir + "/sys/block/" + name);
    write_attribute(dir + "/size", std::to_string(sectors));
    write_attribute(dir + "/removable", "0");
    write_attribute(dir + "/ro", "0");
    return dir;
}

void SysfsFixture::add_partition(const std::string& disk_dir, const std::string& name, int number,
                                 std::uint64_t sectors)
{
    // This number file is what makes the search take the directory for a partition.
    write_attribute(disk_dir + "/" + name + "/partition", std::to_string(number));
    write_attribute(disk_dir + "/" + name + "/size", std::to_string(sectors));
}

void SysfsFixture::write_node(const std::string& name, std::size_t offset, const std::string& bytes, std::size_t size)
{
    // The image grows when the bytes would end past `size`; otherwise it keeps `size`, padded with
    // zeros.
    std::string content(std::max(size, offset + bytes.size()), '\0');
    content.replace(offset, bytes.size(), bytes);
    std::ofstream(root_dir + "/dev/" + name, std::ios::binary) << content;
}

std::string SysfsFixture::read_node(const std::string& name) const
{
    std::ifstream in(root_dir + "/dev/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
