/*
 * Turns disk data into what the list shows: a megabyte count into a scaled text, and a disk's
 * paths into a theme icon through an ordered table of substrings.
 */
#include "disk_description.h"

#include <plattor/plattor.h>

#include <string>

namespace {

constexpr char unit_letters[] = {'M', 'G', 'T', 'P', 'E'};
constexpr int largest_unit = 4;

struct IconRule {
    std::string Galdren::Plattor::Disk::*field;
    const char* needle;
    const char* icon_name;
};

// The first rule that matches gives the icon; device paths are tested first.
const IconRule icon_rules[] = {
    {&Galdren::Plattor::Disk::dev_path, "usb", "drive-removable-media-usb"},
    {&Galdren::Plattor::Disk::dev_path, "firewire", "drive-harddisk-ieee1394"},
    {&Galdren::Plattor::Disk::node, "mmcblk", "media-flash-sd-mmc"},
    {&Galdren::Plattor::Disk::node, "/md", "drive-multidisk"},
    {&Galdren::Plattor::Disk::node, "nvme", "gnome-dev-memory"},
};

constexpr char default_icon_name[] = "drive-harddisk";

}  // namespace

QString format_size(std::uint32_t megabytes)
{
    float size = static_cast<float>(megabytes);
    int unit = 0;
    // The bound is 2048, not 1024, so 2048 stays "2048.00 MB" and 500000 becomes "488.28 GB".
    // 3000000 gives 2929.69 GB, still above the bound, and ends as "2.86 TB".
    while (size > 2048.0f) {
        size *= 1.0f / 1024.0f;
        ++unit;
    }
    for (; unit > largest_unit; --unit)
        size *= 1024.0f;
    return QStringLiteral("%1 %2B").arg(double(size), 0, 'f', 2).arg(QLatin1Char(unit_letters[unit]));
}

QIcon disk_icon(const Galdren::Plattor::Disk& disk)
{
    // A disk whose dev_path contains "usb" gets the USB icon even if its node would match a later
    // rule.
    for (const IconRule& rule : icon_rules) {
        if ((disk.*rule.field).find(rule.needle) != std::string::npos)
            return QIcon::fromTheme(QLatin1String(rule.icon_name));
    }
    return QIcon::fromTheme(QLatin1String(default_icon_name));
}
