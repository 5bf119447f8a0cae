// Builds a small fake sysfs and /dev below a temporary root for the disk library.
#pragma once

#include <cstdint>
#include <string>

class SysfsFixture {
public:
    SysfsFixture();
    ~SysfsFixture();
    SysfsFixture(const SysfsFixture&) = delete;
    SysfsFixture& operator=(const SysfsFixture&) = delete;

    const std::string& root() const { return root_dir; }

    // A block device at sys/<device_dir>/block/<name>, linked from sys/block/<name>.
    // Returns its sysfs directory.
    std::string add_disk(const std::string& device_dir, const std::string& name, std::uint64_t sectors);
    void add_partition(const std::string& disk_dir, const std::string& name, int number, std::uint64_t sectors);
    void write_attribute(const std::string& path, const std::string& text);
    // The device node dev/<name> with `bytes` written at `offset` (file at least `size` long).
    void write_node(const std::string& name, std::size_t offset, const std::string& bytes, std::size_t size = 4096);
    std::string read_node(const std::string& name) const;

private:
    std::string root_dir;
};
