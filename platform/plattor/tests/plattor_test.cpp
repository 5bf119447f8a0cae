/*
 * Runs the disk search against a fake sysfs and /dev, and the signature checks against images in
 * memory. The fixture holds one device for each case of interest: partitioned, formatted, blank,
 * virtual, RAID, loop, without medium and read-only. The search finds this tree through
 * PLATTOR_ROOT, so the variable has to be set before a Plattor is constructed. Expected sizes are
 * in MiB, while the fixture takes sectors.
 */
#include "disk_signature.h"
#include "plattor/plattor.h"
#include "sysfs_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

using Galdren::Plattor::Disk;
using Galdren::Plattor::Plattor;

namespace {

constexpr std::uint64_t gib = 2 * 1024 * 1024;  // sectors of 512 bytes

class PlattorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No disk here gets a logical block size attribute, so the search falls back to 512.
        const std::string sata =
            fixture.add_disk("devices/pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0", "sda", 100 * gib);
        // The trailing blanks check the trimming; the expected model has none.
        fixture.write_attribute(sata + "/device/model", "Sample SSD 500   ");
        // A quarter of a GiB is 524288 sectors, or 256 MiB.
        fixture.add_partition(sata, "sda1", 1, gib / 4);
        fixture.add_partition(sata, "sda2", 2, 60 * gib);
        // Byte 512 is where the GPT header lies with 512-byte blocks.
        fixture.write_node("sda", 512, "EFI PART");

        const std::string stick = fixture.add_disk(
            "devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0", "sdb", 8 * gib);
        fixture.write_attribute(stick + "/removable", "1");
        fixture.write_attribute(stick + "/device/model", "Flash Drive");
        // The ext magic at 0x438 makes the whole stick a file system, so its free size is expected
        // to be 0.
        fixture.write_node("sdb", 0x438, "\x53\xEF");

        const std::string dos = fixture.add_disk("devices/pci0000:00/0000:00:04.0/virtio1", "vda", 20 * gib);
        // A boot signature with no file system beside it counts as a DOS table. Without partitions
        // the whole disk stays free.
        fixture.write_node("vda", 510, "\x55\xAA");

        fixture.add_disk("devices/pci0000:00/0000:00:05.0/virtio2", "vdb", 2 * gib);
        // "FAT32" fills 0x52 to 0x56, and the zeros from 0x57 bring 55 AA to byte 510. The disk
        // therefore carries both marks, and must be reported as a file system and not as a table.
        fixture.write_node("vdb", 0, std::string(0x52, '\0') + "FAT32" + std::string(510 - 0x57, '\0') + "\x55\xAA");

        fixture.add_disk("devices/pci0000:00/0000:00:1d.0/nvme/nvme0", "nvme0n1", 256 * gib);  // no readable node

        // Has neither a model nor a node, so its text must come from the RAID level.
        const std::string raid = fixture.add_disk("devices/virtual", "md0", 4 * gib);
        fixture.write_attribute(raid + "/md/level", "raid1");

        fixture.add_disk("devices/virtual", "loop0", gib);
        // Zero sectors stand for a drive with no medium.
        fixture.add_disk("devices/pci0000:00/0000:00:17.0/ata2/host1/target1:0:0/1:0:0:0", "sr0", 0);
        const std::string locked =
            fixture.add_disk("devices/pci0000:00/0000:00:17.0/ata3/host2/target2:0:0/2:0:0:0", "sdc", gib);
        fixture.write_attribute(locked + "/ro", "1");

        setenv("PLATTOR_ROOT", fixture.root().c_str(), 1);
    }

    void TearDown() override { unsetenv("PLATTOR_ROOT"); }

    std::map<std::string, Disk> find(bool partitions, bool removable, bool loop)
    {
        // Built anew on each call, so it picks up the root that is set at that moment.
        Plattor plattor;
        std::map<std::string, Disk> by_name;
        for (Disk& disk : plattor.find_disks(partitions, removable, loop))
            by_name.emplace(disk.name, std::move(disk));
        return by_name;
    }

    SysfsFixture fixture;
};

TEST_F(PlattorTest, ListsDisksInNameOrderWithTheWizardsFlags)
{
    Plattor plattor;
    std::vector<std::string> names;
    for (const Disk& disk : plattor.find_disks(true, true, false))
        names.push_back(disk.name);
    // Here loop0 is dropped by the flag, sr0 by its zero size and sdc by its read-only attribute.
    EXPECT_EQ(names, (std::vector<std::string>{"md0", "nvme0n1", "sda", "sdb", "vda", "vdb"}));
}

TEST_F(PlattorTest, DescribesEachDisk)
{
    struct Expected {
        const char *name, *model, *dev_path;
        bool has_label, has_fs;
        std::uint64_t total, free;
    };
    // The free size of sda is 102400 - 256 - 61440 = 40704. nvme0n1 and md0 have no node to read,
    // so they show no label and no file system, and count as wholly free.
    const Expected table[] = {
        {"sda", "Sample SSD 500", "/devices/pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0/block/sda", true,
         false, 102400, 102400 - 256 - 61440},
        {"sdb", "Flash Drive", "/devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0/block/sdb",
         false, true, 8192, 0},
        {"vda", "Virtual disk", "/devices/pci0000:00/0000:00:04.0/virtio1/block/vda", true, false, 20480, 20480},
        {"vdb", "Virtual disk", "/devices/pci0000:00/0000:00:05.0/virtio2/block/vdb", false, true, 2048, 0},
        {"nvme0n1", "Disk", "/devices/pci0000:00/0000:00:1d.0/nvme/nvme0/block/nvme0n1", false, false, 262144, 262144},
        {"md0", "Software RAID (raid1)", "/devices/virtual/block/md0", false, false, 4096, 4096},
    };
    const auto disks = find(true, true, false);
    for (const Expected& row : table) {
        SCOPED_TRACE(row.name);
        // Has to be an ASSERT: it leaves the test when the disk is missing, where at() below would
        // throw.
        ASSERT_EQ(disks.count(row.name), 1u);
        const Disk& disk = disks.at(row.name);
        EXPECT_EQ(disk.node, std::string("/dev/") + row.name);
        EXPECT_EQ(disk.model, row.model);
        EXPECT_EQ(disk.dev_path, row.dev_path);
        EXPECT_EQ(disk.has_label, row.has_label);
        EXPECT_EQ(disk.has_fs, row.has_fs);
        EXPECT_EQ(disk.total_size, row.total);
        EXPECT_EQ(disk.free_size, row.free);
    }
}

TEST_F(PlattorTest, PartitionsInNumberOrderOnlyWhenAsked)
{
    const auto with = find(true, true, false);
    const auto partitions = with.at("sda").partitions();
    ASSERT_EQ(partitions.size(), 2u);
    EXPECT_EQ(partitions[0].node, "/dev/sda1");
    EXPECT_EQ(partitions[0].size, 256u);
    EXPECT_EQ(partitions[1].node, "/dev/sda2");
    // Leaving the partitions out of the result must not hide the disk itself.
    EXPECT_TRUE(find(false, true, false).at("sda").partitions().empty());
}

TEST_F(PlattorTest, FlagsSelectRemovableAndLoopDevices)
{
    EXPECT_EQ(find(true, false, false).count("sdb"), 0u);
    EXPECT_EQ(find(true, true, false).count("loop0"), 0u);
    EXPECT_EQ(find(true, true, true).count("loop0"), 1u);
    // With both flags on, sr0 and sdc can be missing only because of their size and read-only
    // attribute.
    const auto all = find(true, true, true);
    EXPECT_EQ(all.count("sr0"), 0u) << "a drive without medium is no disk";
    EXPECT_EQ(all.count("sdc"), 0u) << "a read-only device is no installation target";
}

TEST_F(PlattorTest, NeverChangesADevice)
{
    const std::string before = fixture.read_node("sda");
    find(true, true, true);
    // Covers sda, whose node is opened and read during the search.
    EXPECT_EQ(fixture.read_node("sda"), before);
}

TEST_F(PlattorTest, MissingSysfsGivesNoDisks)
{
    // Replaces the root from SetUp, and must happen before the constructor reads it.
    setenv("PLATTOR_ROOT", (fixture.root() + "/nowhere").c_str(), 1);
    Plattor plattor;
    EXPECT_TRUE(plattor.find_disks(true, true, false).empty());
}

TEST(DiskSignature, RecognisesTablesAndFileSystems)
{
    using Galdren::Plattor::has_file_system;
    using Galdren::Plattor::has_partition_table;
    auto image = [](std::size_t offset, std::string bytes) {
        // 70000 bytes reach past the farthest signature, the btrfs magic, which ends at 0x10048 or
        // 65608.
        std::string head(70000, '\0');
        // Swaps in as many bytes as it removes, so the length stays 70000.
        head.replace(offset, bytes.size(), bytes);
        return head;
    };
    EXPECT_TRUE(has_partition_table(image(512, "EFI PART"), 512));
    // The header is in the second block of a disk with 4096-byte blocks.
    EXPECT_TRUE(has_partition_table(image(4096, "EFI PART"), 4096));
    EXPECT_TRUE(has_partition_table(image(510, "\x55\xAA"), 512));
    EXPECT_FALSE(has_partition_table(image(0, ""), 512));
    EXPECT_FALSE(has_partition_table(std::string(100, '\0'), 512)) << "a short read is no table";
    EXPECT_TRUE(has_file_system(image(0x10040, "_BHRfS_M")));
    EXPECT_TRUE(has_file_system(image(0, "XFSB")));
    // The swap mark fills the last 10 bytes of a 4 KiB page: 4096 - 10 = 4086.
    EXPECT_TRUE(has_file_system(image(4086, "SWAPSPACE2")));
    EXPECT_FALSE(has_file_system(image(0, "")));
}

}  // namespace
