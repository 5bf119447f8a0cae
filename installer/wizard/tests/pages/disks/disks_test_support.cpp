/*
 * Prepares the shared ground for the disk page tests by trimming the page registry, building disk
 * records and installing named icons. The registry and the icon theme are process-wide, so a test
 * program sets them up once in initTestCase(), before it creates a wizard.
 */
#include "disks_test_support.h"

#include "galdren_wizard/page_registry.h"
#include "icon_theme.h"

namespace disks_test {

void keep_only_disk_pages()
{
    for (int id = first_page_id; id <= last_page_id; ++id) {
        const bool ours =
            (id >= int(PageId::Partition) && id <= int(PageId::PartitionMountpoints)) || id == int(PageId::Startup);
        if (!ours)
            galdren::unregister_page(PageId(id));
    }
}

Galdren::Plattor::Disk make_disk(const std::string& name, bool has_label, bool has_fs, const std::string& dev_path)
{
    Galdren::Plattor::Disk disk;
    disk.model = "Model " + name;
    disk.name = name;
    disk.node = "/dev/" + name;
    disk.dev_path = dev_path;
    disk.has_label = has_label;
    disk.has_fs = has_fs;
    // Counted in megabytes: the disk list shows 4096 as "4.00 GB" and 1024 as "1024.00 MB".
    disk.total_size = 4096;
    disk.free_size = 1024;
    return disk;
}

void install_icon_theme()
{
    install_test_icon_theme(QStringLiteral("disks-test"), Qt::darkGray,
                            {"drive-harddisk", "drive-removable-media-usb", "drive-harddisk-ieee1394",
                             "media-flash-sd-mmc", "drive-multidisk", "gnome-dev-memory", "dialog-warning", "list-add",
                             "list-remove"});
}

}  // namespace disks_test
