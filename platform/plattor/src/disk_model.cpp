/*
 * Chooses the text by trying sources in a fixed order and returning at the first that gives one:
 * the device's own strings, the RAID level, the mapping name, the kernel name's prefix, then the
 * vendor. A missing, unreadable or blank attribute becomes an empty string, which moves the search
 * on.
 */
#include "disk_model.h"

#include "sysfs_attribute.h"

namespace Galdren::Plattor {
namespace {

std::string trimmed(std::string text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    text.erase(0, first);
    // Cannot be npos, since a non-blank character was found above.
    const auto last = text.find_last_not_of(" \t");
    text.erase(last + 1);
    return text;
}

std::string non_empty_attribute(const std::string& path)
{
    return trimmed(read_attribute(path).value_or(std::string()));
}

bool starts_with(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

std::string describe_model(const std::string& disk_dir, const std::string& name)
{
    for (const char* attribute : {"/device/model", "/device/name"}) {
        std::string model = non_empty_attribute(disk_dir + attribute);
        if (!model.empty())
            return model;
    }
    if (std::string level = non_empty_attribute(disk_dir + "/md/level"); !level.empty())
        return "Software RAID (" + level + ")";
    if (std::string mapped = non_empty_attribute(disk_dir + "/dm/name"); !mapped.empty())
        return "Mapped device " + mapped;
    // The name tests come before the vendor, so a "vda" that has a vendor attribute is still a
    // "Virtual disk".
    if (starts_with(name, "vd"))
        return "Virtual disk";
    if (starts_with(name, "loop"))
        return "Loop device";
    if (starts_with(name, "zram") || starts_with(name, "ram"))
        return "RAM disk";
    if (std::string vendor = non_empty_attribute(disk_dir + "/device/vendor"); !vendor.empty())
        return vendor + " disk";
    return "Disk";
}

}  // namespace Galdren::Plattor
