/*
 * Turns a disk and an architecture into the script lines for its label and boot partitions. The
 * caller's counter is the state both steps share: disklabel_lines goes first, since an Apple
 * partition map takes a number, and boot_partition_lines numbers from there and leaves the next
 * free one. The number stands alone in a partition line but is joined to the disk path in fs and
 * mount lines.
 */
#include "partition_layout.h"

#include <cctype>

namespace {

enum class BootScheme {
    Efi,
    BiosAndEfi,
    AppleBoot,
    None,
    Prep,
    BootPartition
};

BootScheme boot_scheme(Arch arch, Subarch subarch)
{
    switch (arch) {
    case Arch::aarch64:
        return BootScheme::Efi;
    case Arch::x86_64:
        return BootScheme::BiosAndEfi;
    case Arch::ppc:
        return BootScheme::AppleBoot;
    case Arch::ppc64:
        if (subarch == Subarch::PowerMac)
            return BootScheme::AppleBoot;
        // PowerNV gets a gpt label but no boot partition, so the counter stays where it was.
        if (subarch == Subarch::PowerNV)
            return BootScheme::None;
        return BootScheme::Prep;
    default:
        return BootScheme::BootPartition;
    }
}

QString disk_text(const std::string& disk) { return QString::fromStdString(disk); }

// "partition DISK N SIZE-AND-TYPE"
QString partition_line(const std::string& disk, int number, const char* size_and_type)
{
    // One arg() call with several values replaces them in a single pass, so a percent sign in the
    // disk path is not taken for a marker.
    return QStringLiteral("partition %1 %2 %3")
        .arg(disk_text(disk), QString::number(number), QLatin1String(size_and_type));
}

// The file system and mount point of one partition.
void append_fs_and_mount(QStringList& lines, const std::string& disk, int number, const char* fs,
                         const char* mount_point)
{
    const QString device = partition_path(disk, number);
    lines << QStringLiteral("fs %1 %2").arg(device, QLatin1String(fs))
          << QStringLiteral("mount %1 %2").arg(device, QLatin1String(mount_point));
}

}  // namespace

QString partition_path(const std::string& disk, int number)
{
    // back() needs a non-empty path, and isdigit() needs a value in the unsigned char range, which
    // a plain char may not have.
    const bool ends_in_digit = !disk.empty() && std::isdigit(static_cast<unsigned char>(disk.back()));
    return disk_text(disk) + (ends_in_digit ? QStringLiteral("p") : QString()) + QString::number(number);
}

QStringList disklabel_lines(const std::string& disk, Arch arch, Subarch subarch, int& counter)
{
    const char* format = "mbr";
    if (arch == Arch::aarch64 || arch == Arch::x86_64 || (arch == Arch::ppc64 && subarch == Subarch::PowerNV)) {
        format = "gpt";
    } else if (arch == Arch::ppc || (arch == Arch::ppc64 && subarch == Subarch::PowerMac)) {
        // The Apple partition map occupies the first partition itself.
        format = "apm";
        // From counter 1, the boot partition on /dev/sda becomes /dev/sda2.
        ++counter;
    }
    return {QStringLiteral("disklabel %1 %2").arg(disk_text(disk), QLatin1String(format))};
}

QStringList boot_partition_lines(const std::string& disk, Arch arch, Subarch subarch, int& counter)
{
    QStringList lines;
    switch (boot_scheme(arch, subarch)) {
    case BootScheme::Efi:
        lines << partition_line(disk, counter, "256M esp");
        append_fs_and_mount(lines, disk, counter, "vfat", "/boot/efi");
        counter += 1;
        break;
    case BootScheme::BiosAndEfi:
        // The bios partition gets no fs or mount line. From counter 1 on /dev/sda, bios is 1, esp
        // is 2, /dev/sda2 goes on /boot/efi and the counter ends at 3.
        lines << partition_line(disk, counter, "1M bios") << partition_line(disk, counter + 1, "256M esp");
        append_fs_and_mount(lines, disk, counter + 1, "vfat", "/boot/efi");
        counter += 2;
        break;
    case BootScheme::AppleBoot:
        lines << partition_line(disk, counter, "16M boot");
        append_fs_and_mount(lines, disk, counter, "hfs+", "/boot/grub");
        counter += 1;
        break;
    case BootScheme::None:
        break;
    case BootScheme::Prep:
        // Takes a number, but has no file system to make or mount.
        lines << partition_line(disk, counter, "10M prep");
        counter += 1;
        break;
    case BootScheme::BootPartition:
        lines << partition_line(disk, counter, "256M boot");
        append_fs_and_mount(lines, disk, counter, "ext2", "/boot");
        counter += 1;
        break;
    }
    return lines;
}
