/*
 * Lists the disks under sys/block and works out the label, file system and free space of those
 * that pass the filters. Sizes and flags come from sysfs attributes, while the signatures come
 * from the head of the device node. Both are looked up below a root taken from the environment
 * when the object is built, so a later change of the variable has no effect on it. The names
 * reported in the results leave that root out.
 */
#include "plattor/plattor.h"

#include "device_head.h"
#include "disk_model.h"
#include "disk_signature.h"
#include "sysfs_attribute.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace Galdren::Plattor {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t sector_size = 512;  // unit of sysfs sizes, whatever the device's block size
constexpr std::uint64_t megabyte = 1024 * 1024;

struct FoundPartition {
    std::uint64_t number;
    std::string name;
    std::uint64_t sectors;
};

bool starts_with(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool is_loop_or_memory_device(const std::string& name)
{
    return starts_with(name, "loop") || starts_with(name, "ram") || starts_with(name, "zram");
}

std::vector<std::string> sorted_entries(const fs::path& directory)
{
    std::vector<std::string> names;
    std::error_code error;
    // A directory that cannot be opened sets the error and gives an empty list; an error on the
    // way ends the walk and keeps the names found so far.
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<FoundPartition> find_partitions(const std::string& disk_dir)
{
    std::vector<FoundPartition> partitions;
    for (const std::string& entry : sorted_entries(disk_dir)) {
        const std::string dir = disk_dir + "/" + entry;
        // A numeric "partition" attribute is what marks a partition; other entries of the disk's
        // directory, such as "queue", lack it and are skipped.
        const auto number = read_number_attribute(dir + "/partition");
        if (!number)
            continue;
        partitions.push_back({*number, entry, read_number_attribute(dir + "/size").value_or(0)});
    }
    // The entries arrive in text order, which puts "sda10" before "sda2", so they are sorted again
    // by number.
    std::sort(partitions.begin(), partitions.end(),
              [](const FoundPartition& a, const FoundPartition& b) { return a.number < b.number; });
    return partitions;
}

// "/devices/..." for a disk directory that resolves inside the sysfs root.
std::string device_tree_path(const std::string& sysfs_root, const std::string& disk_dir)
{
    std::error_code error;
    const fs::path base = fs::canonical(sysfs_root, error);
    if (error)
        return {};
    // Entries of sys/block are symbolic links, and canonical follows them to the real device
    // directory. The base is made canonical too, since a link in the root's own path would
    // otherwise spoil the comparison.
    const fs::path target = fs::canonical(disk_dir, error);
    if (error)
        return {};
    const fs::path relative = target.lexically_relative(base);
    // A leading ".." means the link led out of the sysfs root.
    if (relative.empty() || *relative.begin() == "..")
        return {};
    return "/" + relative.string();
}

std::string root_from_environment()
{
    const char* value = std::getenv("PLATTOR_ROOT");
    std::string root = value ? value : "";
    // The callers append "/sys" and "/dev/...", so "/mnt/" becomes "/mnt", and "/" becomes empty,
    // the same as an unset variable.
    while (!root.empty() && root.back() == '/')
        root.pop_back();
    return root;
}

}  // namespace

Plattor::Plattor() : root(root_from_environment()) {}

Plattor::~Plattor() = default;

std::vector<Disk> Plattor::find_disks(bool with_partitions, bool with_removable, bool with_loop)
{
    const std::string sysfs_root = root + "/sys";
    const std::string block_dir = sysfs_root + "/block";
    std::vector<Disk> disks;
    for (const std::string& name : sorted_entries(block_dir)) {
        const std::string disk_dir = block_dir + "/" + name;
        // An unreadable size counts as 0 and drops the device.
        const std::uint64_t sectors = read_number_attribute(disk_dir + "/size").value_or(0);
        if (sectors == 0)
            continue;  // no medium, or an unused device
        if (!with_loop && is_loop_or_memory_device(name))
            continue;
        if (!with_removable && read_number_attribute(disk_dir + "/removable").value_or(0) == 1)
            continue;
        if (read_number_attribute(disk_dir + "/ro").value_or(0) == 1)
            continue;  // nothing can be installed on a read-only device

        Disk disk;
        disk.name = name;
        disk.node = "/dev/" + name;
        disk.model = describe_model(disk_dir, name);
        disk.dev_path = device_tree_path(sysfs_root, disk_dir);

        const std::vector<FoundPartition> partitions = find_partitions(disk_dir);
        const std::size_t block_size = read_number_attribute(disk_dir + "/queue/logical_block_size").value_or(512);
        const auto head = read_device_head(root + disk.node, signature_window);
        // Partitions known to the kernel prove a label even when the node cannot be read.
        disk.has_label = !partitions.empty() || (head && has_partition_table(*head, block_size));
        // A label rules out a whole-disk file system, so the two flags are never both set.
        disk.has_fs = !disk.has_label && head && has_file_system(*head);

        std::uint64_t used_sectors = 0;
        for (const FoundPartition& partition : partitions)
            used_sectors += partition.sectors;
        disk.total_size = sectors * sector_size / megabyte;
        // The comparison keeps the unsigned subtraction from wrapping when partitions add up to
        // more than the disk. For 209715200 sectors with 126353408 used, 83361792 remain, which
        // gives 40704 MiB.
        disk.free_size = disk.has_fs || used_sectors >= sectors ? 0 : (sectors - used_sectors) * sector_size / megabyte;

        if (with_partitions) {
            for (const FoundPartition& partition : partitions)
                disk.add_partition({"/dev/" + partition.name, partition.sectors * sector_size / megabyte});
        }
        disks.push_back(std::move(disk));
    }
    return disks;
}

}  // namespace Galdren::Plattor
