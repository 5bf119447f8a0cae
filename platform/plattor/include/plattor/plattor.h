// Disk library: finds the machine's block devices and describes them.
// It only reads (sysfs and the first sectors of each disk); it never writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Galdren::Plattor {

struct Partition {
    std::string node;        // device node, e.g. /dev/sda2
    std::uint64_t size = 0;  // megabytes of 1024 x 1024 bytes
};

struct Disk {
    std::string model;             // vendor's model text, or a description of the device kind
    std::string name;              // kernel name, e.g. sda
    std::string node;              // device node, e.g. /dev/sda
    std::string dev_path;          // path in the kernel's device tree, e.g. /devices/pci0000:00/.../block/sda
    bool has_label = false;        // holds a recognised partition table
    bool has_fs = false;           // one file system covers the whole disk
    std::uint64_t total_size = 0;  // megabytes of 1024 x 1024 bytes
    std::uint64_t free_size = 0;   // megabytes not covered by a partition or file system

    std::vector<Partition> partitions() const { return partition_list; }
    void add_partition(Partition partition) { partition_list.push_back(std::move(partition)); }

private:
    std::vector<Partition> partition_list;
};

// Reads the devices below the root directory named by the environment
// variable PLATTOR_ROOT (default: the real root), i.e. ROOT/sys/block and
// the nodes ROOT/dev/NAME. Reported node paths are always /dev/NAME.
class Plattor {
public:
    Plattor();
    ~Plattor();
    Plattor(const Plattor&) = delete;
    Plattor& operator=(const Plattor&) = delete;

    // with_partitions: fill each disk's partition list.
    // with_removable: include removable media (USB sticks, card readers).
    // with_loop: include loop, RAM and compressed-RAM devices.
    // Never throws; devices that cannot be read are left out.
    std::vector<Disk> find_disks(bool with_partitions, bool with_removable, bool with_loop);

private:
    std::string root;
};

}  // namespace Galdren::Plattor
