/*
 * Lists the "net" devices known to udev, reduces each to a NetDeviceFacts record and leaves it to
 * enter_interface() whether the device joins the map. Without a udev context or enumeration the
 * map comes back empty; a failed listing is only logged.
 */
#include "galdren_wizard/network_interface.h"

#include "hardware_address.h"
#include "interface_table.h"

#include <QDebug>

#include <libudev.h>

namespace {

// udev returns null for a value the device lacks, and a std::string must not be built from null.
// The copy also outlives the device object that owns the text.
std::optional<std::string> text_or_nothing(const char* text)
{
    if (!text)
        return std::nullopt;
    return std::string(text);
}

NetDeviceFacts facts_of(udev_device* device, const char* sys_path)
{
    NetDeviceFacts facts{sys_path, text_or_nothing(udev_device_get_devtype(device)), std::nullopt};
    // Wired Ethernet cards usually have no devtype; for them the sysfs text "1" is what
    // classify_interface() recognises.
    if (!facts.type_text)
        facts.type_text = text_or_nothing(udev_device_get_sysattr_value(device, "type"));
    facts.name = text_or_nothing(udev_device_get_property_value(device, "INTERFACE"));
    return facts;
}

}  // namespace

InterfaceMap probe_interfaces()
{
    InterfaceMap interfaces;
    udev* context = udev_new();
    if (!context) {
        qDebug("Can't connect to UDev.");
        return interfaces;
    }
    udev_enumerate* enumeration = udev_enumerate_new(context);
    if (!enumeration) {
        qDebug("Uh oh.  UDev is unhappy.");
        udev_unref(context);
        return interfaces;
    }
    if (udev_enumerate_add_match_subsystem(enumeration, "net") < 0 || udev_enumerate_scan_devices(enumeration) < 0)
        qDebug("udev could not list the network devices.");

    udev_device* device = nullptr;  // one device object is held at a time
    udev_list_entry* entry;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration))
    {
        // Releasing the previous device at the start of a round covers the `continue` below too,
        // and leaves only the last one to release after the loop.
        if (device) {
            udev_device_unref(device);
            device = nullptr;
        }
        const char* sys_path = udev_list_entry_get_name(entry);
        device = udev_device_new_from_syspath(context, sys_path);
        if (!device)
            continue;
        enter_interface(interfaces, facts_of(device, sys_path), read_hardware_address);
    }
    if (device)
        udev_device_unref(device);
    udev_enumerate_unref(enumeration);
    udev_unref(context);
    return interfaces;
}
